// The framebuffer in device pixels: exact colours at every screen pixel's centre, strokes of one
// width equally wide at a fraction, partial conversions equal to the whole one, and nothing
// written outside the rectangle reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/library/graphics.h"
#include "platform/present/placement.h"
#include "platform/present/scaler.h"

namespace {

using platform::Placement;
using platform::Rect;
using platform::Scaler;

constexpr int W = platform::kWidth, H = platform::kHeight;

// Spaces whose placements cover whole scales, fractions above and below 2, and below 1.
const std::pair<int, int> kSpaces[] = {
    {640, 480},  {959, 720}, {1200, 900},  {1280, 960},  {1024, 768}, {1366, 768}, {1920, 1080},
    {1293, 970}, {800, 600}, {1600, 1200}, {2560, 1600}, {500, 400},  {321, 250}};

std::vector<uint32_t> palette() {
  std::vector<uint32_t> p(16);
  for (int i = 0; i < 16; ++i) p[i] = 0xFF000000u | platform::palette_rgb(i);
  return p;
}

std::vector<uint8_t> random_screen(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> fb(W * H);
  for (auto& v : fb) v = static_cast<uint8_t>(random() % 16);
  return fb;
}

struct Space {
  Space(int w, int h) : w(w), h(h), pixels(static_cast<size_t>(w) * h, 0x12345678u) {
    scaler.place(platform::place(w, h, false));
  }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
  Rect convert(const std::vector<uint8_t>& fb, Rect area) {
    return scaler.convert(fb.data(), area, palette().data(), pixels.data(), w);
  }
  int w, h;
  std::vector<uint32_t> pixels;
  Scaler scaler;
};

std::string name(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

TEST(scaler, every_screen_pixel_centre_shows_its_exact_colour_from_scale_one_up) {
  const auto fb = random_screen(7);
  const auto colours = palette();
  for (const auto& [w, h] : kSpaces) {
    Space s(w, h);
    const Placement& p = s.scaler.placement();
    if (p.w < W) continue;
    SCOPED_TRACE(name(w, h));
    s.convert(fb, Rect{0, 0, W, H});
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const platform::Point d = platform::device_at(p, x, y);
        ASSERT_EQ(s.at(d.x, d.y), colours[fb[y * W + x]])
            << "screen pixel (" << x << ", " << y << ") at device (" << d.x << ", " << d.y << ")";
      }
  }
}

TEST(scaler, a_whole_scale_is_plain_nearest_neighbour_and_one_colour_stays_that_colour) {
  const auto fb = random_screen(8);
  const auto colours = palette();
  for (const auto& [w, h] : {std::pair{640, 480}, {1280, 1024}, {1920, 1440}, {1921, 1441}}) {
    Space s(w, h);
    ASSERT_NE(s.scaler.placement().whole, 0) << name(w, h);
    s.convert(fb, Rect{0, 0, W, H});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto screen = platform::screen_at(s.scaler.placement(), x, y);
        if (!screen) continue;
        ASSERT_EQ(s.at(x, y), colours[fb[screen->y * W + screen->x]]) << name(w, h);
      }
  }
  // A space too small to show anything gets nothing written.
  for (const auto& [w, h] : {std::pair{9, 7}, {2, 1}, {12, 6}}) {
    Space s(w, h);
    const Rect r = s.convert(fb, Rect{0, 0, W, H});
    EXPECT_EQ(r.w * r.h, 0) << name(w, h);
    for (uint32_t v : s.pixels) ASSERT_EQ(v, 0x12345678u) << name(w, h);
  }
  // The blend weights add up exactly: a screen of one colour has no other at any scale.
  const std::vector<uint8_t> grey(W * H, 7);
  for (const auto& [w, h] : kSpaces) {
    Space s(w, h);
    const Rect r = s.convert(grey, Rect{0, 0, W, H});
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ASSERT_EQ(s.at(x, y), colours[7]) << name(w, h);
  }
}

