// Exploring the finished plot: the explorer's keys, the points of interest it finds on real plots,
// the values it says and the sounds it plays held against values worked out here from the
// equations, and the program left exactly as it is by everything the explorer takes.
#include "platform/reader/explore.h"

#include <cmath>
#include <functional>
#include <regex>

#include "FUNCTION.h"
#include "platform/host/options.h"
#include "platform/input/pointer.h"
#include "support/fixture.h"
#include "tools/keyscript.h"

namespace {

using platform::Key;
using platform::Modifiers;
using platform::explore::Action;
using platform::explore::Plot;
using platform::explore::What;

class Recorder final : public platform::SpeechSink {
 public:
  void say(const std::vector<platform::Announcement>& batch) override {
    for (const auto& a : batch)
      if (a.about == "explore") said.push_back(a.text);
  }
  std::vector<std::string> said;
};

class ExploreTest : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    platform::announcer().reset();
    platform::set_speech_sink(&recorder);
    saved_ = platform::options();
    platform::options().screen_copy = true;  // exploring on, as in the page
  }
  void TearDown() override {
    platform::set_speech_sink(nullptr);
    platform::options() = saved_;
    CurvanaTest::TearDown();
  }

  // The equations stored one after the other, then "Gráficos": the program then waits on the
  // finished plot screen.
  static Keys plot_of(const std::vector<const char*>& equations) {
    Keys k;
    for (const char* e : equations) k = k + keys::ENTER + keys::text(e) + keys::ENTER;
    return k + keys::LEFT + keys::LEFT + keys::ENTER;
  }

  Plot plot_now() const { return Plot::of(platform::plot_log(), platform::announcer().board()); }

  Recorder recorder;

 private:
  platform::Options saved_;
};

constexpr double kPi = 3.14159265358979323846;

int column_of(double x) {
  return static_cast<int>(std::floor(320 + 20 * x));
}

// ---- The keys ----

