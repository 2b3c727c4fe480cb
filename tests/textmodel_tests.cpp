// The text model of the screen: what it records, what drawing over text does to it, the curves
// it counts, and, through whole runs of the program, that it says exactly what the framebuffer
// shows.
#include "platform/reader/textmodel.h"

#include <map>
#include <set>
#include <sstream>

#include "platform/library/font.h"
#include "support/fixture.h"

namespace {

using platform::TextCell;

std::string describe_cell(const TextCell& c) {
  std::ostringstream out;
  out << "'" << static_cast<char>(c.byte) << "' (0x" << std::hex << int{c.byte} << std::dec
      << ") at (" << c.x << ", " << c.y << ") in colour " << int{c.colour};
  return out.str();
}

bool glyph_bit(uint8_t byte, int col, int row) {
  return (platform::font8x8[byte][row] & (0x80 >> col)) != 0;
}

// Checks the model against the framebuffer: every cell's glyph is there in its colour, and a
// pixel of that colour where the glyph is blank belongs to a neighbouring cell of the model.
std::string cells_not_on_screen() {
  const auto& cells = platform::text_model().cells();
  std::string out;
  for (const TextCell& c : cells) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        int x = c.x + col, y = c.y + row;
        if (x < 0 || y < 0 || x >= platform::kWidth || y >= platform::kHeight) continue;
        bool lit = platform::pixel_at(x, y) == c.colour;
        bool explained = glyph_bit(c.byte, col, row);
        if (!explained && lit)
          for (const TextCell& o : cells)
            if (o.colour == c.colour && x >= o.x && x < o.x + 8 && y >= o.y && y < o.y + 8 &&
                glyph_bit(o.byte, x - o.x, y - o.y))
              explained = true;
        if (lit != explained) {
          out += describe_cell(c) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                 ") is colour " + std::to_string(platform::pixel_at(x, y)) + "\n";
          row = col = 8;
        }
      }
  }
  return out;
}

// The characters the program's texts are made of: printable ASCII and the accented letters,
// ordinal and squared sign of its Portuguese texts. The underscore is left out: any horizontal
// line through the bottom row of a window looks like one.
std::map<uint64_t, uint8_t> text_glyphs() {
  std::map<uint64_t, uint8_t> out;
  std::vector<int> bytes;
  for (int b = 0x21; b < 0x7F; ++b)
    if (b != '_') bytes.push_back(b);
  for (int b : {0x87, 0xC6, 0xA0, 0x82, 0xA1, 0xA2, 0xA3, 0x88, 0xE4, 0xA7, 0xFD})
    bytes.push_back(b);
  for (int b : bytes) {
    uint64_t mask = 0;
    for (int row = 0; row < 8; ++row) mask = mask << 8 | platform::font8x8[b][row];
    out.emplace(mask, static_cast<uint8_t>(b));
  }
  return out;
}

// Every 8x8 window of the screen whose pixels of one colour form exactly a text glyph, away from
// the model's cells of that colour: text on the screen that the model would not say. (Windows
// across two cells of a word can show a small glyph, a full stop say, by chance; a cell of the
// editor's text overlaps its neighbours by one column, so that much overlap does not count.)
std::string glyphs_not_in_model() {
  static const std::map<uint64_t, uint8_t> glyphs = text_glyphs();
  const auto& cells = platform::text_model().cells();
  auto near_model = [&cells](int x, int y, int colour) {
    for (const TextCell& c : cells)
      if (c.colour == colour && std::abs(c.x - x) < 7 && std::abs(c.y - y) < 8) return true;
    return false;
  };
  std::string out;
  const uint8_t* fb = platform::framebuffer();
  for (int y = 0; y + 8 <= platform::kHeight; ++y)
    for (int x = 0; x + 8 <= platform::kWidth; ++x) {
      uint16_t present = 0;
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          present |= 1u << fb[(y + row) * platform::kWidth + x + col];
      for (int colour = 0; colour < 16; ++colour) {
        if (!(present & (1u << colour))) continue;
        uint64_t mask = 0;
        for (int row = 0; row < 8; ++row) {
          uint8_t bits = 0;
          for (int col = 0; col < 8; ++col)
            if (fb[(y + row) * platform::kWidth + x + col] == colour) bits |= 0x80 >> col;
          mask = mask << 8 | bits;
        }
        auto g = glyphs.find(mask);
        if (g == glyphs.end() || near_model(x, y, colour)) continue;
        out += describe_cell(TextCell{static_cast<int16_t>(x), static_cast<int16_t>(y),
                                      static_cast<uint8_t>(colour), g->second}) +
               " is on the screen, not in the model\n";
      }
    }
  return out;
}

// The model's cells on one row in one colour, as text, left to right.
std::string model_text(int y, int colour) {
  std::map<int, char> row;
  for (const TextCell& c : platform::text_model().cells())
    if (c.y == y && c.colour == colour) row[c.x] = static_cast<char>(c.byte);
  std::string out;
  for (auto [x, ch] : row) out += ch;
  return out;
}