// The ink of a one-pixel white line on black, in device pixels: the sum of the brightness of the
// device pixels across it.
double ink(Space& s, int column) {
  std::vector<uint8_t> fb(W * H, 0);
  fb[100 * W + column] = 15;
  const Rect r = s.convert(fb, Rect{column, 100, 1, 1});
  const int row = platform::device_at(s.scaler.placement(), column, 100).y;
  double sum = 0;
  for (int x = r.x; x < r.x + r.w; ++x) sum += (s.at(x, row) & 255) / 255.0;
  // Clean up for the next line: the seam pixels it blended go back to black.
  std::vector<uint8_t> black(W * H, 0);
  s.convert(black, Rect{column, 100, 1, 1});
  return sum;
}

TEST(scaler, one_pixel_strokes_are_equally_wide_at_a_fraction) {
  // Nearest-neighbour at any fraction makes some lines a device pixel wider than others. Here,
  // between scales 1 and 2, where each line keeps one device pixel of its own colour, the widths
  // differ by at most three quarters of one (the worst case, at 1.5; a tenth of that at 1.9);
  // from scale 2 up only by rounding; below scale 1 no line is lost.
  for (const auto& [w, h] : kSpaces) {
    Space s(w, h);
    const double scale = s.scaler.placement().scale();
    SCOPED_TRACE(name(w, h) + " at " + std::to_string(scale));
    double least = 1e9, most = 0;
    for (int column = 0; column < W; ++column) {
      const double got = ink(s, column);
      least = std::min(least, got), most = std::max(most, got);
    }
    if (scale >= 2) {
      EXPECT_LE(most - least, 0.01);
      EXPECT_NEAR(most, scale, 0.01);
    } else if (scale >= 1) {
      EXPECT_LE(most - least, 0.76);
      EXPECT_GE(least, 1.0);
    } else {
      // The row sampled holds the line's share of the rows it averages too.
      EXPECT_GE(least, scale * scale - 0.01);
    }
  }
}

TEST(scaler, tiles_converted_one_by_one_write_what_the_whole_screen_does_and_nothing_else) {
  const auto fb = random_screen(9);
  for (const auto& [w, h] : kSpaces) {
    SCOPED_TRACE(name(w, h));
    Space whole(w, h), tiles(w, h);
    whole.convert(fb, Rect{0, 0, W, H});
    for (int ty = 0; ty < H; ty += 16)
      for (int tx = 0; tx < W; tx += 16) tiles.convert(fb, Rect{tx, ty, 16, 16});
    ASSERT_EQ(tiles.pixels, whole.pixels);
    // Only the reported rectangle changes: tiles at the corners, the centre and off the seams.
    for (const Rect& area : {Rect{0, 0, 16, 16}, Rect{624, 464, 16, 16}, Rect{320, 240, 16, 16},
                             Rect{301, 17, 3, 5}, Rect{0, 479, 640, 1}, Rect{639, 0, 1, 480}}) {
      Space s(w, h);
      const Rect r = s.convert(fb, area);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) continue;
          ASSERT_EQ(s.at(x, y), 0x12345678u) << "the screen area at (" << area.x << ", " << area.y
                                             << ") wrote device (" << x << ", " << y << ")";
        }
    }
  }
}

TEST(scaler, a_changed_pixel_reaches_every_device_pixel_that_shows_it) {
  // A seam pixel blends two screen pixels: changing either must repaint it.
  auto fb = random_screen(10);
  for (const auto& [w, h] : kSpaces) {
    SCOPED_TRACE(name(w, h));
    Space s(w, h), fresh(w, h);
    s.convert(fb, Rect{0, 0, W, H});
    std::mt19937 random(w * 31 + h);
    for (int i = 0; i < 200; ++i) {
      const int x = static_cast<int>(random() % W), y = static_cast<int>(random() % H);
      fb[y * W + x] = static_cast<uint8_t>((fb[y * W + x] + 1 + random() % 15) % 16);
      s.convert(fb, Rect{x, y, 1, 1});
    }
    fresh.convert(fb, Rect{0, 0, W, H});
    ASSERT_EQ(s.pixels, fresh.pixels);
  }
}

}  // namespace
