// The plot screen: grafico, the frame, the axes with their ticks and labels, and visgraf.
#include <cstring>
#include <string>

#include "GRAFICOS.h"
#include "support/fixture.h"
#include "support/plot_steps.h"

namespace {

using PlotScreen = CurvanaTest;

const char kHint[] = "Tecle <ESC> para retornar.";

void store(std::initializer_list<const char*> texts) {
  int16_t n = 0;
  for (const char* text : texts) {
    std::string bytes = cp850(text);
    std::strncpy(slot(++n), bytes.c_str(), TAMEQ);
  }
  teq = n;
}

// The hint's white pixels, from (5, 470); zero while it is not drawn.
int hint_pixels() {
  return count_colour(5, 470, 5 + 26 * 8 - 1, 477, 15);
}

// Opens the scripted screen, as main's start-up does, so that getch reads the script.
void open_screen() {
  int16_t driver = DETECT, mode;
  initgraph(&driver, &mode, "");
}

}  // namespace

TEST_F(PlotScreen, grafico_with_nothing_stored_returns_zero_and_touches_nothing) {
  open_screen();
  setfillstyle(1, 7);
  bar(100, 100, 300, 200);
  std::vector<uint8_t> before = snapshot();
  screen.add_keys({27});
  EXPECT_EQ(grafico(), 0);
  EXPECT_EQ(compare_screens(before, snapshot(), "grafico_empty"), "");
  EXPECT_EQ(screen.waits(), 0u);
  EXPECT_EQ(screen.keys_read(), 0u);
}

TEST_F(PlotScreen, frame_and_axes_with_ticks_and_labels) {
  setfillstyle(1, 7);
  bar(0, 0, 639, 479);
  setbkcolor(0);
  cleardevice();
  visgraf(0);

  // Frame: row 1 and column 1, the last row and the last column; row 0 and column 0 stay black.
  EXPECT_EQ(count_colour(1, 1, 639, 1, 15), 639);
  EXPECT_EQ(count_colour(1, 1, 1, 479, 15), 479);
  EXPECT_EQ(count_colour(639, 1, 639, 479, 15), 479);
  EXPECT_EQ(count_colour(1, 479, 639, 479, 15), 639);
  EXPECT_EQ(count_colour(0, 0, 639, 0, 0), 640);
  EXPECT_EQ(count_colour(0, 0, 0, 479, 0), 480);
  // Axes through the origin (320, 240).
  EXPECT_EQ(count_colour(1, 240, 639, 240, 15), 639);
  EXPECT_EQ(count_colour(320, 1, 320, 479, 15), 479);

  // 31 ticks across the horizontal axis (x = -15 to 15), 23 visible across the vertical one
  // (y = 11 to -11), each 11 pixels long.
  for (int k = 20; k <= 620; k += 20) EXPECT_EQ(count_colour(k, 235, k, 245, 15), 11) << k;
  EXPECT_EQ(count_colour(2, 245, 629, 245, 15), 31);
  for (int k = 20; k <= 460; k += 20) EXPECT_EQ(count_colour(315, k, 325, k, 15), 11) << k;
  EXPECT_EQ(count_colour(325, 2, 325, 478, 15), 23);

  // Labels of the horizontal axis: the label of v at (300 + 20v, 250). They are 24 pixels wide
  // and 20 apart, so neighbours overlap; the last two cells of the positive ones stand clear.
  for (int v = 1; v <= 15; ++v) {
    char label[4];
    std::snprintf(label, sizeof label, "%3d", v);
    EXPECT_EQ(read_text(300 + 20 * v + 8, 250, 2, 15), label + 1) << v;
  }
  // Labels of the vertical axis at column 285, the label of v at row 235 - 20v (the one of -1
  // runs into the horizontal labels); none at the origin, where only the axis crosses.
  for (int v = 11; v >= -11; --v) {
    if (v == 0 || v == -1) continue;
    char label[4];
    std::snprintf(label, sizeof label, "%3d", v);
    EXPECT_EQ(read_text(285, 235 - 20 * v, 3, 15), label) << v;
  }
  EXPECT_EQ(count_colour(285, 235, 308, 242, 15), 24 + 7);  // the axis and the tick at x = -1
  // The axis names.
  EXPECT_EQ(read_text(630, 245, 1, 15), "x");
  EXPECT_EQ(read_text(310, 2, 1, 15), "y");
  // Every pixel: the screen drawn from the rules above, labels by value.
  std::vector<uint8_t> drawn = snapshot();
  cleardevice();
  setfillstyle(1, 15);
  bar(1, 1, 639, 1);
  bar(1, 1, 1, 479);
  bar(639, 1, 639, 479);
  bar(1, 479, 639, 479);
  setcolor(15);
  line(1, 240, 639, 240);
  line(320, 1, 320, 479);
  for (int16_t v = -15; v <= 15; ++v) line(320 + 20 * v, 235, 320 + 20 * v, 245);
  for (int16_t v = 11; v >= -11; --v) line(315, 240 - 20 * v, 325, 240 - 20 * v);
  for (int16_t v = -15; v <= 15; ++v) {
    char label[8];
    std::snprintf(label, sizeof label, v == 0 ? " 0 " : "%3d", v);
    outtextxy(300 + 20 * v, 250, label);
  }
  for (int16_t v = 11; v >= -11; --v) {
    char label[8];
    std::snprintf(label, sizeof label, "%3d", v);
    if (v != 0) outtextxy(285, 235 - 20 * v, label);
  }
  outtextxy(630, 245, "x");
  outtextxy(310, 2, "y");
  EXPECT_EQ(compare_screens(snapshot(), drawn, "plot_screen_axes"), "");
}

