// The program's icon (platform/present/icon.h).
#include "platform/present/icon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr uint8_t kBlack = 0, kGrey = 7, kDarkGrey = 8, kGreen = 10, kRed = 12, kWhite = 15;

struct Point {
  double x, y;
};

// Distance from p to the segment a-b.
double distance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

int icon_stroke(int size) {
  return std::max(1, (size + 12) / 24);
}

std::vector<uint8_t> icon_pixels(int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size, kGrey);
  auto at = [&](int x, int y) -> uint8_t& { return px[static_cast<size_t>(y) * size + x]; };
  const int t = icon_stroke(size);
  // The raised frame: light on the top and left, dark on the bottom and right, meeting on the
  // diagonals of the top-right and bottom-left corners so that no corner has a stray pixel.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool ring = x < t || y < t || x >= size - t || y >= size - t;
      if (!ring) continue;
      const bool light = (y < t && x < size - 1 - y) || (x < t && y < size - 1 - x);
      at(x, y) = light ? kWhite : kDarkGrey;
    }
  // The field, a grey band inside the frame; its axes through the middle, `t` pixels wide.
  const int lo = t + std::max(1, size / 16), hi = size - 1 - lo;
  for (int y = lo; y <= hi; ++y)
    for (int x = lo; x <= hi; ++x) at(x, y) = kBlack;
  const int axis = (lo + hi + 1 - t) / 2;  // the first row (and column) of each axis
  for (int d = 0; d < t; ++d)
    for (int k = lo; k <= hi; ++k) {
      at(k, axis + d) = kWhite;
      at(axis + d, k) = kWhite;
    }
  // The curves in plot units (-4 to 4 across the field), as polylines; a pixel is drawn when its
  // centre lies within half a stroke of the curve (a little more for the thinnest stroke, so
  // that a one-pixel curve stays connected), and only inside the field.
  const double centre = (lo + hi + 1) / 2.0, unit = (hi + 1 - lo) / 8.0;
  auto to_pixels = [&](double x, double y) { return Point{centre + x * unit, centre - y * unit}; };
  std::vector<Point> circle, parabola;
  const int steps = 400;
  for (int i = 0; i <= steps; ++i) {
    const double a = 2 * std::numbers::pi * i / steps;
    circle.push_back(to_pixels(1.2 + 2 * std::cos(a), 1.2 + 2 * std::sin(a)));
    const double x = -4 + 8.0 * i / steps;
    parabola.push_back(to_pixels(x, x * x - 3));
  }
  const double reach = t == 1 ? 0.56 : t / 2.0 - 0.02;
  auto stroke = [&](const std::vector<Point>& curve, uint8_t colour) {
    for (size_t i = 1; i < curve.size(); ++i) {
      const Point a = curve[i - 1], b = curve[i];
      const int x0 = std::max(lo, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
      const int x1 = std::min(hi, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
      const int y0 = std::max(lo, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
      const int y1 = std::min(hi, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (distance(Point{x + 0.5, y + 0.5}, a, b) <= reach) at(x, y) = colour;
    }
  };
  stroke(circle, kRed);
  stroke(parabola, kGreen);
  return px;
}

}  // namespace platform