TEST(explore_keys, are_the_cursor_keys_and_enter_and_leave_the_window_and_page_keys_alone) {
  Modifiers none, shift, ctrl, alt;
  shift.shift = true, ctrl.ctrl = true, alt.alt = true;
  struct Case {
    Key key;
    Modifiers mods;
    Action action;
  } cases[] = {
      {Key::kLeft, none, Action::left},
      {Key::kRight, none, Action::right},
      {Key::kLeft, shift, Action::unit_left},
      {Key::kRight, shift, Action::unit_right},
      {Key::kLeft, ctrl, Action::previous_point},
      {Key::kRight, ctrl, Action::next_point},
      {Key::kPageUp, none, Action::previous_point},
      {Key::kPageDown, none, Action::next_point},
      {Key::kHome, none, Action::first},
      {Key::kEnd, none, Action::last},
      {Key::kUp, none, Action::where},
      {Key::kEnter, none, Action::sweep},
      {Key::kKeypadEnter, none, Action::sweep},
      // Escape returns; the window's keys stay the window's; the page's own keys stay its own.
      {Key::kEscape, none, Action::none},
      {Key::kEnter, alt, Action::none},  // full screen
      {platform::function_key(11), none, Action::none},
      {platform::function_key(12), none, Action::none},
      {Key::kTab, none, Action::none},
      {Key::kTab, shift, Action::none},
      {platform::typewriter_key(' '), none, Action::none},
      {Key::kEnter, ctrl, Action::none},
      {Key::kLeft, alt, Action::none},  // the browser's Back
      {platform::typewriter_key('e'), alt, Action::none},
      {Key::kDown, none, Action::none},
      {platform::keypad_digit(4), none, Action::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::explore::action_of(c.key, c.mods), c.action)
        << "key " << static_cast<int>(c.key) << " shift " << c.mods.shift << " ctrl " << c.mods.ctrl
        << " alt " << c.mods.alt;
}

TEST(explore_keys, move_the_cursor_within_the_screen) {
  const Plot empty;
  struct Case {
    int from;
    Action action;
    int to;
  } cases[] = {
      {320, Action::left, 319},       {320, Action::right, 321},     {0, Action::left, 0},
      {639, Action::right, 639},      {320, Action::unit_left, 300}, {10, Action::unit_left, 0},
      {630, Action::unit_right, 639}, {320, Action::first, 0},       {320, Action::last, 639},
      {320, Action::next_point, 320}, {320, Action::where, 320},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::explore::moved(empty, c.from, c.action), c.to)
        << c.from << " action " << static_cast<int>(c.action);
}

// ---- Points of interest ----

struct Expected {
  What what;
  double x;
};

// Every point found, and only those, within two columns of where the equation puts it.
void expect_points(const Plot& plot, int curve, std::vector<Expected> expected) {
  std::vector<platform::explore::Point> found;
  for (const auto& p : plot.points())
    if (p.curve == curve && p.what != What::meet) found.push_back(p);
  for (const Expected& e : expected) {
    const int col = column_of(e.x);
    auto hit = std::find_if(found.begin(), found.end(), [&](const auto& p) {
      return p.what == e.what && std::abs(p.col - col) <= 2;
    });
    if (hit == found.end()) {
      ADD_FAILURE() << "no point of kind " << static_cast<int>(e.what) << " near column " << col
                    << " (x = " << e.x << ")";
      continue;
    }
    found.erase(hit);
  }
  for (const auto& p : found)
    ADD_FAILURE() << "unexpected point of kind " << static_cast<int>(p.what) << " at column "
                  << p.col;
}

// `what` at first + k·step for every whole k that puts it inside the screen's width (the first
// and last columns are its edges, where a curve is cut off).
std::vector<Expected> every(What what, double first, double step) {
  std::vector<Expected> out;
  for (int k = -10; k <= 10; ++k)
    if (const double x = first + k * step; x > -15.9 && x < 15.9) out.push_back({what, x});
  return out;
}

// Appends each list to the first one (an operator+ here would hide the fixture's one for keys).
std::vector<Expected> all(std::vector<Expected> a,
                          std::initializer_list<std::vector<Expected>> more) {
  for (const auto& b : more) a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The points of interest of each equation, worked out from its formula.
std::vector<Expected> points_of(const std::string& equation) {
  using V = std::vector<Expected>;
  const V on_y{{What::crosses_y, 0}};
  if (equation == "2x+4=0") return all(on_y, {{{What::crosses_x, -2}}});
  if (equation == "x<-4x+3=0")
    return all(on_y, {{{What::crosses_x, 1}, {What::crosses_x, 3}, {What::vertex, 2}}});
  if (equation == "x<-4x+4=0") return all(on_y, {{{What::touches_x, 2}, {What::vertex, 2}}});
  if (equation == "(x-1)<+(y+2)<=9")
    return all(on_y, {{{What::leftmost, -2},
                       {What::rightmost, 4},
                       {What::top, 1},
                       {What::bottom, 1},
                       {What::crosses_x, 1 - std::sqrt(5.0)},
                       {What::crosses_x, 1 + std::sqrt(5.0)}}});
  if (equation == "5s")  // y = 5 sin x
    return all(on_y, {every(What::crosses_x, 0, kPi), every(What::highest, kPi / 2, 2 * kPi),
                      every(What::lowest, -kPi / 2, 2 * kPi)});
  if (equation == "2+3c") {  // y = 2 + 3 cos x: zero where cos x = -2/3
    const double zero = std::acos(-2.0 / 3);
    return all(on_y, {every(What::crosses_x, zero, 2 * kPi), every(What::crosses_x, -zero, 2 * kPi),
                      every(What::highest, 0, 2 * kPi), every(What::lowest, kPi, 2 * kPi)});
  }
  if (equation == "t") return all(on_y, {every(What::crosses_x, 0, kPi)});  // y = tan x
  ADD_FAILURE() << "no points worked out for " << equation;
  return {};
}

TEST_F(ExploreTest, finds_the_points_of_a_line_a_parabola_a_circle_and_a_sine) {
  for (const char* equation : {"2x+4=0", "x<-4x+3=0", "(x-1)<+(y+2)<=9", "5s", "x<-4x+4=0"}) {
    SCOPED_TRACE(equation);
    reset_program_state();
    ASSERT_TRUE(run(plot_of({equation})));
    const Plot plot = plot_now();
    ASSERT_EQ(plot.curves().size(), 1u);
    EXPECT_EQ(plot.curves()[0].equation, 1);
    expect_points(plot, 0, points_of(equation));
  }
}

// The README's six curves: each one's points, and where two meet: every crossing of two of its
// functions on the screen, found by bisection on the equations, is a meeting point within two
// columns.
TEST_F(ExploreTest, finds_the_points_of_the_six_equation_plot_and_where_its_curves_meet) {
  std::vector<keyscript::Step> steps;
  std::string error;
  ASSERT_TRUE(keyscript::load(CURVANA_SOURCE_DIR "/docs/plot.keys", steps, error)) << error;
  Keys codes;
  for (const auto& s : steps) codes = codes + s.codes;
  ASSERT_TRUE(run(codes));
  const Plot plot = plot_now();
  ASSERT_EQ(plot.curves().size(), 6u);
  // Each curve's own points, whatever the curves drawn over it.
  const char* equations[] = {"x<-4x+3=0", "2x+4=0", "(x-1)<+(y+2)<=9", "5s", "2+3c", "t"};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(equations[k]);
    EXPECT_EQ(plot.curves()[k].equation, k + 1);
    expect_points(plot, k, points_of(equations[k]));
  }

  using F = std::function<double(double)>;
  const std::pair<int, F> functions[] = {
      {0, [](double x) { return x * x - 4 * x + 3; }},
      {1, [](double x) { return 2 * x + 4; }},
      {3, [](double x) { return 5 * std::sin(x); }},
      {4, [](double x) { return 2 + 3 * std::cos(x); }},
  };
  int checked = 0;
  for (const auto& [i, f] : functions)
    for (const auto& [j, g] : functions) {
      if (j <= i) continue;
      for (double x = -15.9; x < 15.9; x += 0.01) {
        const double h0 = f(x) - g(x), h1 = f(x + 0.01) - g(x + 0.01);
        if ((h0 < 0) == (h1 < 0)) continue;
        double lo = x, hi = x + 0.01;
        for (int n = 0; n < 40; ++n) {
          const double mid = (lo + hi) / 2;
          ((f(mid) - g(mid) < 0) == (h0 < 0) ? lo : hi) = mid;
        }
        if (std::abs(f(lo)) > 11.5) continue;  // off the screen
        const int col = column_of(lo);
        const bool found = std::any_of(plot.points().begin(), plot.points().end(), [&](auto& p) {
          return p.what == What::meet && p.curve == i && p.other == j && std::abs(p.col - col) <= 2;
        });
        EXPECT_TRUE(found) << "equations " << i + 1 << " and " << j + 1 << " meet at x = " << lo
                           << " (column " << col << ")";
        ++checked;
      }
    }
  EXPECT_GT(checked, 15);
}

// ---- What is said ----

// The values said for equation `n` in the words, in order ("+2.35", "-4.85"); a range counts
// as none.
std::vector<double> said_values(const std::string& words, int n) {
  static const std::regex sentence("Equação (\\d), [^,]+, y ([^A-Z]*?)\\.(?: |$)");
  std::vector<double> out;
  for (auto it = std::sregex_iterator(words.begin(), words.end(), sentence);
       it != std::sregex_iterator(); ++it) {
    if (std::stoi((*it)[1]) != n) continue;
    const std::string values = (*it)[2];
    if (values.starts_with("de ")) return {};
    static const std::regex number("[+-]\\d+\\.\\d\\d");
    for (auto v = std::sregex_iterator(values.begin(), values.end(), number);
         v != std::sregex_iterator(); ++v)
      out.push_back(std::stod(v->str()));
  }
  return out;
}

TEST_F(ExploreTest, says_x_and_each_curves_y_as_drawn) {
  // Each curve's heights over one column, x from its left edge to its right one: upper first.
  using Heights = std::function<std::vector<double>(double)>;
  struct Case {
    const char* equation;
    Heights heights;
  } cases[] = {
      {"2x+4=0", [](double x) { return std::vector<double>{2 * x + 4}; }},
      {"x<-4x+3=0", [](double x) { return std::vector<double>{x * x - 4 * x + 3}; }},
      {"5s", [](double x) { return std::vector<double>{5 * std::sin(x)}; }},
      {"(x-1)<+(y+2)<=9",
       [](double x) {
         const double d = 9 - (x - 1) * (x - 1);
         if (d < 0) return std::vector<double>{};
         return std::vector<double>{-2 + std::sqrt(d), -2 - std::sqrt(d)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equation);
    reset_program_state();
    ASSERT_TRUE(run(plot_of({c.equation})));
    const Plot plot = plot_now();
    int compared = 0;
    for (int col = 3; col < 637; col += 7) {
      const std::string words = plot.words_at(col);
      char x[16];
      std::snprintf(x, sizeof x, "x %+.2f.", (col - 320) / 20.0);
      ASSERT_TRUE(words.starts_with(x)) << words;
      const double left = (col - 320) / 20.0, right = left + 0.05;
      const std::vector<double> a = c.heights(left), b = c.heights(right);
      const std::vector<double> said = said_values(words, 1);
      // On the screen at both edges of the column: a value per height, within the heights the
      // column spans and one pixel more.
      bool on = a.size() == b.size() && !a.empty();
      for (size_t k = 0; on && k < a.size(); ++k)
        on = std::abs(a[k]) < 11.9 && std::abs(b[k]) < 11.9;
      if (!on) continue;
      if (said.empty() && words.find(", y de ") != std::string::npos) continue;  // steep
      ASSERT_EQ(said.size(), a.size()) << words;
      for (size_t k = 0; k < a.size(); ++k) {
        const double lo = std::min(a[k], b[k]) - 0.06, hi = std::max(a[k], b[k]) + 0.06;
        EXPECT_TRUE(said[k] >= lo && said[k] <= hi)
            << "column " << col << ": said " << said[k] << ", the curve spans " << lo << " to "
            << hi << "\n"
            << words;
      }
      ++compared;
    }
    EXPECT_GT(compared, 10);
    const std::string off = plot.words_at(0);
    if (std::string(c.equation) != "5s") {
      EXPECT_TRUE(off.ends_with("Nenhuma curva.")) << off;
    }
  }
}

TEST_F(ExploreTest, says_the_points_with_the_values_their_panels_state) {
  ASSERT_TRUE(run(plot_of({"x<-4x+3=0", "2x+4=0", "(x-1)<+(y+2)<=9"})));
  const Plot plot = plot_now();
  auto words_near = [&](int curve, What what, double x) {
    for (const auto& p : plot.points())
      if (p.curve == curve && p.what == what && std::abs(p.col - column_of(x)) <= 2)
        return plot.words_at(p.col);
    return std::string("(no such point)");
  };
  struct Case {
    int curve;
    What what;
    double x;
    const char* says;
  } cases[] = {
      {0, What::crosses_x, 3, "Equação 1 corta o eixo x: x'=+3.00."},
      {0, What::crosses_x, 1, "Equação 1 corta o eixo x: x''=+1.00."},
      {0, What::vertex, 2, "Vértice da equação 1."},
      {0, What::crosses_y, 0, "Equação 1 corta o eixo y."},
      {1, What::crosses_x, -2, "Equação 2 corta o eixo x: Raiz: -2.00."},
      {2, What::leftmost, -2,
       "Ponto mais à esquerda da equação 3: Centro: C(+1.00,-2.00), Raio: 3.00."},
      {2, What::rightmost, 4,
       "Ponto mais à direita da equação 3: Centro: C(+1.00,-2.00), Raio: 3.00."},
      {2, What::top, 1, "Ponto mais alto da equação 3: Centro: C(+1.00,-2.00), Raio: 3.00."},
      {2, What::bottom, 1, "Ponto mais baixo da equação 3: Centro: C(+1.00,-2.00), Raio: 3.00."},
  };
  for (const Case& c : cases) {
    const std::string words = words_near(c.curve, c.what, c.x);
    EXPECT_NE(words.find(c.says), std::string::npos) << c.says << "\n" << words;
  }
  // The line and the parabola meet at x = 3 - √10.
  EXPECT_NE(words_near(0, What::meet, 3 - std::sqrt(10.0)).find("Equações 1 e 2 se encontram."),
            std::string::npos);
}

// ---- What is heard ----

TEST_F(ExploreTest, plays_each_curve_with_the_trace_mapping_and_a_cue_at_a_point) {
  ASSERT_TRUE(run(plot_of({"x<-4x+3=0", "(x-1)<+(y+2)<=9"})));
  const Plot plot = plot_now();
  // The trace's mapping worked out here: 440 Hz on the axis, a whole tone a unit; pan by the
  // column across the half width; hiss below the axis.
  auto expect_voice = [](const platform::trace::Voice& v, int col, double y) {
    EXPECT_TRUE(v.on);
    EXPECT_NEAR(std::log2(v.hz / 440.0) * 6, y, 0.12) << "column " << col;
    EXPECT_NEAR(v.pan, (col - 320) / 320.0, 1e-6);
    EXPECT_EQ(v.noise, y < -0.05) << "column " << col << " y " << y;
  };
  for (int col : {300, 330, 345, 372, 395}) {
    SCOPED_TRACE(col);
    const double x = (col - 320 + 0.5) / 20.0;
    const auto steps = plot.sounds_at(col);
    const double d = 9 - (x - 1) * (x - 1);
    const size_t curves = 1 + (d >= 0 ? 1 : 0);
    ASSERT_EQ(steps.size(), 2 * curves);
    EXPECT_EQ(steps[0].ms, Plot::kToneMs);
    expect_voice(steps[0].right, col, x * x - 4 * x + 3);
    EXPECT_FALSE(steps[0].left.on);
    EXPECT_FALSE(steps[1].right.on || steps[1].left.on);  // the pause
    if (curves == 2) {
      expect_voice(steps[2].right, col, -2 + std::sqrt(d));  // both of the circle's points
      expect_voice(steps[2].left, col, -2 - std::sqrt(d));
    }
  }
  // Off the screen (the parabola above the top edge at x = -6), nothing sounds.
  EXPECT_TRUE(plot.sounds_at(column_of(-6)).empty());
  // At a point of interest the first tone brings the point cue; elsewhere none.
  const int vertex = plot.next_point(column_of(1.5));
  ASSERT_FALSE(plot.sounds_at(vertex).empty());
  EXPECT_EQ(plot.sounds_at(vertex).front().cue, platform::trace::kPointCue);
  ASSERT_FALSE(plot.sounds_at(column_of(0.5)).empty());
  EXPECT_EQ(plot.sounds_at(column_of(0.5)).front().cue, platform::trace::kNoCue);

  // The sweep: every curve left to right, its column's voices at each step.
  const auto sweep = plot.sweep();
  ASSERT_EQ(sweep.size(), 2u * 641u);
  EXPECT_EQ(sweep[0].cue, platform::trace::kCurveCue);
  EXPECT_EQ(sweep[641].cue, platform::trace::kCurveCue);
  const auto at = plot.sounds_at(372);
  EXPECT_EQ(sweep[372].right.hz, at[0].right.hz);
  EXPECT_EQ(sweep[641 + 372].left.hz, at[2].left.hz);
}

// ---- The program is left alone ----

// The six equation slots, byte for byte.
std::string stored_slots() {
  std::string out;
  for (const char* slot : {eq1, eq2, eq3, eq4, eq5, eq6}) out.append(slot, TAMEQ + 1);
  return out;
}

TEST_F(ExploreTest, takes_nothing_from_the_program_and_escape_returns_as_before) {
  const Keys plot = plot_of({"x<-4x+3=0", "5s"});
  // Then back to "Novo" from "Gráficos" and one more equation.
  const Keys after = keys::RIGHT + keys::RIGHT + keys::ENTER + keys::text("t") + keys::ENTER;
  // Without exploring: the plot, Escape, another equation.
  std::vector<uint8_t> plot_plain, end_plain;
  capture_before_key(plot.size(), &plot_plain);
  ASSERT_TRUE(run(plot + keys::ESC + after));
  end_plain = snapshot();
  const std::string slots_plain = stored_slots();
  const int16_t teq_plain = teq, eq_plain = eq;
  const uint64_t keys_plain = screen.keys_read();

  // With every explorer key pressed on the finished plot, then Escape pressed.
  reset_program_state();
  platform::ScriptedDisplay explored;
  platform::set_display(&explored);
  explored.add_keys(plot);
  Modifiers none, shift, ctrl;
  shift.shift = true, ctrl.ctrl = true;
  const std::pair<Key, Modifiers> presses[] = {
      {Key::kRight, none},    {Key::kRight, shift}, {Key::kLeft, none},  {Key::kLeft, shift},
      {Key::kPageDown, none}, {Key::kPageUp, none}, {Key::kRight, ctrl}, {Key::kLeft, ctrl},
      {Key::kHome, none},     {Key::kEnd, none},    {Key::kUp, none},    {Key::kEnter, none},
  };
  for (const auto& [key, mods] : presses) explored.add_press(key, mods);
  std::vector<uint8_t> plot_explored, cursor_shown;
  int cursor_at_plot = -2;
  explored.on_key = [&] {
    if (explored.entries_read() == plot.size() + std::size(presses)) {
      plot_explored = snapshot();
      cursor_at_plot = platform::explore::cursor();
    }
  };
  explored.add_press(Key::kEscape);
  explored.add_keys(after);
  bool waiting = false;
  try {
    curvana_main();
  } catch (const platform::ScriptedDisplay::Ended&) {
    waiting = true;
  }
  platform::set_display(&screen);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(explored.explored(), std::size(presses));
  EXPECT_EQ(recorder.said.size(), std::size(presses));
  EXPECT_GE(cursor_at_plot, 0);                // shown while exploring...
  EXPECT_EQ(platform::explore::cursor(), -1);  // ...and gone with Escape
  EXPECT_EQ(compare_screens(plot_plain, plot_explored, "explore_plot"), "");
  EXPECT_EQ(compare_screens(end_plain, snapshot(), "explore_end"), "");
  EXPECT_EQ(stored_slots(), slots_plain);
  EXPECT_EQ(teq, teq_plain);
  EXPECT_EQ(eq, eq_plain);
  EXPECT_EQ(explored.keys_read(), keys_plain);
  EXPECT_EQ(platform::pointer::waiting_at(platform::framebuffer()),
            platform::pointer::Waiting::menu);
}

TEST_F(ExploreTest, is_off_without_speech_sound_or_the_page_copy) {
  platform::options().screen_copy = false;
  ASSERT_FALSE(platform::explore::enabled());
  screen.add_keys(plot_of({"2x+4=0"}));
  screen.add_press(Key::kRight);
  screen.add_press(Key::kPageDown);
  ASSERT_TRUE(run({}));
  EXPECT_EQ(screen.explored(), 0u);
  EXPECT_EQ(platform::explore::cursor(), -1);
  EXPECT_TRUE(recorder.said.empty());
  // The arrows went to the program, which ignores them on the plot screen.
  EXPECT_EQ(platform::pointer::waiting_at(platform::framebuffer()),
            platform::pointer::Waiting::plot_done);
  for (bool platform::Options::*on :
       {&platform::Options::speech, &platform::Options::trace, &platform::Options::screen_copy}) {
    platform::options() = platform::Options{};
    platform::options().*on = true;
    EXPECT_TRUE(platform::explore::enabled());
  }
}

TEST_F(ExploreTest, takes_no_key_before_the_plot_is_finished) {
  // Typed ahead during the plot, the arrows are the program's (it ignores them) and the cursor
  // never shows: the explorer waits for the hint.
  screen.add_keys(plot_of({"2x+4=0"}));
  ASSERT_TRUE(run(keys::RIGHT + keys::RIGHT));
  EXPECT_EQ(screen.explored(), 0u);
  EXPECT_EQ(platform::explore::cursor(), -1);
}

TEST(explore_cursor, is_drawn_over_a_copy_of_the_picture_on_its_black_and_white_pixels) {
  std::vector<uint8_t> fb(platform::kWidth * platform::kHeight, 0), out(fb.size());
  fb[100 * platform::kWidth + 50] = 12;  // a curve's pixel under the cursor
  fb[200 * platform::kWidth + 50] = 15;  // the horizontal axis
  fb[200 * platform::kWidth + 51] = 15;
  const std::vector<uint8_t> before = fb;
  platform::explore::with_cursor(fb.data(), 50, out.data());
  EXPECT_EQ(fb, before);
  for (int y = 0; y < platform::kHeight; ++y)
    for (int x = 0; x < platform::kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * platform::kWidth + x;
      const uint8_t want = x != 50 ? fb[i] : y == 100 ? 12 : 14;
      if (out[i] != want) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(out[i]) << ", want "
                      << int(want);
        return;
      }
    }
}

}  // namespace
