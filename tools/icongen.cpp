// Build tool: draws the program's icon with its own graphics library, a small plot screen with a
// parabola and a circle, and writes it as PNG files at the usual icon sizes.
// Usage: icongen OUTPUT-FOLDER SIZE...   (writes OUTPUT-FOLDER/curvana-SIZE.png)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "platform/display_script.h"
#include "platform/graphics.h"
#include "platform/picture.h"

namespace {

// A line `thick` pixels wide, as parallel one-pixel lines.
void thick_line(int x1, int y1, int x2, int y2, int thick) {
  for (int d = 0; d < thick; ++d) {
    if (std::abs(x2 - x1) >= std::abs(y2 - y1))
      line(static_cast<int16_t>(x1), static_cast<int16_t>(y1 + d), static_cast<int16_t>(x2),
           static_cast<int16_t>(y2 + d));
    else
      line(static_cast<int16_t>(x1 + d), static_cast<int16_t>(y1), static_cast<int16_t>(x2 + d),
           static_cast<int16_t>(y2));
  }
}

// The icon in the top-left `size` x `size` pixels of the screen: the plot screen's black field in
// a raised light grey frame, white axes, a green parabola and a red circle, strokes thickening
// with the size so that the small icons still read.
void draw_icon(int size) {
  setfillstyle(1, 0);
  bar(0, 0, 639, 479);
  const int t = std::max(1, size / 24);  // stroke
  const int edge = std::max(1, size / 16);
  setfillstyle(1, 7);
  bar(0, 0, static_cast<int16_t>(size - 1), static_cast<int16_t>(size - 1));
  setfillstyle(1, 15);
  bar(0, 0, static_cast<int16_t>(size - 1), static_cast<int16_t>(t - 1));
  bar(0, 0, static_cast<int16_t>(t - 1), static_cast<int16_t>(size - 1));
  setfillstyle(1, 8);
  bar(0, static_cast<int16_t>(size - t), static_cast<int16_t>(size - 1),
      static_cast<int16_t>(size - 1));
  bar(static_cast<int16_t>(size - t), 0, static_cast<int16_t>(size - 1),
      static_cast<int16_t>(size - 1));
  const int lo = edge, hi = size - 1 - edge;
  setfillstyle(1, 0);
  bar(static_cast<int16_t>(lo), static_cast<int16_t>(lo), static_cast<int16_t>(hi),
      static_cast<int16_t>(hi));
  const int centre = size / 2;
  setcolor(15);
  thick_line(lo, centre, hi, centre, t);  // x axis
  thick_line(centre, lo, centre, hi, t);  // y axis
  // Plot units: the field spans -4 to 4.
  const double unit = (hi - lo) / 8.0;
  auto column = [&](double x) { return static_cast<int>(centre + x * unit); };
  auto row = [&](double y) { return static_cast<int>(centre - y * unit); };
  setcolor(12);  // the circle of radius 2 round (1.2, 1.2)
  const int steps = 8 * size;
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * M_PI * i / steps, b = 2 * M_PI * (i + 1) / steps;
    thick_line(column(1.2 + 2 * std::cos(a)), row(1.2 + 2 * std::sin(a)),
               column(1.2 + 2 * std::cos(b)), row(1.2 + 2 * std::sin(b)), t);
  }
  setcolor(10);  // the parabola y = x² - 3
  for (int i = 0; i < steps; ++i) {
    const double a = -4 + 8.0 * i / steps, b = -4 + 8.0 * (i + 1) / steps;
    const int y1 = row(a * a - 3), y2 = row(b * b - 3);
    if (y1 < lo && y2 < lo) continue;
    thick_line(column(a), std::max(y1, lo), column(b), std::max(y2, lo), t);
  }
  // Whatever ran over the field's edge is cut back to it.
  setfillstyle(1, 7);
  bar(static_cast<int16_t>(t), static_cast<int16_t>(t), static_cast<int16_t>(size - 1 - t),
      static_cast<int16_t>(lo - 1));
  bar(static_cast<int16_t>(t), static_cast<int16_t>(hi + 1), static_cast<int16_t>(size - 1 - t),
      static_cast<int16_t>(size - 1 - t));
  bar(static_cast<int16_t>(t), static_cast<int16_t>(t), static_cast<int16_t>(lo - 1),
      static_cast<int16_t>(size - 1 - t));
  bar(static_cast<int16_t>(hi + 1), static_cast<int16_t>(t), static_cast<int16_t>(size - 1 - t),
      static_cast<int16_t>(size - 1 - t));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icongen OUTPUT-FOLDER SIZE...\n");
    return 2;
  }
  platform::ScriptedDisplay screen;  // the framebuffer without a window
  platform::set_display(&screen);
  int16_t driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > platform::kHeight) {
      std::fprintf(stderr, "icongen: size %s is not between 16 and %d\n", argv[i],
                   platform::kHeight);
      return 2;
    }
    draw_icon(size);
    const std::string path = std::string(argv[1]) + "/curvana-" + argv[i] + ".png";
    std::string error;
    if (!platform::write_indexed_png(path, platform::framebuffer(), size, size, platform::kWidth, 1,
                                     error)) {
      std::fprintf(stderr, "icongen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
