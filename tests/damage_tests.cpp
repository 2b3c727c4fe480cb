// The changed areas of the screen that both displays send: tiles where the framebuffer differs
// from the frame shown, joined into few rectangles, and the shown copy brought up to date.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/present/damage.h"
#include "platform/library/graphics.h"

namespace {

using platform::kHeight;
using platform::kWidth;
using platform::Rect;

// Joins the rectangles into one string, so a single comparison checks their number, order,
// position and size; an empty list gives "".
std::string text(const std::vector<Rect>& areas) {
  std::string s;
  for (const Rect& a : areas)
    s += "(" + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.w) + "x" +
         std::to_string(a.h) + ")";
  return s;
}

struct Screens {
  std::vector<uint8_t> frame = std::vector<uint8_t>(kWidth * kHeight, 7);
  // Copies frame, so it must be declared after it; both start equal and a new Screens has no
  // changes.
  std::vector<uint8_t> shown = frame;

  // Writes 4, which differs from the initial 7, so the pixel counts as changed. Coordinates are
  // not checked and must lie on the screen.
  void set(int x, int y) { frame[y * kWidth + x] = 4; }
  std::vector<Rect> changed() {
    Rect areas[platform::kMaxAreas + 1];
    // The array has one element more than the room; its -1 must survive the call, which shows that
    // nothing was written past kMaxAreas.
    std::fill(std::begin(areas), std::end(areas), Rect{-1, -1, -1, -1});
    // Also updates shown, so calling this again without drawing in between yields no areas.
    int n = platform::changed_areas(frame.data(), shown.data(), areas);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, platform::kMaxAreas);
    EXPECT_EQ(areas[platform::kMaxAreas].x, -1) << "wrote past the room it was given";
    return std::vector<Rect>(areas, areas + n);
  }
};

TEST(ChangedAreas, are_the_tiles_holding_changed_pixels_joined_into_few_rectangles) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;
    const char* areas;
  } cases[] = {
      {"nothing changed", {}, ""},
      {"one pixel", {{17, 33}}, "(16,32 16x16)"},
      {"a tile's first and last pixel", {{16, 32}, {31, 47}}, "(16,32 16x16)"},
      {"the screen's last pixel", {{639, 479}}, "(624,464 16x16)"},
      {"a run of three tiles in a row", {{33, 0}, {50, 5}, {79, 15}}, "(32,0 48x16)"},
      {"two runs in a row", {{0, 0}, {40, 0}}, "(0,0 16x16)(32,0 16x16)"},
      {"a column of tiles grows downwards", {{5, 5}, {5, 20}, {5, 40}}, "(0,0 16x48)"},
      {"stacked tiles of other widths stay apart",
       {{5, 5}, {5, 20}, {21, 20}},
       "(0,0 16x16)(0,16 32x16)"},
      {"a gap of a tile row breaks a column", {{5, 5}, {5, 40}}, "(0,0 16x16)(0,32 16x16)"},
  };
  for (const Case& c : cases) {
    Screens s;
    for (auto [x, y] : c.pixels) s.set(x, y);
    EXPECT_EQ(text(s.changed()), c.areas) << c.what;
    EXPECT_TRUE(s.shown == s.frame) << c.what << ": the shown copy is the frame now";
    EXPECT_EQ(text(s.changed()), "") << c.what << ": sent once";
  }
}

TEST(ChangedAreas, more_rectangles_than_the_room_become_their_bounding_box) {
  Screens s;
  // Tile rows 2 and 3 in a checkerboard, so that nothing joins: 40 separate rectangles.
  for (int tx = 0; tx < 40; ++tx) s.set(tx * 16 + 3, (2 + tx % 2) * 16 + 1);
  // Tile rows 2 and 3 cover y 32 to 63 and the 40 columns cover x 0 to 639, hence one 640x32 box.
  EXPECT_EQ(text(s.changed()), "(0,32 640x32)");
  EXPECT_TRUE(s.shown == s.frame);
  // Exactly as many as the room: kept apart.
  Screens t;
  // Steps of 32 leave an unchanged tile between neighbours both ways, so none can join: i = 17
  // gives pixel (32, 32), the tile at column 2, row 2.
  for (int i = 0; i < platform::kMaxAreas; ++i) t.set((i % 16) * 32, (i / 16) * 32);
  EXPECT_EQ(t.changed().size(), size_t(platform::kMaxAreas));
}

TEST(ChangedAreas, a_pixel_drawn_over_with_its_own_colour_is_no_change) {
  Screens s;
  // 7 is the value the frame was filled with, so the write leaves both copies equal.
  s.frame[100 * kWidth + 100] = 7;
  EXPECT_EQ(text(s.changed()), "");
}

}  // namespace
