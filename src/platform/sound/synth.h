// The trace's synthesiser: renders the steps of platform/sound/trace.h as stereo samples. Each
// voice is a sine tone, with a soft noise beside it while its point is below the horizontal axis;
// every parameter glides towards its new value sample by sample, so no step clicks.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sound/trace.h"

namespace platform::trace {

// The sound's constants. The page's Web Audio graph (web/sound.js) reads them from the program,
// through synth_constants().
constexpr int kRate = 48000;             // samples a second: 48 to a plot millisecond
constexpr float kToneLevel = 0.08f;      // one voice's sine, before panning
constexpr float kNoiseLevel = 0.025f;    // its noise while below the axis
constexpr float kCueLevel = 0.1f;        // the cues' notes
constexpr double kGainSeconds = 0.004;   // time constant of the gain and pan glides
constexpr double kPitchSeconds = 0.002;  // time constant of the pitch glide
constexpr double kNoiseCutoffHz = 1500;  // the noise is low-passed to a soft hiss

// A cue's notes: each a sine with a sin² envelope, from `start` seconds after the cue for
// `length` seconds. A new curve gets one high short note; the hint two falling ones.
struct Note {
  double start, length, hz;
};
constexpr Note kCurveNotes[] = {{0, 0.06, 1318.5}};
constexpr Note kHintNotes[] = {{0, 0.12, 880}, {0.13, 0.2, 587.33}};
// A point of interest under the explorer's cursor: two quick high notes, rising.
constexpr Note kPointNotes[] = {{0, 0.04, 1760}, {0.05, 0.04, 2349.3}};

// The constants above as the page reads them, in this order: the sample rate, the tone's, the
// noise's and the cues' levels, the gain's and the pitch's glide times, the noise's cut-off; then
// the notes of the curve's, the hint's and the point's cues (cues 1, 2, 3), each cue as its count
// of notes and every note's start, length and pitch.
const std::vector<double>& synth_constants();

class Synth {
 public:
  // The step's voices become the targets the parameters glide to, and its cue starts.
  void begin(const Step& step);
  // Both voices glide to silence (nothing more to play).
  void hush();
  // Writes `frames` stereo frames, left and right interleaved.
  void render(float* out, int frames);
  // True once everything has faded out and no cue is sounding.
  bool quiet() const;

 private:
  struct Tone {
    Voice target;
    double hz = 440, gain = 0, pan = 0, noise = 0, phase = 0;
  };
  void glide(Tone& t);
  Tone tones_[2];
  const Note* cue_ = nullptr;
  int cue_notes_ = 0;
  int64_t cue_pos_ = 0;  // frames since the cue began
  uint32_t seed_ = 0x2545F491u;
  double noise_ = 0;
};

}  // namespace platform::trace
