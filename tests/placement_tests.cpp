// The placement policy: the picture's rectangle and scale for the spaces schools' screens give
// (window, full screen, page), and the mapping between device pixels and screen pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/present/placement.h"

namespace {

using platform::place;
using platform::Placement;

struct Case {
  int space_w, space_h;
  bool whole_scale;
  Placement want;  // x, y, w, h, whole
};

std::string describe(const Placement& p) {
  return std::to_string(p.w) + "x" + std::to_string(p.h) + " at (" + std::to_string(p.x) + ", " +
         std::to_string(p.y) + "), whole " + std::to_string(p.whole);
}

TEST(placement, fills_the_space_keeping_four_by_three_or_takes_the_whole_number_asked_for) {
  const Case cases[] = {
      {640, 480, false, {0, 0, 640, 480, 1}},
      {1280, 960, false, {0, 0, 1280, 960, 2}},
      {1280, 1024, false, {0, 32, 1280, 960, 2}},  // a whole number fills the width exactly
      {1024, 768, false, {0, 0, 1024, 768, 0}},    // projector: 1.6, not 1 in a sea of black
      {1024, 768, true, {192, 144, 640, 480, 1}},
      {1366, 768, false, {171, 0, 1024, 768, 0}},  // laptop: the height limits
      {1366, 768, true, {363, 144, 640, 480, 1}},
      {1920, 1080, false, {240, 0, 1440, 1080, 0}},
      {1920, 1080, true, {320, 60, 1280, 960, 2}},
      {1920, 1200, false, {160, 0, 1600, 1200, 0}},
      {1920, 970, false, {313, 0, 1293, 970, 0}},
      {1921, 1441, false, {0, 0, 1920, 1440, 3}},  // one pixel short: the whole number stays
      {1282, 961, false, {1, 0, 1280, 960, 2}},    // short in the height, the limiting one
      {1283, 963, false, {0, 0, 1283, 962, 0}},    // three short: the fraction fills it
      {641, 2000, false, {0, 760, 640, 480, 1}},
      {750, 1334, false, {0, 386, 750, 562, 0}},  // a phone upright, at 2 device pixels
      // Below 640x480 the fraction that fits, whole number asked or not.
      {500, 400, false, {0, 12, 500, 375, 0}},
      {500, 400, true, {0, 12, 500, 375, 0}},
      {400, 480, false, {0, 90, 400, 300, 0}},
      {2, 1, false, {0, 0, 1, 1, 0}},
      // No room at all.
      {1, 2, false, {}},
      {0, 0, false, {}},
      {0, 480, true, {}},
      {-640, 480, false, {}},
  };
  for (const Case& c : cases) {
    const Placement got = place(c.space_w, c.space_h, c.whole_scale);
    EXPECT_EQ(describe(got), describe(c.want))
        << "space " << c.space_w << "x" << c.space_h << (c.whole_scale ? ", whole scale" : "");
  }
}

TEST(placement, the_picture_stays_inside_its_space_and_covers_the_limiting_dimension) {
  for (int w = 1; w <= 2600; w += 37)
    for (int h = 1; h <= 2000; h += 29)
      for (bool whole : {false, true}) {
        const Placement p = place(w, h, whole);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (whole ? " whole" : ""));
        if (p.empty()) {
          EXPECT_TRUE(w * 3 < 4 || h * 4 < 3);
          continue;
        }
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.w, w);
        EXPECT_LE(p.y + p.h, h);
        // Centred: the margins on either side differ by at most one device pixel.
        EXPECT_LE((w - p.w) - 2 * p.x, 1);
        EXPECT_LE((h - p.h) - 2 * p.y, 1);
        // 4:3 to within the one device pixel lost by truncation.
        EXPECT_LE(std::abs(p.w * 3 - p.h * 4), 4);
        if (p.whole) {
          EXPECT_EQ(p.w, 640 * p.whole);
          EXPECT_EQ(p.h, 480 * p.whole);
        }
        if (!whole || w < 640 || h < 480) {
          EXPECT_TRUE(w - p.w <= 2 || h - p.h <= 2) << "got " << describe(p);
        }
      }
}

TEST(placement, maps_device_pixels_to_the_screen_pixel_they_show) {
  struct Probe {
    int space_w, space_h, device_x, device_y;
    bool inside;
    int screen_x, screen_y;
  };
  const Probe probes[] = {
      {1280, 1024, 0, 32, true, 0, 0},  // whole scale 2
      {1280, 1024, 1, 33, true, 0, 0},
      {1280, 1024, 2, 33, true, 1, 0},
      {1280, 1024, 1279, 991, true, 639, 479},
      {1280, 1024, 0, 31, false, 0, 0},   // the margin above
      {1280, 1024, 0, 992, false, 0, 0},  // and below
      {1366, 768, 170, 0, false, 0, 0},   // left of the picture
      {1366, 768, 171, 0, true, 0, 0},
      {1366, 768, 1194, 767, true, 639, 479},
      {1366, 768, 1195, 767, false, 0, 0},
      {1366, 768, 172, 1, true, 0, 0},  // 1.6: the second device pixel is still pixel 0
      {1366, 768, 173, 2, true, 1, 1},
      {1366, 768, -1, 0, false, 0, 0},
      {500, 400, 499, 386, true, 639, 479},  // below scale 1 the last device pixel shows the last
      {500, 400, 0, 11, false, 0, 0},
  };
  for (const Probe& p : probes) {
    const auto got =
        platform::screen_at(place(p.space_w, p.space_h, false), p.device_x, p.device_y);
    SCOPED_TRACE("space " + std::to_string(p.space_w) + "x" + std::to_string(p.space_h) +
                 ", device (" + std::to_string(p.device_x) + ", " + std::to_string(p.device_y) +
                 ")");
    ASSERT_EQ(got.has_value(), p.inside);
    if (got) {
      EXPECT_EQ(got->x, p.screen_x);
      EXPECT_EQ(got->y, p.screen_y);
    }
  }
  EXPECT_FALSE(platform::screen_at(Placement{}, 0, 0));
}

TEST(placement, each_screen_pixel_has_a_device_pixel_of_its_own_at_any_scale_of_one_or_more) {
  for (const auto& [w, h] : {std::pair{640, 480},
                             {1024, 768},
                             {1366, 768},
                             {1920, 1080},
                             {1293, 970},
                             {1537, 1100},
                             {2560, 1600},
                             {3000, 1000}}) {
    const Placement p = place(w, h, false);
    SCOPED_TRACE(describe(p));
    int previous = -1;
    for (int x = 0; x < 640; ++x) {
      const platform::Point d = platform::device_at(p, x, 0);
      ASSERT_GT(d.x, previous) << "screen column " << x;
      previous = d.x;
      const auto back = platform::screen_at(p, d.x, d.y);
      ASSERT_TRUE(back);
      ASSERT_EQ(back->x, x);
    }
    previous = -1;
    for (int y = 0; y < 480; ++y) {
      const platform::Point d = platform::device_at(p, 0, y);
      ASSERT_GT(d.y, previous) << "screen row " << y;
      previous = d.y;
      const auto back = platform::screen_at(p, d.x, d.y);
      ASSERT_TRUE(back);
      ASSERT_EQ(back->y, y);
    }
  }
}

}  // namespace
