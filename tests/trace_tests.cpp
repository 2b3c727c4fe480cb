// The audio trace: what each plot step sounds like (pitch, pan, noise, cues), and the synthesiser
// that renders the steps. The expected points below were worked out by hand from the plotters'
// formulas; the pitches and pans from those points (440 Hz at row 240, a semitone per 10 rows;
// the pan (column - 320) / 320).
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GRAFICOS.h"
#include "platform/library/console.h"
#include "platform/sound/synth.h"
#include "platform/sound/trace.h"
#include "support/fixture.h"

namespace {

using platform::trace::Cue;
using platform::trace::kCurveCue;
using platform::trace::kHintCue;
using platform::trace::kNoCue;
using platform::trace::Step;
using platform::trace::Voice;

struct Recorder : platform::trace::Sink {
  std::vector<Step> steps;
  void step(const Step& s) override { steps.push_back(s); }
};

class Trace : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    platform::trace::install(&heard);
  }
  void TearDown() override {
    platform::trace::install(nullptr);
    CurvanaTest::TearDown();
  }
  Recorder heard;
};

// A voice as the tests write it: on with its pitch, pan and noise flag, or off.
struct Sound {
  bool on;
  double hz, pan;
  bool noise;
};
constexpr Sound kOff{false, 0, 0, false};

std::string describe(const Voice& v) {
  if (!v.on) return "off (" + std::to_string(v.col) + ", " + std::to_string(v.row) + ")";
  char text[96];
  std::snprintf(text, sizeof text, "%.3f Hz pan %.6f%s at (%d, %d)", v.hz, v.pan,
                v.noise ? " noise" : "", v.col, v.row);
  return text;
}

void expect_voice(const char* which, const Voice& got, const Sound& want) {
  SCOPED_TRACE(std::string(which) + ": " + describe(got));
  ASSERT_EQ(got.on, want.on);
  if (!want.on) return;
  EXPECT_NEAR(got.hz, want.hz, 0.001);
  EXPECT_NEAR(got.pan, want.pan, 1e-6);
  EXPECT_EQ(got.noise, want.noise);
}

struct Expected {
  size_t step;  // from 1
  Cue cue;
  Sound right, left;
};

void expect_steps(const std::vector<Step>& steps, size_t count,
                  const std::vector<Expected>& wanted) {
  ASSERT_EQ(steps.size(), count);
  for (const Expected& e : wanted) {
    SCOPED_TRACE("step " + std::to_string(e.step));
    const Step& s = steps.at(e.step - 1);
    EXPECT_EQ(s.ms, 1);
    EXPECT_EQ(s.cue, e.cue);
    expect_voice("right", s.right, e.right);
    expect_voice("left", s.left, e.left);
  }
  // The cue of a new curve comes once, on its first step.
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].cue, kNoCue) << "step " << i + 1;
}

}  // namespace

TEST(TraceVoice, pitch_follows_the_row_and_pan_the_column_and_off_the_screen_is_silent) {
  struct Case {
    int col, row;
    Sound want;
  } cases[] = {
      {320, 240, {true, 440, 0, false}},            // the origin
      {320, 241, {true, 437.466, 0, true}},         // just below the axis: noise
      {320, 120, {true, 880, 0, false}},            // six units up: an octave
      {320, 360, {true, 220, 0, true}},             // six units down
      {320, 0, {true, 1760, 0, false}},             // the top row
      {320, 479, {true, 110.637, 0, true}},         // the bottom row
      {0, 100, {true, 987.767, -1, false}},         // the left edge, seven semitones up
      {639, 380, {true, 195.998, 0.996875, true}},  // the right edge
      {160, 230, {true, 466.164, -0.5, false}},
      {-1, 240, kOff},
      {640, 240, kOff},
      {320, -1, kOff},
      {320, 480, kOff},
      {-32768, 32767, kOff},  // a saturated far-off point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("(" + std::to_string(c.col) + ", " + std::to_string(c.row) + ")");
    expect_voice("voice", platform::trace::voice_at(c.col, c.row), c.want);
  }
}