TEST_F(PlotScreen, grafico_plots_then_shows_the_hint_and_waits_for_escape) {
  open_screen();
  store({"2x+4=0"});
  // Keys typed early wait until the hint is drawn; only Escape ends the screen.
  screen.add_keys({'a', 13, 0, 72, 0, 80, 8, 27, 'z'});
  uint64_t keys_while_plotting = 0;
  int hint_while_plotting = 0;
  screen.on_wait = [&] {
    keys_while_plotting = std::max(keys_while_plotting, screen.keys_read());
    hint_while_plotting = std::max(hint_while_plotting, hint_pixels());
  };
  EXPECT_EQ(grafico(), 1);
  EXPECT_GT(screen.waits(), 0u);
  EXPECT_EQ(keys_while_plotting, 0u);
  EXPECT_EQ(hint_while_plotting, 0);
  EXPECT_EQ(read_text(5, 470, 26, 15), kHint);
  EXPECT_EQ(screen.keys_read(), 8u);
  EXPECT_EQ(screen.keys_left(), 1u);
  // The screen was black first: frame and axes stand on black.
  EXPECT_EQ(platform::pixel_at(0, 0), 0);
  EXPECT_EQ(platform::pixel_at(100, 100), 0);
  EXPECT_EQ(teq, 1);  // the store is only read
}

TEST_F(PlotScreen, grafico_keeps_waiting_without_escape) {
  open_screen();
  store({"2x+4=0"});
  screen.add_keys({13, 0, 72, 'q'});
  EXPECT_THROW(grafico(), platform::ScriptedDisplay::Ended);
  EXPECT_EQ(screen.keys_read(), 4u);
  EXPECT_EQ(read_text(5, 470, 26, 15), kHint);
}

TEST_F(PlotScreen, graficos_from_the_menu_returns_to_the_main_screen_and_board) {
  // The store is filled once main has emptied it, before the first key is read.
  screen.on_key = [this] {
    if (screen.keys_read() == 0) store({"2x+4=0"});
  };
  std::vector<uint8_t> before, plot;
  Keys to_graficos = keys::menu(1, 7);
  capture_before_key(to_graficos.size() - 1, &before);  // highlight on "Gráficos"
  capture_before_key(to_graficos.size(), &plot);        // the plot screen, waiting for Escape
  EXPECT_TRUE(run(to_graficos + keys::ESC));
  EXPECT_EQ(screen.opens(), 1);
  ASSERT_FALSE(plot.empty());
  int hint_up = 0;  // the hint's pixels when Escape was read
  for (int y = 470; y <= 477; ++y)
    for (int x = 5; x < 5 + 26 * 8; ++x) hint_up += plot[y * 640 + x] == 15;
  EXPECT_GT(hint_up, 100);

  // The whole main screen again, highlight still on "Gráficos", same current equation.
  EXPECT_EQ(read_text(489, 37, 8, 4), cp850("Gráficos"));
  EXPECT_EQ(read_text(72, 68, 9, 4), cp850("Equação 1"));
  EXPECT_EQ(teq, 1);
  EXPECT_EQ(eq, 1);
  // Everything outside the first panel (which now shows its equation) is as before.
  std::vector<uint8_t> after = snapshot();
  for (int y = 60; y <= 240; ++y)
    for (int x = 10; x <= 210; ++x) after[y * 640 + x] = before[y * 640 + x];
  EXPECT_EQ(compare_screens(before, after, "back_from_graficos"), "");
}

