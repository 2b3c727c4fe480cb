// The click policy: where a point lands, what the screen says the program waits for, the codes a
// click gives there, and which gestures click at all.
#include "platform/input/pointer.h"

#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

using platform::pointer::Gesture;
using platform::pointer::Point;
using platform::pointer::Waiting;

// The strokes as the flat list of codes the program reads.
Keys codes_of(const platform::pointer::Strokes& s) {
  // A stroke can hold more than one code: an arrow gives 0 and then its own code, while Enter
  // gives the single 13. The flat list therefore loses the stroke boundaries, and the tests that
  // need the number of strokes check it separately.
  Keys out;
  for (int i = 0; i < s.count; ++i)
    for (int k = 0; k < s.stroke[i].count; ++k) out.push_back(s.stroke[i].code[k]);
  return out;
}

// Comparing names instead of enum values makes a failed check print a readable word. Values
// besides the two named ones all come out as "other".
std::string name_of(Waiting w) {
  return w == Waiting::menu ? "menu" : w == Waiting::plot_done ? "plot_done" : "other";
}

// A point inside menu button `i` (1 to 8), at its label.
Point on_button(int i) {
  // The label table is read from index 1. Row 40 is in the middle of the buttons' rows, 30 to 50,
  // so the same offset serves for the whole row of buttons.
  return Point{kMenuLabelX[i] + 4, 40};
}