TEST_F(Trace, line_climbs_from_the_origin_and_its_mirror_falls_into_the_noise) {
  float a = 1, b = 0;
  grau1(&a, &b);
  expect_steps(heard.steps, 11999,
               {
                   {1, kCurveCue, {true, 440, 0, false}, {true, 440, 0, false}},
                   {2, kNoCue, {true, 442.549, 0, false}, {true, 440, -0.003125, false}},
                   // (339, 220) and (300, 259)
                   {1001, kNoCue, {true, 493.883, 0.059375, false}, {true, 394.266, -0.0625, true}},
                   // (439, 120) and (200, 359)
                   {6001, kNoCue, {true, 880, 0.371875, false}, {true, 221.274, -0.375, true}},
                   // (559, 0) and (80, 479)
                   {11999, kNoCue, {true, 1760, 0.746875, false}, {true, 110.637, -0.75, true}},
               });
}

TEST_F(Trace, a_point_that_left_the_screen_is_silent_while_its_partner_still_sounds) {
  float a = 2, b = 4;  // y = 2x + 4: the right-hand point leaves the top at x = 4
  grau1(&a, &b);
  expect_steps(heard.steps, 8001,
               {
                   // (360, 79) and (279, 240)
                   {2001, kNoCue, {true, 1115.153, 0.125, false}, {true, 440, -0.128125, false}},
                   // (419, -39) and (220, 359)
                   {5001, kNoCue, kOff, {true, 221.274, -0.3125, true}},
                   // (479, -159) and (160, 479)
                   {8001, kNoCue, kOff, {true, 110.637, -0.5, true}},
               });
}

TEST_F(Trace, parabola_rises_in_both_arms_from_below_the_axis_to_the_top) {
  float a = 1, b = 0, c = -4;
  grau2(&a, &b, &c);
  expect_steps(
      heard.steps, 4001,
      {
          // (320, 319) and its mirror (319, 319)
          {1, kCurveCue, {true, 278.788, 0, true}, {true, 278.788, -0.003125, true}},
          // (339, 300) and (300, 300)
          {1000, kNoCue, {true, 311.127, 0.059375, true}, {true, 311.127, -0.0625, true}},
          // (360, 239) and (279, 239): just above the axis, the noise is gone
          {2000, kNoCue, {true, 442.549, 0.125, false}, {true, 442.549, -0.128125, false}},
          // (379, 140) and (260, 140)
          {3000, kNoCue, {true, 783.991, 0.184375, false}, {true, 783.991, -0.1875, false}},
          // (400, 0) and (239, 0): the pair that leaves the band still lies on row 0
          {4001, kNoCue, {true, 1760, 0.25, false}, {true, 1760, -0.253125, false}},
      });
}

TEST_F(Trace, circle_gives_its_upper_point_to_one_voice_and_its_lower_point_to_the_other) {
  float a = 0, b = 0, r = 5;
  circunferencia(&a, &b, &r);
  expect_steps(heard.steps, 10001,
               {
                   {1, kCurveCue, {true, 440, -0.3125, false}, {true, 440, -0.3125, false}},
                   // (220, 238) above, (220, 242) below
                   {2, kNoCue, {true, 445.113, -0.3125, false}, {true, 434.946, -0.3125, true}},
                   // (240, 180) and (240, 300)
                   {1000, kNoCue, {true, 622.254, -0.25, false}, {true, 311.127, -0.25, true}},
                   // the top and the bottom: (320, 140) and (320, 340)
                   {5000, kNoCue, {true, 783.991, 0, false}, {true, 246.942, 0, true}},
                   // the right end: (420, 239) and (420, 241)
                   {10001, kNoCue, {true, 442.549, 0.3125, false}, {true, 437.466, 0.3125, true}},
               });
}

TEST_F(Trace, sine_swings_its_two_voices_in_opposition) {
  float n = 5;  // y = 5 sin x
  svezes(&n);
  expect_steps(
      heard.steps, 15998,
      {
          {1, kCurveCue, {true, 440, 0, false}, {true, 440, 0, false}},
          {2, kNoCue, {true, 442.549, 0, false}, {true, 440, -0.003125, false}},
          // near x = pi/2: (351, 140) at the crest, (288, 339) at the trough
          {1571, kNoCue, {true, 783.991, 0.096875, false}, {true, 248.372, -0.1, true}},
          // near x = 3 pi/2: (414, 339) and (225, 140)
          {4713, kNoCue, {true, 248.372, 0.29375, true}, {true, 783.991, -0.296875, false}},
          // the edges: (639, 268) and (0, 211)
          {15998, kNoCue, {true, 374.294, 0.996875, true}, {true, 520.237, -1, false}},
      });
  // Periodic: one period (2 pi, about 6283 steps) later the right-hand voice has the same
  // pitch again, give or take a row.
  for (size_t i = 100; i + 6283 < heard.steps.size(); i += 500)
    EXPECT_NEAR(std::log2(heard.steps[i].right.hz / heard.steps[i + 6283].right.hz) * 120, 0, 1.01)
        << "step " << i + 1;
}