class Drawing : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    setfillstyle(1, 7);
    bar(0, 0, 639, 479);
  }
};

TEST_F(Drawing, records_each_byte_drawn_as_a_cell_and_forgets_it_where_it_is_drawn_over) {
  struct Case {
    const char* what;
    void (*draw)();
    const char* left;  // the model's text on row 100 in blue afterwards
  } cases[] = {
      {"nothing over it", [] {}, "Raiz: -2.00"},
      {"a bar over two cells", [] { setfillstyle(1, 7), bar(116, 96, 131, 104); }, "Ra: -2.00"},
      {"bars beside and below the text",
       [] { setfillstyle(1, 15), bar(0, 100, 99, 107), bar(100, 108, 300, 120); }, "Raiz: -2.00"},
      {"a bar of the text's colour over a blank pixel",
       [] { setfillstyle(1, 1), bar(100, 107, 100, 107); }, "aiz: -2.00"},
      {"a pixel of another colour on a glyph pixel", [] { putpixel(101, 100, 12); }, "aiz: -2.00"},
      {"a pixel of another colour on a blank pixel", [] { putpixel(100, 107, 12); }, "Raiz: -2.00"},
      {"a pixel in the text's colour on a blank pixel", [] { putpixel(100, 107, 1); },
       "aiz: -2.00"},
      // Only the colon and the full stop are blank on the line's row; a space with a line
      // through it is no space.
      {"a line through the middle", [] { setcolor(15), line(90, 103, 200, 103); }, ":."},
      {"a line under the text", [] { setcolor(1), line(90, 108, 200, 108); }, "Raiz: -2.00"},
      {"the same text again in red", [] { setcolor(4), outtextxy(100, 100, "Raiz"); }, ": -2.00"},
      {"a shadow one pixel off", [] { setcolor(15), outtextxy(101, 101, "Ra"); }, "iz: -2.00"},
      {"full blocks in the background colour", [] { setcolor(7), outtextxy(100, 100, "\xDB\xDB"); },
       "iz: -2.00"},
      {"the whole screen cleared", [] { cleardevice(); }, ""},
  };
  for (const Case& c : cases) {
    setfillstyle(1, 7);
    bar(0, 0, 639, 479);
    setcolor(1);
    outtextxy(100, 100, "Raiz: -2.00");
    c.draw();
    EXPECT_EQ(model_text(100, 1), c.left) << c.what;
    EXPECT_EQ(cells_not_on_screen(), "") << c.what;
  }
}

TEST_F(Drawing, keeps_characters_drawn_seven_pixels_apart_and_cells_cut_by_the_edge) {
  // The editor's characters overlap their neighbours by a column; "x" reaches into its left
  // neighbour's blank last column.
  setcolor(0);
  const char* typed = "2x\xFDx";
  for (int i = 0; typed[i]; ++i) {
    char one[2] = {typed[i], 0};
    outtextxy(static_cast<int16_t>(200 + 7 * i), 200, one);
  }
  EXPECT_EQ(model_text(200, 0), typed);
  EXPECT_EQ(cells_not_on_screen(), "");
  // Backspace: two white full blocks over the last character and the next cell.
  setcolor(15);
  outtextxy(221, 200, "\xDB\xDB");
  EXPECT_EQ(model_text(200, 0), "2x\xFD");
  EXPECT_EQ(cells_not_on_screen(), "");

  setcolor(1);
  outtextxy(-4, 10, "ab");
  outtextxy(636, 20, "cd");
  outtextxy(10, -8, "off");
  EXPECT_EQ(model_text(10, 1), "ab");
  EXPECT_EQ(model_text(20, 1), "c");
  EXPECT_EQ(model_text(-8, 1), "");
}

