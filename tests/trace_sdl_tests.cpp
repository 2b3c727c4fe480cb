// The audio trace through SDL's real audio path: the desktop window (on SDL's "dummy" video
// driver) plots a parabola and a sine with the sound option on, SDL's "disk" audio driver writes
// what the device plays to a file, and the test listens to the file: silence before the plot,
// the pitch rising with the parabola's arms and swinging with the sine period by period, the
// hint's falling notes, then silence.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FUNCTION.h"
#include "platform/library/console.h"
#include "platform/host/display.h"
#include "platform/library/graphics.h"
#include "platform/host/options.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/watchdog.h"

namespace {

constexpr int kRate = 48000;

struct Audio {
  std::vector<float> samples;  // interleaved left, right
  size_t frames() const { return samples.size() / 2; }
  float at(size_t frame, int channel) const { return samples[2 * frame + channel]; }
};

// The loudest of a quarter-semitone ladder of pitches from 100 Hz to 2 kHz over
// [from, from + length) of one channel (2 = both summed), by Goertzel's filter.
double dominant_hz(const Audio& a, size_t from, size_t length, int channel) {
  double best_hz = 0, best = 0;
  for (double hz = 100; hz < 2000; hz *= std::exp2(1 / 48.0)) {
    double k = 2 * std::cos(2 * M_PI * hz / kRate), s1 = 0, s2 = 0;
    for (size_t i = from; i < from + length; ++i) {
      double x = channel == 2 ? a.at(i, 0) + a.at(i, 1) : a.at(i, channel);
      double s = x + k * s1 - s2;
      s2 = s1, s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    if (power > best) best = power, best_hz = hz;
  }
  return best_hz;
}

double semitones(double hz, double ref) {
  return 12 * std::log2(hz / ref);
}

bool silent(const Audio& a, size_t frame) {
  return std::fabs(a.at(frame, 0)) < 1e-4 && std::fabs(a.at(frame, 1)) < 1e-4;
}

}  // namespace

// About 22 s of real time: the plot's 20 000 paced steps and the waits around it.
TEST(RealTimeTraceOnTheDesktop, the_disk_audio_driver_hears_the_parabola_rise_and_the_sine_swing) {
  testing_support::allow_seconds(90);
  testing_support::ScratchFolder folder("curvana-trace-");
  const std::string file = (folder.path() / "device.raw").string();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  platform::options().trace = true;
  platform::set_display(&platform::default_display());
  reset_program_state();
  int16_t driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), 0);

  delay(300);  // a wait off the plot screen: nothing to hear
  const char* texts[] = {"x\xFD-4=0", "5s"};
  int16_t n = 0;
  for (const char* text : texts) std::strncpy(slot(++n), text, TAMEQ);
  teq = n;
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.sym = SDLK_ESCAPE;
  esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&esc), 1);  // typed ahead: read once the hint is shown
  {
    testing_support::Waiting waiting("the plot of x²-4=0 and 5s to end on the disk audio driver");
    ASSERT_EQ(grafico(), 1);
  }
  delay(1500);                        // the hint's notes, then silence
  SDL_QuitSubSystem(SDL_INIT_AUDIO);  // closes the device and its file
  closegraph();
  platform::set_display(nullptr);
  platform::options().trace = false;

  Audio a;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr) << file;
  float buffer[4096];
  for (size_t got; (got = std::fread(buffer, sizeof(float), 4096, f)) > 0;)
    a.samples.insert(a.samples.end(), buffer, buffer + got);
  std::fclose(f);

  size_t first = 0, last = a.frames();
  while (first < a.frames() && silent(a, first)) ++first;
  while (last > first && silent(a, last - 1)) --last;
  ASSERT_LT(first, last) << "the file holds no sound";
  // Silence before the plot (the 300 ms wait) and after the hint (the most of the last 1.5 s that
  // the device has played by the time it closes).
  EXPECT_GE(first, static_cast<size_t>(0.25 * kRate));
  EXPECT_GE(a.frames() - last, static_cast<size_t>(0.4 * kRate));
  // The plot lasted 4001 + 15998 steps of one millisecond, and the hint's notes 330 ms.
  const double heard_s = static_cast<double>(last - first) / kRate;
  EXPECT_NEAR(heard_s, 4.001 + 15.998 + 0.33, 0.3);
  // The hint's second note closes the sound.
  EXPECT_NEAR(semitones(dominant_hz(a, last - 4800, 2400, 2), 587.33), 0, 0.5);

  // The parabola y = x^2 - 4, 4001 steps from (0, -4) to the top edge: both arms at one height,
  // so both voices at one pitch, 440 * 2^((240 - row) / 120) Hz with row = 320 - 20 x^2, x the
  // plot's seconds. Heard in 50 ms windows after the start cue.
  const size_t window = kRate / 20;
  double previous = 0;
  int near = 0, windows = 0;
  for (size_t at = first + window * 2; at + window < first + 4 * kRate; at += window) {
    double hz = dominant_hz(a, at, window, 2);
    double x = (static_cast<double>(at - first) + window / 2.0) / kRate;
    double row = 320 - 20 * x * x;
    double want = 440 * std::exp2((240 - row) / 120);
    ++windows;
    if (std::fabs(semitones(hz, want)) < 1) ++near;
    EXPECT_GT(semitones(hz, previous), -0.6) << "the pitch fell at " << x << " s: " << hz << " Hz";
    previous = hz;
  }
  EXPECT_GE(near, windows * 9 / 10) << "windows within a semitone of the parabola's pitch";
  EXPECT_GT(semitones(previous, 278.8), 24) << "two octaves and more from the vertex to the top";

  // The sine y = 5 sin x from 4.001 s on: the right channel follows the right-hand point, whose
  // pitch repeats every 2 pi units of x, 6283 steps; it swings ten semitones either side of 440.
  const size_t sine = first + static_cast<size_t>(4.001 * kRate);
  const size_t period = static_cast<size_t>(6.283 * kRate);
  double lowest = 1e9, highest = 0;
  int same = 0, pairs = 0;
  for (size_t at = sine + 2 * kRate; at + period + window < sine + 15 * kRate; at += window * 2) {
    double now = dominant_hz(a, at, window, 1), later = dominant_hz(a, at + period, window, 1);
    lowest = std::min(lowest, now), highest = std::max(highest, now);
    ++pairs;
    if (std::fabs(semitones(now, later)) < 1) ++same;
  }
  EXPECT_GE(same, pairs * 9 / 10) << "windows one period apart at the same pitch";
  EXPECT_GT(semitones(highest, lowest), 16) << lowest << " to " << highest << " Hz";
}