TEST_F(Trace, the_plot_screen_cues_each_curve_and_the_hint_and_its_frame_axes_and_labels_are_mute) {
  // A steep line (120 steps, light red) and a sine in the same colour, then the same circle of
  // radius 1 twice: a curve of the same colour is told from the one before by the jump in column
  // (the line ends at columns 322 and 317, the sine starts at 320; the first circle ends at
  // column 340, the second starts at 300).
  const char* texts[] = {"100x=y", "s", "x\xFD+y\xFD=1", "x\xFD+y\xFD=1"};
  int16_t n = 0;
  for (const char* text : texts) std::strncpy(slot(++n), text, TAMEQ);
  teq = n;
  int16_t driver = DETECT, mode;
  initgraph(&driver, &mode, "");
  screen.add_keys({27});
  ASSERT_EQ(grafico(), 1);

  ASSERT_EQ(heard.steps.size(), screen.waits() + 1);  // every delay a step, then the hint
  std::vector<size_t> cues;
  for (size_t i = 0; i < heard.steps.size(); ++i)
    if (heard.steps[i].cue != kNoCue) cues.push_back(i);
  // Steps: the line 120, the sine 15998, each circle 2001.
  std::vector<size_t> want = {0, 120, 120 + 15998, 120 + 15998 + 2001, heard.steps.size() - 1};
  EXPECT_EQ(cues, want);
  EXPECT_EQ(heard.steps[0].cue, kCurveCue);
  EXPECT_EQ(heard.steps[0].right.row, 240);      // the first step is the line's, not the frame's
  EXPECT_EQ(heard.steps[120].right.col, 320);    // the sine's start
  EXPECT_EQ(heard.steps[16118].right.col, 300);  // the first circle's left end, (-1, 0)
  EXPECT_EQ(heard.steps[18119].right.col, 300);  // the second one's
  const Step& hint = heard.steps.back();
  EXPECT_EQ(hint.cue, kHintCue);
  EXPECT_EQ(hint.ms, 0);
  EXPECT_FALSE(hint.right.on);
  EXPECT_FALSE(hint.left.on);
}

TEST_F(Trace, only_points_drawn_before_a_wait_count_and_white_is_the_screens_own) {
  delay(1);  // a wait with nothing drawn, outside a plot: nothing to hear
  putpixel(10, 10, 15);
  line(0, 0, 639, 479);
  outtextxy(5, 5,
            "Gr\x87"
            "ficos");
  delay(1);
  EXPECT_TRUE(heard.steps.empty());

  putpixel(400, 100, 2);
  putpixel(200, 300, 2);
  putpixel(1, 1, 2);  // a third point in one step is not heard
  delay(1);
  putpixel(401, 300, 2);  // two points in one column: the upper one is the right-hand voice
  putpixel(401, 100, 2);
  delay(1);
  delay(1);  // inside the plot, a step without points is a silent one
  outtextxy(5, 470, "Tecle <ESC> para retornar.");
  ASSERT_EQ(heard.steps.size(), 4u);
  expect_voice("right", heard.steps[0].right, {true, 987.767, 0.25, false});
  expect_voice("left", heard.steps[0].left, {true, 311.127, -0.375, true});
  EXPECT_EQ(heard.steps[1].right.row, 100);
  EXPECT_EQ(heard.steps[1].left.row, 300);
  EXPECT_FALSE(heard.steps[2].right.on);
  EXPECT_FALSE(heard.steps[2].left.on);
  EXPECT_EQ(heard.steps[2].ms, 1);
  EXPECT_EQ(heard.steps[3].cue, kHintCue);
}

// ---- The synthesiser ----

