// The page's controls beside the picture: for the spaces laptops, projectors and phones give the
// page, where the picture and the bar go, and that the bar never covers a pixel of the picture.
#include <gtest/gtest.h>

#include <string>

#include "platform/present/bar_placement.h"

namespace {

using platform::BarShape;
using platform::PageLayout;
using platform::place_with_bar;
using platform::Rect;

std::string describe(const PageLayout& l) {
  const auto rect = [](int x, int y, int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
           std::to_string(y);
  };
  const auto& p = l.picture;
  return "picture " + rect(p.x, p.y, p.w, p.h) + (p.whole ? " whole" : "") + ", bar " +
         rect(l.bar.x, l.bar.y, l.bar.w, l.bar.h) + (l.beside ? " beside" : " above");
}

// The controls as the page measures them at one CSS pixel per device pixel: five buttons
// stacked, or in one row; a phone's narrow row wraps onto two lines.
constexpr BarShape kColumn{140, 256};
constexpr BarShape kRow{470, 56};
constexpr BarShape kRowWrapped{320, 102};

TEST(bar_placement, puts_the_controls_where_the_picture_is_not) {
  struct Case {
    const char* what;
    int w, h;
    bool whole;
    BarShape column, row;
    const char* want;
  };
  const Case cases[] = {
      {"1366x657 laptop window: the right margin holds the column", 1366, 657, false, kColumn, kRow,
       "picture 876x657+245+0, bar 140x256+1121+0 beside"},
      {"1280x610 at 1.5: the same in device pixels",
       1920,
       915,
       false,
       {210, 384},
       {705, 84},
       "picture 1220x915+350+0, bar 210x384+1570+0 beside"},
      {"1024x650: both margins together hold it, the picture moves left", 1024, 650, false, kColumn,
       kRow, "picture 866x650+9+0, bar 140x256+875+0 beside"},
      {"1280x689", 1280, 689, false, kColumn, kRow,
       "picture 918x689+181+0, bar 140x256+1099+0 beside"},
      {"whole scale leaves wider margins", 1366, 657, true, kColumn, kRow,
       "picture 640x480+363+88 whole, bar 140x256+1003+88 beside"},
      {"a phone upright: the row above the picture",
       390,
       612,
       false,
       kColumn,
       {390, 100},
       "picture 390x292+0+160, bar 390x100+0+60 above"},
      {"a phone on its side, beside the keypad: the column costs the picture least", 592, 390,
       false, kColumn, kRow, "picture 452x339+0+25, bar 140x256+452+25 beside"},
      {"320x568 above its keypad: the row, the picture a little smaller", 320, 310, false, kColumn,
       kRowWrapped, "picture 277x208+21+102, bar 320x102+0+0 above"},
      {"a 4:3 screen filled: the row takes its rows", 1024, 768, false, kColumn, kRow,
       "picture 949x712+37+56, bar 470x56+516+0 above"},
      {"no room for any bar: the picture alone", 100, 50, false, kColumn, kRow,
       "picture 66x50+17+0, bar 0x0+0+0 above"},
      {"no space", 0, 0, false, kColumn, kRow, "picture 0x0+0+0, bar 0x0+0+0 above"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(describe(place_with_bar(c.w, c.h, c.whole, c.column, c.row)), c.want) << c.what;
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(bar_placement, never_covers_the_picture_and_stays_in_the_space) {
  for (int w = 200; w <= 2000; w += 37)
    for (int h = 200; h <= 1400; h += 29)
      for (bool whole : {false, true}) {
        const PageLayout l = place_with_bar(w, h, whole, kColumn, kRow);
        const auto& p = l.picture;
        const Rect picture{p.x, p.y, p.w, p.h};
        const std::string at = std::to_string(w) + "x" + std::to_string(h);
        ASSERT_FALSE(overlap(picture, l.bar)) << at << ": " << describe(l);
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= w && p.y + p.h <= h) << at;
        ASSERT_TRUE(l.bar.x >= 0 && l.bar.y >= 0 && l.bar.x + l.bar.w <= w &&
                    l.bar.y + l.bar.h <= h)
            << at << ": " << describe(l);
        // The picture gives up room only when no margin holds the bar.
        const auto alone = platform::place(w, h, whole);
        const bool margin =
            (w - alone.w >= kColumn.w && h >= kColumn.h) || (h - alone.h >= kRow.h && w >= kRow.w);
        if (margin) {
          ASSERT_EQ(p.w, alone.w) << at << ": " << describe(l);
        }
        // Wherever the row fits across, the controls have a place.
        if (w >= kRow.w) {
          ASSERT_GT(l.bar.w, 0) << at;
        }
      }
}

}  // namespace
