// The program's icon at every size it is installed and shown at: a clean raised frame, whole
// axes of the stroke's width, and the curves only inside the field.
#include "platform/present/icon.h"

#include <gtest/gtest.h>

namespace {

TEST(icon, frame_axes_and_curves_are_clean_at_every_size) {
  for (int size : platform::kIconSizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    const std::vector<uint8_t> px = platform::icon_pixels(size);
    ASSERT_EQ(px.size(), static_cast<size_t>(size * size));
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * size + x]; };
    const int t = platform::icon_stroke(size);
    // The frame: white above the diagonal from the top-right to the bottom-left corner, dark
    // grey below it; the four corners as that says, none of them a stray colour.
    EXPECT_EQ(at(0, 0), 15);
    EXPECT_EQ(at(size - 1, size - 1), 8);
    EXPECT_EQ(at(size - 1, 0), 8);
    EXPECT_EQ(at(0, size - 1), 8);
    for (int k = 0; k < size; ++k)
      for (int d = 0; d < t; ++d) {
        const int edges[4][2] = {{k, d}, {d, k}, {k, size - 1 - d}, {size - 1 - d, k}};
        for (const auto& e : edges) {
          const uint8_t c = at(e[0], e[1]);
          EXPECT_TRUE(c == 15 || c == 8) << "frame pixel " << e[0] << "," << e[1] << ": " << int(c);
        }
      }
    // Inside the frame, up to the field: the grey band only, no curve ran over the field's edge.
    const int lo = t + std::max(1, size / 16), hi = size - 1 - lo;
    for (int y = t; y < size - t; ++y)
      for (int x = t; x < size - t; ++x)
        if (x < lo || x > hi || y < lo || y > hi) {
          EXPECT_EQ(at(x, y), 7) << x << "," << y;
        }
    // Each axis, at the field's edge where no curve crosses it, is exactly `t` pixels wide.
    int horizontal = 0, vertical = 0;
    for (int y = lo; y <= hi; ++y) horizontal += at(lo, y) == 15;
    for (int x = lo; x <= hi; ++x) vertical += at(x, hi) == 15;
    EXPECT_EQ(horizontal, t);
    EXPECT_EQ(vertical, t);
    // Both curves are there.
    int red = 0, green = 0;
    for (uint8_t c : px) red += c == 12, green += c == 10;
    EXPECT_GT(red, size / 2);
    EXPECT_GT(green, size / 2);
  }
}

TEST(icon, strokes_thicken_in_whole_pixels_with_the_size) {
  const int expected[][2] = {{16, 1}, {22, 1}, {24, 1},  {32, 1},
                             {48, 2}, {64, 3}, {128, 5}, {256, 11}};
  for (const auto& [size, stroke] : expected)
    EXPECT_EQ(platform::icon_stroke(size), stroke) << size;
}

}  // namespace
