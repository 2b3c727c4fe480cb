// The platform layer: drawing rules, the font, the 16-bit number reader, the keyboard mapping and
// the type-ahead buffer.
#include <cstring>

#include "platform/library/console.h"
#include "platform/library/font.h"
#include "platform/input/keymap.h"
#include "platform/library/keyqueue.h"
#include "support/fixture.h"

namespace {

class Graphics : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), 0);
  }
};

TEST_F(Graphics, starts_in_640_by_480_with_a_black_screen) {
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 0), 640 * 480);
}

TEST_F(Graphics, bar_fills_between_corners_given_in_either_order_inclusive) {
  struct Case {
    int16_t x1, y1, x2, y2;
  } cases[] = {{10, 20, 30, 40}, {30, 40, 10, 20}, {30, 20, 10, 40}, {10, 40, 30, 20}};
  for (const Case& c : cases) {
    platform::reset_graphics();
    setfillstyle(1, 12);
    bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(count_colour(10, 20, 30, 40, 12), 21 * 21) << c.x1 << "," << c.y1;
    EXPECT_EQ(count_colour(0, 0, 639, 479, 12), 21 * 21);
  }
}

TEST_F(Graphics, everything_is_clipped_at_the_screen_edge) {
  setfillstyle(1, 7);
  bar(1, 1, 640, 480);  // the main screen's background runs one past the last column and row
  EXPECT_EQ(count_colour(0, 0, 639, 479, 7), 639 * 479);
  bar(-32768, -32768, 32767, 32767);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 7), 640 * 480);

  platform::reset_graphics();
  setcolor(15);
  line(-10, 5, 700, 5);
  EXPECT_EQ(count_colour(0, 5, 639, 5, 15), 640);
  line(-32768, -32768, 32767, 32767);  // the diagonal through the screen
  EXPECT_EQ(platform::pixel_at(100, 100), 15);
  putpixel(640, 0, 15);
  putpixel(-1, 0, 15);
  putpixel(0, 480, 15);
  putpixel(32767, -32768, 15);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 15), 640 + 480 - 1);

  platform::reset_graphics();
  setcolor(15);
  outtextxy(636, 0, "\xDB\xDB");  // half a cell shows, the rest is outside
  outtextxy(-4, 472, "\xDB");
  EXPECT_EQ(count_colour(0, 0, 639, 479, 15), 4 * 8 + 4 * 8);
  outtextxy(-32768, -32768, "\xDB");
  outtextxy(32760, 32760, "\xDB");
  EXPECT_EQ(count_colour(0, 0, 639, 479, 15), 4 * 8 + 4 * 8);
}

TEST_F(Graphics, line_draws_both_end_points) {
  setcolor(14);
  line(5, 5, 5, 5);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 14), 1);
  line(100, 10, 90, 10);
  EXPECT_EQ(count_colour(90, 10, 100, 10, 14), 11);
  line(200, 50, 210, 60);
  EXPECT_EQ(platform::pixel_at(200, 50), 14);
  EXPECT_EQ(platform::pixel_at(210, 60), 14);
  EXPECT_EQ(count_colour(200, 50, 210, 60, 14), 11);
}

TEST_F(Graphics, text_draws_only_the_glyph_pixels_one_8_pixel_cell_per_byte) {
  setfillstyle(1, 7);
  bar(0, 0, 100, 20);
  setcolor(1);
  outtextxy(10, 5,
            "\xDB"
            "A\xFD");
  // The full block covers its whole cell; the other cells keep the background where their glyph
  // is clear.
  EXPECT_EQ(count_colour(10, 5, 17, 12, 1), 64);
  EXPECT_EQ(read_text(10, 5, 3, 1),
            "\xDB"
            "A\xFD");
  EXPECT_EQ(count_colour(18, 5, 33, 12, 7) + count_colour(18, 5, 33, 12, 1), 128);
  EXPECT_GT(count_colour(18, 5, 33, 12, 7), 0);
}

TEST(Font, has_the_code_page_850_glyphs_the_program_draws) {
  // Full block: every pixel. Squared sign: a small raised 2 in the upper rows only.
  for (int row = 0; row < 8; ++row) EXPECT_EQ(platform::font8x8[0xDB][row], 0xFF);
  int upper = 0, lower = 0;
  for (int row = 0; row < 8; ++row) (row < 5 ? upper : lower) += platform::font8x8[0xFD][row] != 0;
  EXPECT_GE(upper, 4);
  EXPECT_EQ(lower, 0);
  // ç is c with a cedilla below the baseline; ã is a with a tilde above; they differ from c, a.
  EXPECT_NE(std::memcmp(platform::font8x8[0x87], platform::font8x8['c'], 8), 0);
  EXPECT_NE(platform::font8x8[0x87][7], 0);
  EXPECT_NE(std::memcmp(platform::font8x8[0xC6], platform::font8x8['a'], 8), 0);
  EXPECT_NE(platform::font8x8[0xC6][0] | platform::font8x8[0xC6][1], 0);
  // The space is empty, "A" is not.
  for (int row = 0; row < 8; ++row) EXPECT_EQ(platform::font8x8[' '][row], 0);
  EXPECT_NE(platform::font8x8['A'][3], 0);
}

