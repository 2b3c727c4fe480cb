// The trace's synthesiser (platform/sound/synth.h).
#include "platform/sound/synth.h"

#include <cmath>  // Required for: std::sin, std::cos, std::exp
#include <iterator>

namespace platform::trace {

namespace {

// Mixes two gliding sine voices, one noise source and a cue's notes into interleaved stereo
// floats. begin() and hush() set targets and cues, and render() moves the state towards them frame
// by frame, so phases, levels and cue position carry over from one call to the next. quiet() reads
// that same state to tell when nothing is left to hear.
constexpr double kTwoPi = 6.283185307179586;
// One-pole glides: each sample moves this fraction of the way to the target.
const double kGainStep = 1 - std::exp(-1.0 / (kGainSeconds * kRate));
// 1 - exp(-1/96), about 0.0104: after 96 samples some 63% of a pitch jump is covered.
const double kPitchStep = 1 - std::exp(-1.0 / (kPitchSeconds * kRate));
const double kNoiseStep = 1 - std::exp(-kTwoPi * kNoiseCutoffHz / kRate);
// A glide only approaches zero, so levels under this count as silence; a tone at 0.08 gets there
// in about 36 ms.
constexpr double kSilent = 1e-5;

}  // namespace

const std::vector<double>& synth_constants() {
  static const std::vector<double> constants = [] {
    std::vector<double> c = {kRate,        kToneLevel,    kNoiseLevel,   kCueLevel,
                             kGainSeconds, kPitchSeconds, kNoiseCutoffHz};
    auto notes = [&c](const auto& cue) {
      c.push_back(static_cast<double>(std::size(cue)));
      for (const Note& n : cue) c.insert(c.end(), {n.start, n.length, n.hz});
    };
    notes(kCurveNotes);
    notes(kHintNotes);
    notes(kPointNotes);
    return c;
  }();
  return constants;
}

// A step without a cue leaves a running cue sounding; a new cue replaces it from its first frame.
void Synth::begin(const Step& step) {
  tones_[0].target = step.right;
  tones_[1].target = step.left;
  for (Tone& t : tones_)
    // A voice that comes on after a silence starts at its own pitch rather than gliding to it.
    if (t.target.on && t.gain < kSilent) t.hz = t.target.hz;
  auto start = [this](const auto& notes) {
    cue_ = notes, cue_notes_ = static_cast<int>(std::size(notes)), cue_pos_ = 0;
  };
  if (step.cue == kCurveCue) start(kCurveNotes);
  if (step.cue == kHintCue) start(kHintNotes);
  if (step.cue == kPointCue) start(kPointNotes);
}

void Synth::hush() {
  tones_[0].target.on = tones_[1].target.on = false;
}

bool Synth::quiet() const {
  for (const Tone& t : tones_)
    if (t.target.on || t.gain > kSilent || t.noise > kSilent) return false;
  return cue_ == nullptr;
}

// An off voice keeps its pitch and pan while it fades, rather than sliding towards the zeros of an
// off target.
void Synth::glide(Tone& t) {
  const Voice& v = t.target;
  if (v.on) {
    t.hz += (v.hz - t.hz) * kPitchStep;
    t.pan += (v.pan - t.pan) * kGainStep;
  }
  t.gain += ((v.on ? kToneLevel : 0.0) - t.gain) * kGainStep;
  t.noise += ((v.on && v.noise ? kNoiseLevel : 0.0) - t.noise) * kGainStep;
}

void Synth::render(float* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    // xorshift32 white noise, low-passed.
    seed_ ^= seed_ << 13, seed_ ^= seed_ >> 17, seed_ ^= seed_ << 5;
    // Scales the 32-bit seed to -1..1 before filtering; done once a frame, so both voices share
    // one noise.
    noise_ += (static_cast<double>(seed_) / 2147483648.0 - 1 - noise_) * kNoiseStep;
    double left = 0, right = 0;
    for (Tone& t : tones_) {
      glide(t);
      // Tested after the glide, or a voice starting from zero gain would be skipped for good.
      if (t.gain < kSilent && t.noise < kSilent) continue;
      t.phase += t.hz / kRate;
      t.phase -= std::floor(t.phase);
      double s = t.gain * std::sin(kTwoPi * t.phase) + t.noise * noise_;
      // Equal-power pan.
      double angle = (t.pan + 1) * (kTwoPi / 8);
      // Pan -1 gives angle 0, all left; pan 0 gives 45 degrees, 0.7071 to each side.
      left += s * std::cos(angle);
      right += s * std::sin(angle);
    }
    if (cue_) {
      double at = static_cast<double>(cue_pos_) / kRate;
      bool sounding = false;
      for (int n = 0; n < cue_notes_; ++n) {
        const Note& note = cue_[n];
        double into = at - note.start;
        if (into >= note.length) continue;
        // Notes still to come count too, which keeps the hint alive through its gap from 0.12 to
        // 0.13 s.
        sounding = true;
        if (into < 0) continue;
        // Zero at both ends and 1 halfway, so a note starts and stops without a click.
        double env = std::sin(kTwoPi / 2 * into / note.length);
        double s = kCueLevel * env * env * std::sin(kTwoPi * note.hz * into);
        left += s * 0.7071, right += s * 0.7071;
      }
      ++cue_pos_;
      if (!sounding) cue_ = nullptr;
    }
    out[2 * i] = static_cast<float>(left);
    out[2 * i + 1] = static_cast<float>(right);
  }
}

}  // namespace platform::trace