namespace {

using platform::trace::kRate;
using platform::trace::Synth;

Step tone(int col, int row) {
  Step s;
  s.ms = 1;
  s.right = s.left = platform::trace::voice_at(col, row);
  return s;
}

// Renders `steps` one plot millisecond each, then `tail_ms` with nothing more to play.
std::vector<float> render(const std::vector<Step>& steps, int tail_ms) {
  Synth synth;
  std::vector<float> out;
  for (const Step& s : steps) {
    synth.begin(s);
    size_t at = out.size();
    out.resize(at + 2 * s.ms * kRate / 1000);
    synth.render(out.data() + at, s.ms * kRate / 1000);
  }
  synth.hush();
  size_t at = out.size();
  out.resize(at + 2 * tail_ms * kRate / 1000);
  synth.render(out.data() + at, tail_ms * kRate / 1000);
  return out;
}

// Upward zero crossings of one channel over frames [from, to), as a frequency.
double crossing_hz(const std::vector<float>& out, int channel, size_t from, size_t to) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (out[2 * (i - 1) + channel] < 0 && out[2 * i + channel] >= 0) ++crossings;
  return crossings * static_cast<double>(kRate) / static_cast<double>(to - from);
}

}  // namespace

TEST(Synth, sounds_the_steps_pitch_and_pan_and_falls_silent_after_the_last) {
  std::vector<Step> steps(500, tone(639, 120));  // 880 Hz at the right edge, half a second
  std::vector<float> out = render(steps, 200);
  const size_t frames = 500 * kRate / 1000;
  EXPECT_NEAR(crossing_hz(out, 1, frames / 5, frames), 880, 4);
  double left = 0, right = 0;
  for (size_t i = frames / 5; i < frames; ++i)
    left += std::fabs(out[2 * i]), right += std::fabs(out[2 * i + 1]);
  EXPECT_LT(left, right * 0.01);  // panned hard right
  // After 200 ms of nothing the output is silent.
  for (size_t i = out.size() - 2 * 4800; i < out.size(); ++i) ASSERT_LT(std::fabs(out[i]), 1e-4);
}

TEST(Synth, glides_without_clicks_through_jumps_in_pitch_pan_and_on_off) {
  std::vector<Step> steps;
  for (int i = 0; i < 200; ++i) steps.push_back(tone(320, 240));
  for (int i = 0; i < 200; ++i) steps.push_back(tone(0, 10));     // up and to the left at once
  for (int i = 0; i < 100; ++i) steps.push_back(tone(700, 10));   // off the screen
  for (int i = 0; i < 200; ++i) steps.push_back(tone(639, 470));  // back on, low, noisy
  steps[0].cue = kCurveCue;
  Step hint;
  hint.cue = kHintCue;
  steps.push_back(hint);
  std::vector<float> out = render(steps, 400);
  // A click is a jump far larger than the loudest tone moves in one sample: 2 pi f A / rate is
  // about 0.02 for 1760 Hz at the voices' level.
  float peak = 0, widest = 0;
  for (size_t i = 2; i < out.size(); ++i) {
    peak = std::max(peak, std::fabs(out[i]));
    widest = std::max(widest, std::fabs(out[i] - out[i - 2]));
  }
  EXPECT_LT(widest, 0.05f);
  EXPECT_LT(peak, 0.35f);  // a modest level: two voices, noise and a cue together
  EXPECT_GT(peak, 0.05f);
  // While both points are off the screen the voices are silent (once their gain has faded).
  const size_t off_from = (400 + 40) * kRate / 1000, off_to = 500 * kRate / 1000;
  for (size_t i = off_from; i < off_to; ++i) ASSERT_LT(std::fabs(out[2 * i]), 1e-3) << i;
}

TEST(Synth, the_curve_cue_and_the_hint_cue_sound_on_their_own_and_end) {
  Step curve;
  curve.ms = 1;
  curve.cue = kCurveCue;  // both voices off: only the cue
  Step hint;
  hint.cue = kHintCue;
  for (const Step& s : {curve, hint}) {
    std::vector<float> out = render({s}, 500);
    float loud = 0;
    size_t last = 0;
    for (size_t i = 0; i < out.size(); ++i)
      if (std::fabs(out[i]) > 1e-4) loud = std::max(loud, std::fabs(out[i])), last = i / 2;
    EXPECT_GT(loud, 0.03f) << "cue " << int{s.cue};
    // The curve's note lasts 60 ms, the hint's two notes 330 ms.
    EXPECT_NEAR(static_cast<double>(last) / kRate, s.cue == kCurveCue ? 0.06 : 0.33, 0.01);
  }
}