TEST(begins_curve, tells_a_new_curve_by_colour_column_jumps_and_the_axis_start) {
  using platform::PlotStep;
  struct Case {
    PlotStep previous, step;
    bool begins;
    const char* why;
  } cases[] = {
      {{320, 100, 319, 380, 12}, {320, 100, 319, 380, 10}, true, "another colour"},
      {{330, 100, 310, 380, 12}, {331, 99, 309, 381, 12}, false, "a line sweeping on"},
      {{330, 100, 310, 380, 12},
       {320, 240, 320, 240, 12},
       true,
       "a sine after a line: on the axis"},
      {{320, 50, 319, 60, 9}, {320, 900, 319, -400, 9}, false, "a tangent's rows jump"},
      {{400, 200, 400, 220, 11}, {401, 199, 401, 221, 11}, false, "a circle sweeping on"},
      {{400, 240, 400, 240, 11}, {250, 240, 250, 240, 11}, true, "a circle starting to the left"},
      {{400, 240, 400, 240, 11}, {410, 100, 410, 100, 11}, true, "a circle starting to the right"},
      {{300, 100, 340, 100, 2}, {299, 101, 341, 101, 2}, false, "a parabola widening"},
      {{300, 100, 340, 100, 2}, {320, 300, 320, 300, 2}, true, "a parabola from its vertex"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::begins_curve(&c.previous, c.step), c.begins) << c.why;
  EXPECT_TRUE(platform::begins_curve(nullptr, cases[0].step)) << "the first step on the screen";
}

// Runs of the real program; at chosen points (before the key with that index is read) the
// model is checked against the framebuffer.
class Program : public CurvanaTest {
 protected:
  struct Check {
    uint64_t before_key;
    std::string name;
    bool scan;  // also look for glyphs the model misses (not on the plot screen, whose curves
                // make glyph-like patterns of their own)
  };
  void run_checking(const Keys& script, const std::vector<Check>& checks) {
    std::vector<Check> pending(checks);
    screen.on_key = [&] {
      for (const Check& c : pending)
        if (c.before_key == screen.keys_read()) {
          EXPECT_EQ(cells_not_on_screen(), "") << c.name;
          if (c.scan) {
            EXPECT_EQ(glyphs_not_in_model(), "") << c.name;
          }
          seen.push_back(c.name);
        }
    };
    run(script);
    screen.on_key = nullptr;
  }
  std::vector<std::string> seen;
};

Keys six_equations() {
  using namespace keys;
  Keys k;
  for (const char* e : {"x<-4x+3=0", "2x+4=0", "(x-1)<+(y+2)<=9", "5s", "2+3c", "t"})
    k = k + ENTER + text(e) + ENTER;
  return k;
}

TEST_F(Program, the_model_says_what_the_screen_shows_through_typing_erasing_clearing_and_a_plot) {
  using namespace keys;
  Keys script = six_equations();
  std::vector<Check> checks;
  auto at = [&](const std::string& name, bool scan = true) {
    checks.push_back(Check{script.size(), name, scan});
  };
  at("six equations");
  script = script + menu(1, 2) + BACKSPACE + BACKSPACE + text("@");  // Editar, panel 6's "t"
  at("editing with a character taken back");
  script = script + ESC + menu(2, 3);
  at("the question of Apagar");
  script = script + text("s");
  at("after erasing equation 6");
  script = script + menu(3, 4) + menu(4, 3) + text("s");  // Anterior, then erase equation 5
  at("after erasing equation 5");
  script = script + menu(3, 6);
  at("the question of Limpar");
  script = script + text("s");
  at("after Limpar");
  script = script + menu(6, 1) + text("x<+y<=25") + ENTER + ENTER + text("2x") + ENTER + menu(1, 7);
  at("the plot screen with its hint", false);
  script = script + ESC;
  at("back on the main screen");
  script = script + menu(7, 8);
  run_checking(script, checks);
  EXPECT_EQ(main_result, 0);
  ASSERT_EQ(seen.size(), checks.size());
}

TEST_F(Program, the_plot_screen_holds_its_hint_and_the_labels_the_curves_left_whole) {
  using namespace keys;
  std::vector<uint8_t> curves;
  screen.on_key = [&] { curves = platform::text_model().curves(); };
  // A circle of radius 1 round the origin crosses only the labels next to it.
  run(ENTER + text("x<+y<=1") + ENTER + menu(1, 7));
  EXPECT_EQ(curves, std::vector<uint8_t>{11});
  EXPECT_EQ(cells_not_on_screen(), "");
  EXPECT_EQ(model_text(470, 15), "Tecle <ESC> para retornar.");
  // The labels are 20 pixels apart and 24 wide, so neighbours overlap; the frame's column 1
  // runs through the minus sign of "-15", which the screen therefore no longer shows.
  EXPECT_EQ(model_text(250, 15).substr(0, 14), "15-14-13-12-11");
  EXPECT_EQ(model_text(15, 15), " 11");
}

TEST(curves, consecutive_curves_of_one_colour_are_told_apart) {
  using namespace keys;
  struct Case {
    std::vector<const char*> equations;
    std::vector<uint8_t> curves;
  } cases[] = {
      // Two circles, two lines and a sine after them, then a tangent.
      {{"x<+y<=4", "(x-6)<+y<=1", "x+1=0", "2x-1=0", "3s", "t"}, {11, 11, 12, 12, 12, 9}},
      // A circle without a radius and a parabola off the screen draw nothing.
      {{"x<+y<=-4", "x<+500=0", "t", "2+t"}, {9, 9}},
      // Two parabolas and two cosines.
      {{"x<-4=0", "x<-6x+5=0", "c", "2c"}, {2, 2, 10, 10}},
  };
  for (const Case& c : cases) {
    reset_program_state();
    Keys k;
    for (const char* e : c.equations) k = k + ENTER + text(e) + ENTER;
    platform::ScriptedDisplay d(k + menu(1, 7));
    std::vector<uint8_t> curves;
    d.on_key = [&] { curves = platform::text_model().curves(); };
    platform::set_display(&d);
    try {
      curvana_main();
    } catch (const platform::ScriptedDisplay::Ended&) {
    }
    platform::set_display(nullptr);
    EXPECT_EQ(curves, c.curves) << c.equations[0];
  }
}

}  // namespace