namespace {

// The frame, the axes and one plotter called directly: what visgraf should draw for one slot.
std::vector<uint8_t> drawn_directly(const std::function<void()>& plot) {
  setbkcolor(0);
  cleardevice();
  borda();
  eixos();
  plot();
  return snapshot();
}

}  // namespace

TEST_F(PlotScreen, visgraf_classifies_each_slot_and_calls_its_plotter) {
  struct Case {
    const char* text;
    std::function<void()> plot;
  } cases[] = {
      {"2x+4=0",
       [] {
         float pa = 2, pb = 4;
         grau1(&pa, &pb);
       }},
      {"x²-4=0",
       [] {
         float pa = 1, pb = 0, pc = -4;
         grau2(&pa, &pb, &pc);
       }},
      {"(x-2)²+(y+1)²=9",
       [] {
         float pa = 2, pb = -1, pr = 3;
         circunferencia(&pa, &pb, &pr);
       }},
      {"2+3s",
       [] {
         float n = 2, o = 3;
         smais(&n, &o);
       }},
      {"2-3c",
       [] {
         float n = 2, o = -3;
         cmenos(&n, &o);
       }},
      {"5t",
       [] {
         float n = 5;
         tvezes(&n);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    uint64_t start = screen.waits();
    std::vector<uint8_t> expected = drawn_directly(k.plot);
    uint64_t steps = screen.waits() - start;
    store({k.text});
    setbkcolor(0);
    cleardevice();
    start = screen.waits();
    visgraf(1);
    EXPECT_EQ(screen.waits() - start, steps);
    EXPECT_EQ(compare_screens(expected, snapshot(), "visgraf"), "");
  }
}

TEST_F(PlotScreen, visgraf_keeps_the_registers_for_its_own_kinds) {
  // The line, parabola and circle use visgraf's own floats; the trigonometric readers write the
  // global a and b.
  a = b = c = r = 7;
  store({"2x+4=0", "x²-4=0", "x²+y²=25"});
  visgraf(teq);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(r, 7);
  // A text of the full 20 characters is copied whole: the factor after its "+" is read.
  store({"12345678901234567+3c"});
  visgraf(teq);
  EXPECT_EQ(a, 19335);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(r, 7);
}

TEST_F(PlotScreen, later_slots_draw_over_earlier_ones) {
  // y = x and the circle of radius 0 about the origin share the pixel (320, 240).
  store({"x=0", "x²+y²=0"});
  visgraf(teq);
  EXPECT_EQ(platform::pixel_at(320, 240), 11);
  cleardevice();
  store({"x²+y²=0", "x=0"});
  visgraf(teq);
  EXPECT_EQ(platform::pixel_at(320, 240), 12);
  // Two equations of the same kind share their colour; neither is lost.
  cleardevice();
  store({"x=0", "-x=0"});
  visgraf(teq);
  EXPECT_GT(count_colour(418, 138, 422, 142, 12), 0);  // (5, 5) on y = x
  EXPECT_GT(count_colour(418, 338, 422, 342, 12), 0);  // (5, -5) on y = -x
}

// The plot leaves the parabola's last pair on row 0; the main screen's pass starts at (1, 1), so
// it blacks row 0 and column 0 first.
TEST_F(PlotScreen, main_screen_after_the_plot_keeps_row_0_and_column_0_black) {
  // Typed in the editor: "Novo", x, "<" for the squared sign, -4=0, Enter; then "Gráficos".
  Keys to_graficos = keys::ENTER + keys::text("x<-4=0") + keys::ENTER + keys::menu(1, 7);
  std::vector<uint8_t> plot;
  capture_before_key(to_graficos.size(), &plot);
  EXPECT_TRUE(run(to_graficos + keys::ESC));
  ASSERT_FALSE(plot.empty());
  EXPECT_EQ(plot[0 * 640 + 239], 2);
  EXPECT_EQ(plot[0 * 640 + 400], 2);
  EXPECT_EQ(count_colour(0, 0, 639, 0, 0), 640);
  EXPECT_EQ(count_colour(0, 0, 0, 479, 0), 480);
  EXPECT_EQ(read_text(489, 37, 8, 4), cp850("Gráficos"));
  EXPECT_EQ(std::string(eq1), cp850("x²-4=0"));
}