// Edges are inclusive and neighbours are one column apart: button 1 ends at column 85, column 86
// gives 0 and button 2 starts at 87. Rows 29 and 51 are the first ones outside. A change in the
// menu's layout has to be carried into this table.
TEST(pointer, menu_button_at_takes_each_box_with_its_edges_and_nothing_between) {
  struct Case {
    int x, y, want;
  } cases[] = {
      {10, 30, 1},  {85, 50, 1},  {86, 40, 0},  {87, 40, 2},  {170, 40, 2}, {171, 40, 0},
      {172, 40, 3}, {248, 40, 3}, {249, 40, 0}, {250, 40, 4}, {326, 40, 4}, {327, 40, 0},
      {328, 40, 5}, {406, 40, 5}, {407, 40, 0}, {408, 40, 6}, {480, 40, 6}, {481, 40, 0},
      {482, 40, 7}, {556, 40, 7}, {557, 40, 0}, {558, 40, 8}, {630, 50, 8}, {631, 40, 0},
      {9, 40, 0},   {50, 29, 0},  {50, 51, 0},  {50, 100, 0}, {-5, 40, 0},  {700, 40, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::pointer::menu_button_at(Point{c.x, c.y}), c.want) << c.x << "," << c.y;
}

// Adds to the fixture a way to restart between table rows, so that many scripts can run inside one
// test.
class PointerScreens : public CurvanaTest {
 protected:
  // The program run afresh with `script`; the screen then shows where it waits.
  void rerun(const Keys& script) {
    // The reset must come before the run: equations and highlight live in program state that
    // outlasts a run, and a case would otherwise start from what the previous one stored. The
    // ASSERT below leaves only this helper when it fails, not the test that called it.
    reset_program_state();
    ASSERT_TRUE(run(script));
  }
};

// Each script is played to its end and the answers are then read from the framebuffer alone, with
// no look at the program's variables.
TEST_F(PointerScreens, the_screen_tells_where_the_program_waits_and_the_highlight) {
  const Keys novo_x = keys::ENTER + keys::text("x<-4=0") + keys::ENTER;  // stored in panel 1
  // A highlight of 0 means that no label reads as highlighted, as on the plot screen. The two
  // answers are independent: with the editor open the highlight is still 1, yet the state is
  // "other".
  struct Case {
    const char* what;
    Keys script;
    Waiting want;
    int highlight;
  } cases[] = {
      {"start", {}, Waiting::menu, 1},
      {"three to the right", keys::RIGHT + keys::RIGHT + keys::RIGHT, Waiting::menu, 4},
      {"wrapped back to Sair", keys::LEFT, Waiting::menu, 8},
      {"editor open", keys::ENTER, Waiting::other, 1},
      {"editor with text", keys::ENTER + keys::text("2x"), Waiting::other, 1},
      {"equation stored", novo_x, Waiting::menu, 1},
      {"question of Apagar", novo_x + keys::menu(1, 3), Waiting::other, 3},
      {"Apagar answered no", novo_x + keys::menu(1, 3) + keys::text("n"), Waiting::menu, 3},
      {"question of Limpar", keys::menu(1, 6), Waiting::other, 6},
      {"Editar refused on an empty slot", keys::menu(1, 2), Waiting::menu, 2},
      {"Gráficos with nothing stored", keys::menu(1, 7), Waiting::menu, 7},
      {"plot finished", novo_x + keys::menu(1, 7), Waiting::plot_done, 0},
      {"plot left", novo_x + keys::menu(1, 7) + keys::ESC, Waiting::menu, 7},
  };
  for (const Case& c : cases) {
    rerun(c.script);
    const uint8_t* fb = platform::framebuffer();
    EXPECT_EQ(name_of(platform::pointer::waiting_at(fb)), name_of(c.want)) << c.what;
    EXPECT_EQ(platform::pointer::highlight_shown(fb), c.highlight) << c.what;
  }
}

TEST_F(PointerScreens, a_plot_still_being_drawn_is_not_the_finished_plot) {
  std::vector<uint8_t> during;
  // The hook runs while the program waits between plotting steps. Testing for exactly the 50th
  // wait takes one copy in mid-sweep; a later wait doesn't overwrite it.
  screen.on_wait = [&] {
    if (screen.waits() == 50) during = snapshot();
  };
  rerun(keys::ENTER + keys::text("x<-4=0") + keys::ENTER + keys::menu(1, 7));
  // An empty copy would mean that the run never reached 50 waits, and the readers below would then
  // be handed a buffer with no pixels.
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(name_of(platform::pointer::waiting_at(during.data())), "other");
  EXPECT_EQ(platform::pointer::highlight_shown(during.data()), 0);
}

TEST_F(PointerScreens, a_menu_row_that_is_not_exactly_one_red_label_has_no_highlight) {
  rerun({});
  // Colour 4 is the highlight's red. After a fresh start label 1 is already red, so redrawing
  // label 5 makes two candidates, and the answer has to be 0 instead of either of them.
  setcolor(4);
  outtextxy(kMenuLabelX[5], 37, kMenuLabels[5]);  // a second red label
  EXPECT_EQ(platform::pointer::highlight_shown(platform::framebuffer()), 0);
  EXPECT_EQ(name_of(platform::pointer::waiting_at(platform::framebuffer())), "other");

  rerun({});
  // One wrong pixel in a label that isn't even highlighted is enough to refuse the whole row,
  // because the match is exact.
  putpixel(kMenuLabelX[3] + 1, 37, 0);  // a stray pixel in a blue label's cell
  EXPECT_EQ(platform::pointer::highlight_shown(platform::framebuffer()), 0);

  rerun({});
  setcolor(1);
  // The block character spoils the message but leaves the menu row intact. The highlight still
  // reads 1 while the state becomes "other", so an intact row alone doesn't prove that the menu is
  // waiting.
  outtextxy(20, 452, "\xDB");  // the status line no longer the idle message
  EXPECT_EQ(platform::pointer::highlight_shown(platform::framebuffer()), 1);
  EXPECT_EQ(name_of(platform::pointer::waiting_at(platform::framebuffer())), "other");
}

// From every highlight to every button, a click's codes do what pressing Down up to the button
// and Enter does: the same screen afterwards. The equations make each command show its effect.
TEST_F(PointerScreens, clicking_a_button_from_any_highlight_runs_it_as_the_arrows_and_enter_would) {
  // After the first equation is stored the highlight is still on Novo, so the second Enter in a
  // row opens the editor again without any arrow.
  const Keys two = keys::ENTER + keys::text("x<-4=0") + keys::ENTER + keys::ENTER +
                   keys::text("2x+4=0") + keys::ENTER;
  for (int from = 1; from <= 8; ++from) {
    for (int to = 1; to <= 8; ++to) {
      const std::string what = "from " + std::to_string(from) + " to " + std::to_string(to);
      Keys start = two;
      // The highlight starts on button 1, so from - 1 presses of Right bring it to `from`.
      for (int i = 1; i < from; ++i) start = start + keys::RIGHT;
      rerun(start);
      // Checked before the click because its arrows are counted from the highlight found on the
      // screen; a wrong start would make the later comparisons meaningless.
      ASSERT_EQ(platform::pointer::highlight_shown(platform::framebuffer()), from) << what;
      auto strokes = platform::pointer::click_strokes(platform::framebuffer(), on_button(to),
                                                      on_button(to), true);
      const Keys clicked = codes_of(strokes);
      // The shorter way round: at most four arrows, then Enter.
      const int forward = (to - from + 8) % 8;
      // Counts strokes, not codes. From 1 to 7, forward is 6 and the other way is 2, so two arrows
      // and Enter make 3 strokes, though 5 codes. Adding 8 before the remainder keeps it from
      // going negative: from 7 to 2 gives 3.
      EXPECT_EQ(strokes.count, 1 + std::min(forward, 8 - forward)) << what;
      ASSERT_FALSE(clicked.empty()) << what;
      EXPECT_EQ(clicked.back(), 13) << what;

      // Sair ends the program; Gráficos waits at the plot screen; the rest at the menu.
      const bool clicked_ran = run(clicked);
      // The screen and both counters are copied now because the rerun below resets the program and
      // draws over them.
      const auto after_click = snapshot();
      const int after_teq = teq, after_eq = eq;
      rerun(start);
      // Starts from the same state as the clicked run, so a difference in result, screen or
      // counters can come only from the codes themselves.
      const bool typed_ran = run(keys::menu(from, to));
      EXPECT_EQ(clicked_ran, typed_ran) << what;
      EXPECT_EQ(after_teq, teq) << what;
      EXPECT_EQ(after_eq, eq) << what;
      EXPECT_EQ(compare_screens(snapshot(), after_click,
                                "click-" + std::to_string(from) + "-" + std::to_string(to)),
                "")
          << what;
    }
  }
}

TEST_F(PointerScreens, clicks_give_nothing_where_no_key_would_act_on_what_they_hit) {
  const Keys stored = keys::ENTER + keys::text("x<-4=0") + keys::ENTER;
  const Point novo = on_button(1), sair = on_button(8);
  // `waits` tells whether the program is ready for a key; when false, even a click on a valid
  // button gives nothing. The last case expects {0, 77, 13} because leaving the plot puts the
  // highlight on button 7: one Right reaches Sair at 8, then Enter runs it. At the finished plot
  // the position is irrelevant, and the answer is Escape, 27.
  struct Case {
    const char* what;
    Keys script;
    Point down, up;
    bool waits;
    Keys want;
  } cases[] = {
      {"on Novo at the menu", {}, novo, novo, true, {13}},
      {"the program busy or keys queued", {}, novo, novo, false, {}},
      {"pressed on one button, released on the next", {}, novo, on_button(2), true, {}},
      {"released off the row", {}, novo, Point{40, 60}, true, {}},
      {"the gap between two buttons", {}, Point{86, 40}, Point{86, 40}, true, {}},
      {"the board", {}, Point{100, 150}, Point{100, 150}, true, {}},
      {"the title bar", {}, Point{300, 10}, Point{300, 10}, true, {}},
      {"outside the screen", {}, Point{-3, 40}, Point{-3, 40}, true, {}},
      {"the menu while the editor is open", keys::ENTER, sair, sair, true, {}},
      {"the menu during a question", keys::menu(1, 6), novo, novo, true, {}},
      {"the finished plot, anywhere",
       stored + keys::menu(1, 7),
       Point{320, 240},
       Point{322, 238},
       true,
       {27}},
      {"the finished plot, where a button would be",
       stored + keys::menu(1, 7),
       sair,
       sair,
       true,
       {27}},
      {"the finished plot, Escape already queued",
       stored + keys::menu(1, 7),
       novo,
       novo,
       false,
       {}},
      {"the main screen after the plot",
       stored + keys::menu(1, 7) + keys::ESC,
       sair,
       sair,
       true,
       {0, 77, 13}},
  };
  for (const Case& c : cases) {
    rerun(c.script);
    // Press and release are passed separately, since at the menu both must fall on the same
    // button: down on Novo and up on button 2 gives no codes.
    auto strokes = platform::pointer::click_strokes(platform::framebuffer(), c.down, c.up, c.waits);
    EXPECT_EQ(codes_of(strokes), c.want) << c.what;
  }
}

// A display's pointer events routed to the type-ahead buffer: a click at the menu queues what
// its strokes are; a drag, a cancelled press or a click while keys are queued queue nothing.
TEST_F(PointerScreens, routed_pointer_events_queue_a_clicks_strokes_and_nothing_else) {
  using platform::pointer::PointerEvent;
  const Point novo = on_button(1), graficos = on_button(7);
  struct Event {
    PointerEvent what;
    Point p;
  };
  // `want` counts codes and `strokes` counts key presses. For Graficos the highlight goes left
  // from 1 over 8 to 7, so two arrows of two codes each and Enter make five codes but three
  // strokes.
  struct Case {
    const char* what;
    std::vector<Event> events;
    bool reading;
    int queued_before;  // strokes already in the buffer
    Keys want;          // the buffer's codes after the events
    int strokes;        // the strokes the events queued
  } cases[] = {
      {"a click on Graficos",
       {{PointerEvent::kDown, graficos}, {PointerEvent::kUp, graficos}},
       true,
       0,
       {0, 75, 0, 75, 13},
       3},
      {"a click on Novo, moved a little",
       {{PointerEvent::kDown, novo},
        {PointerEvent::kMove, Point{novo.x + 3, 41}},
        {PointerEvent::kUp, Point{novo.x + 3, 41}}},
       true,
       0,
       {13},
       1},
      {"a drag from Novo to Graficos",
       {{PointerEvent::kDown, novo},
        {PointerEvent::kMove, Point{400, 40}},
        {PointerEvent::kUp, graficos}},
       true,
       0,
       {},
       0},
      {"a press the system took over",
       {{PointerEvent::kDown, novo}, {PointerEvent::kCancel, novo}, {PointerEvent::kUp, novo}},
       true,
       0,
       {},
       0},
      {"the program busy",
       {{PointerEvent::kDown, novo}, {PointerEvent::kUp, novo}},
       false,
       0,
       {},
       0},
      {"a key still queued",
       {{PointerEvent::kDown, novo}, {PointerEvent::kUp, novo}},
       true,
       1,
       {'x'},
       0},
  };
  // One start serves all the cases: the strokes go into a local queue that the program never
  // reads, so the highlight stays on button 1.
  rerun({});
  for (const Case& c : cases) {
    platform::pointer::Gesture gesture;
    platform::KeyQueue keys;
    // This key stays in front of the click. The case expects 'x' alone afterwards, which shows
    // both that the click added nothing and that it didn't discard what was waiting.
    for (int i = 0; i < c.queued_before; ++i) keys.push(platform::plain('x'));
    int queued = 0;
    // The results are summed over the events, so a stroke queued too early, on the press or on a
    // move, would be counted as well.
    for (const Event& e : c.events)
      queued += platform::pointer::route_pointer(gesture, e.what, 1, e.p, true,
                                                 platform::framebuffer(), c.reading, keys);
    Keys got;
    while (!keys.empty()) got.push_back(keys.pop());
    EXPECT_EQ(got, c.want) << c.what;
    EXPECT_EQ(queued, c.strokes) << c.what;
  }
}

// Gestures as sequences of pointer events; each case says whether its last release clicks.
TEST(pointer, only_a_lone_primary_press_released_near_where_it_began_clicks) {
  // Spoil carries no pointer id or position: it stands for a second finger known only from a touch
  // count.
  enum Kind { Down, DownSecondary, Move, Up, Cancel, Spoil };
  struct Event {
    Kind kind;
    int id = 0, x = 0, y = 0;
  };
  // Taken from the class so that the cases stay on the limit if it changes: a shift of s still
  // clicks, s + 1 doesn't.
  const int s = Gesture::kSlop;
  constexpr int off = -9999;  // x of a point off the picture, which has no screen pixel
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::vector<bool> clicks;  // the result of each Up, in order
  } cases[] = {
      {"a tap", {{Down, 1, 100, 40}, {Up, 1, 100, 40}}, {true}},
      {"a jitter within the slop",
       {{Down, 1, 100, 40}, {Move, 1, 100 + s, 40 - s}, {Up, 1, 100 - s, 40 + s}},
       {true}},
      {"a drag",
       {{Down, 1, 100, 40}, {Move, 1, 100 + s + 1, 40}, {Up, 1, 100 + s + 1, 40}},
       {false}},
      {"a drag that comes back",
       {{Down, 1, 100, 40}, {Move, 1, 100, 40 + s + 1}, {Move, 1, 100, 40}, {Up, 1, 100, 40}},
       {false}},
      {"a release far away with no move seen", {{Down, 1, 100, 40}, {Up, 1, 300, 40}}, {false}},
      {"a right or middle click", {{DownSecondary, 3, 100, 40}, {Up, 3, 100, 40}}, {false}},
      {"a right click during a left press",
       {{Down, 1, 100, 40}, {DownSecondary, 3, 100, 40}, {Up, 3, 100, 40}, {Up, 1, 100, 40}},
       {false, false}},
      {"a pinch, the first finger up first",
       {{Down, 1, 100, 40}, {Down, 2, 200, 40}, {Up, 1, 100, 40}, {Up, 2, 200, 40}},
       {false, false}},
      {"a pinch, the second finger up first",
       {{Down, 1, 100, 40}, {Down, 2, 200, 40}, {Up, 2, 200, 40}, {Up, 1, 100, 40}},
       {false, false}},
      {"a second finger seen only as a count",
       {{Down, 1, 100, 40}, {Spoil}, {Up, 1, 100, 40}},
       {false}},
      {"taken over by the page", {{Down, 1, 100, 40}, {Cancel, 1}, {Up, 1, 100, 40}}, {false}},
      {"a tap after a spoiled gesture",
       {{Down, 1, 100, 40},
        {Down, 2, 200, 40},
        {Up, 1, 100, 40},
        {Up, 2, 200, 40},
        {Down, 5, 10, 10},
        {Up, 5, 10, 10}},
       {false, false, true}},
      {"a tap after a cancelled one",
       {{Down, 1, 100, 40}, {Cancel, 1}, {Down, 2, 9, 9}, {Up, 2, 9, 9}},
       {true}},
      {"a release whose press was not seen", {{Up, 4, 100, 40}}, {false}},
      {"a press off the picture, released on it", {{Down, 1, off, 0}, {Up, 1, 100, 40}}, {false}},
      {"a press that strays off the picture and back",
       {{Down, 1, 100, 40}, {Move, 1, off, 0}, {Up, 1, 100, 40}},
       {false}},
      {"a release off the picture", {{Down, 1, 100, 40}, {Up, 1, off, 0}}, {false}},
      {"a second finger off the picture",
       {{Down, 1, 100, 40}, {Down, 2, off, 0}, {Up, 2, off, 0}, {Up, 1, 100, 40}},
       {false, false}},
      {"a press whose release was missed, then a tap",
       {{Down, 1, 100, 40}, {Down, 1, 50, 40}, {Up, 1, 50, 40}},
       {true}},
  };
  for (const Case& c : cases) {
    // A new gesture for each case, but the same one throughout its events, so that the cases with
    // a tap after a spoiled or cancelled gesture test the recovery.
    Gesture g;
    std::vector<bool> clicks;
    // The two starting values differ, so a click that failed to fill in `pressed` couldn't pass
    // the comparison below by chance.
    Point pressed{-100, -100}, last_down{-1, -1};
    // Turns the marker column into an absent point, which is how the gesture is told that an event
    // fell off the picture.
    auto at = [](const Event& e) {
      return e.x == off ? std::nullopt : std::optional<Point>(Point{e.x, e.y});
    };
    for (const Event& e : c.events) {
      switch (e.kind) {
        case Down:
          g.down(e.id, at(e), true);
          // Only primary presses are recorded. When a release was missed, the second press at
          // column 50 replaces the one at 100, and the click has to report 50.
          last_down = Point{e.x, e.y};
          break;
        case DownSecondary:
          g.down(e.id, at(e), false);
          break;
        case Move:
          g.move(e.id, at(e));
          break;
        case Up: {
          bool click = g.up(e.id, at(e), &pressed);
          clicks.push_back(click);
          // A click acts where its press began.
          if (click) {
            // In the jitter case the release is at 100 - s, but the reported point must still be
            // 100.
            EXPECT_TRUE(pressed.x == last_down.x && pressed.y == last_down.y) << c.what;
          }
          break;
        }
        case Cancel:
          // The Up that follows in the table is still delivered, and has to return false.
          g.cancel(e.id);
          break;
        case Spoil:
          g.spoil();
          break;
      }
    }
    // Comparing the whole list also catches a click given at the wrong release, for example at the
    // first finger's instead of the later tap's.
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

}  // namespace

namespace {

// A 1024x600 window shows the picture at 800x600 from x = 112: black margins left and right.
TEST(pointer, a_point_in_the_margins_is_on_the_screens_nearest_edge_where_no_button_is) {
  // The height limits the scale: 600 / 480 = 1.25, so the picture is 640 * 1.25 = 800 wide and
  // each margin is (1024 - 800) / 2 = 112.
  const platform::Placement where = platform::place(1024, 600, false);
  ASSERT_EQ(where.x, 112);
  struct Case {
    int x, y;
    platform::Point screen;
  } cases[] = {
      {112, 0, {0, 0}},        {911, 599, {639, 479}},    // the picture's own corners
      {0, 300, {0, 240}},      {50, 0, {0, 0}},           // the left margin
      {1023, 300, {639, 240}}, {1000, 599, {639, 479}},   // the right margin
      {-5, -5, {0, 0}},        {2000, 2000, {639, 479}},  // beyond the window (a drag)
      {0, 40, {0, 32}},                                   // level with the menu, no button there
  };
  for (const Case& c : cases) {
    // Inside the picture the offset is divided by the scale and cut: (911 - 112) / 1.25 = 639.2
    // gives 639. Outside, the nearest edge is taken, so (0, 40) becomes column 0 and row 40 / 1.25
    // = 32.
    const auto p = platform::pointer::pointer_at(where, c.x, c.y);
    ASSERT_TRUE(p) << c.x << "," << c.y;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::pair{p->x, p->y}), (std::pair{c.screen.x, c.screen.y})) << c.x << "," << c.y;
  }
  // The edges hold no menu button: a click in a margin never presses one.
  for (int y = 0; y < 480; ++y) {
    // Button 1 starts at column 10 and button 8 ends at 630, so columns 0 and 639 miss them even
    // in rows 30 to 50. Widening a button to the screen's edge would make margin clicks press it.
    EXPECT_EQ(platform::pointer::menu_button_at({0, y}), 0) << y;
    EXPECT_EQ(platform::pointer::menu_button_at({639, y}), 0) << y;
  }
  // An empty placement shows no picture, so there is no nearest edge to fall back on and the
  // result holds no point.
  EXPECT_FALSE(platform::pointer::pointer_at(platform::Placement{}, 0, 0));
}

}  // namespace
