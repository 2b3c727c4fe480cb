// The placement of the picture in a display's space (platform/present/placement.h).
#include "platform/present/placement.h"

#include <algorithm>

#include "platform/library/graphics.h"

namespace platform {

namespace {

// A whole-number scale that falls short of filling the space by at most this many device pixels
// in its limiting dimension is taken instead of the fraction: a margin of a pixel or two is not
// seen, while a fraction this close to a whole number would blend every seam for nothing.
constexpr int kWholeSlack = 2;

}  // namespace

Placement place(int space_w, int space_h, bool whole_scale) {
  Placement p;
  if (space_w <= 0 || space_h <= 0) return p;
  // The largest 4:3 rectangle: the limiting dimension is filled, the other follows, truncated.
  const bool by_width =
      static_cast<long long>(space_w) * kHeight <= static_cast<long long>(space_h) * kWidth;
  if (by_width) {
    p.w = space_w;
    p.h = static_cast<int>(static_cast<long long>(space_w) * kHeight / kWidth);
  } else {
    p.h = space_h;
    p.w = static_cast<int>(static_cast<long long>(space_h) * kWidth / kHeight);
  }
  const int k = std::min(space_w / kWidth, space_h / kHeight);  // the largest whole number
  const int slack = by_width ? space_w - kWidth * k : space_h - kHeight * k;
  if (k >= 1 && (whole_scale || slack <= kWholeSlack)) {
    p.w = kWidth * k, p.h = kHeight * k, p.whole = k;
  }
  // Below 640x480 not even a scale of 1 fits, with or without whole_scale: the picture takes the
  // fraction that fits rather than losing its edges (the menu and the status line) to the
  // space's borders.
  if (p.w <= 0 || p.h <= 0) return Placement{};
  p.x = (space_w - p.w) / 2;
  p.y = (space_h - p.h) / 2;
  return p;
}

std::optional<Point> screen_at(const Placement& where, int device_x, int device_y) {
  const int dx = device_x - where.x, dy = device_y - where.y;
  if (where.empty() || dx < 0 || dy < 0 || dx >= where.w || dy >= where.h) return std::nullopt;
  // floor((d + 1/2) * 640 / w), in integers; d < w keeps it below 640.
  return Point{static_cast<int>((2LL * dx + 1) * kWidth / (2LL * where.w)),
               static_cast<int>((2LL * dy + 1) * kHeight / (2LL * where.h))};
}

Point device_at(const Placement& where, int screen_x, int screen_y) {
  // floor((s + 1/2) * w / 640), in integers.
  return Point{where.x + static_cast<int>((2LL * screen_x + 1) * where.w / (2LL * kWidth)),
               where.y + static_cast<int>((2LL * screen_y + 1) * where.h / (2LL * kHeight))};
}

}  // namespace platform