TEST(Atoi16, reads_a_sign_and_digits_and_wraps_to_16_bits) {
  struct Case {
    const char* text;
    int16_t value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"+7x", 7},
      {"-5=", -5},
      {"x", 0},
      {"", 0},
      {"+", 0},
      {"-", 0},
      {"--3", 0},
      {"32767", 32767},
      {"32768", -32768},
      {"65535", -1},
      {"65536", 0},
      {"99999", -31073},
      {"-32768", -32768},
      {"-32769", 32767},
      {"4294967296", 0},
      {"4294967297", 1},
      {"12345678901234567890", 2770},
      {" 5", 0},
      {"7\xFD", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::atoi(c.text), c.value) << '"' << c.text << '"';
}

TEST(Atoi16, negation_is_16_bit) {
  EXPECT_EQ(platform::neg16(5), -5);
  EXPECT_EQ(platform::neg16(-32767), 32767);
  EXPECT_EQ(platform::neg16(-32768), -32768);
  EXPECT_EQ(platform::neg16(0), 0);
}

TEST(KeyMap, text_becomes_code_page_850_bytes) {
  EXPECT_EQ(cp850("x<-4=0"), "x<-4=0");
  EXPECT_EQ(cp850("çãõáéêíóº²█"), "\x87\xC6\xE4\xA0\x82\x88\xA1\xA2\xA7\xFD\xDB");
  // Characters without a byte in the code page give nothing.
  EXPECT_EQ(cp850("a€b中c😀"), "abc");
  // Broken UTF-8 is skipped, not misread.
  EXPECT_EQ(cp850("a\x80"
                  "b\xC3"),
            "ab");
}

TEST(KeyQueue, keeps_strokes_in_order_and_drops_the_excess) {
  platform::KeyQueue q;
  for (int i = 0; i < platform::KeyQueue::kStrokes; ++i)
    EXPECT_TRUE(i % 2 ? q.push_extended(static_cast<uint8_t>(60 + i))
                      : q.push(static_cast<uint8_t>('a' + i)));
  EXPECT_FALSE(q.push('z'));
  EXPECT_FALSE(q.push_extended(72));
  std::vector<int> got;
  while (!q.empty()) got.push_back(q.pop());
  std::vector<int> expected;
  for (int i = 0; i < platform::KeyQueue::kStrokes; ++i) {
    if (i % 2) expected.push_back(0);
    expected.push_back(i % 2 ? 60 + i : 'a' + i);
  }
  EXPECT_EQ(got, expected);
  // Reading a stroke frees its place: the buffer takes new strokes again, and many times over.
  for (int round = 0; round < 100; ++round) {
    EXPECT_TRUE(q.push_extended(80));
    EXPECT_TRUE(q.push('q'));
    EXPECT_EQ(q.pop(), 0);
    EXPECT_EQ(q.pop(), 80);
    EXPECT_EQ(q.pop(), 'q');
  }
  EXPECT_TRUE(q.empty());
}

TEST(KeyQueue, a_stroke_read_leaves_the_buffer_also_when_the_buffer_empties) {
  // Strokes typed and then all read, over and over on a fresh buffer. A buffer that kept the
  // last stroke it handed out would fill with strokes already read and refuse every new key.
  struct Burst {
    const char* what;
    std::vector<bool> extended;  // the strokes typed before the buffer is read empty
  };
  std::vector<bool> full;
  for (int i = 0; i < platform::KeyQueue::kStrokes; ++i) full.push_back(i % 3 == 1);
  const Burst bursts[] = {{"one plain key", {false}},
                          {"one extended key", {true}},
                          {"a plain then an extended key", {false, true}},
                          {"an extended then a plain key", {true, false}},
                          {"a full buffer", full}};
  for (const Burst& b : bursts) {
    platform::KeyQueue q;
    for (int round = 0; round < 3 * platform::KeyQueue::kStrokes; ++round) {
      std::vector<int> expected, got;
      for (size_t i = 0; i < b.extended.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(b.extended[i] ? 59 + i : 'a' + i);
        ASSERT_TRUE(b.extended[i] ? q.push_extended(code) : q.push(code))
            << b.what << ": stroke " << i << " refused in round " << round;
        if (b.extended[i]) expected.push_back(0);
        expected.push_back(code);
      }
      while (!q.empty()) got.push_back(q.pop());
      ASSERT_EQ(got, expected) << b.what << ", round " << round;
    }
  }
}

}  // namespace
