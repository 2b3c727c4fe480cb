// Where the picture goes in the space a display has for it, and how big: one policy for the
// desktop window and the web page, with the mapping of a device pixel back to a screen pixel.
#pragma once
#include <optional>

namespace platform {

// A rectangle of pixels: of the screen (framebuffer) or of a display's space (device pixels).
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture's rectangle in a space measured in device pixels, origin at the space's top-left
// corner. Empty (all zero) when the space has no room for even one row.
struct Placement {
  int x = 0, y = 0;  // top-left corner, on whole device pixels
  int w = 0, h = 0;  // size in device pixels
  int whole = 0;     // device pixels per screen pixel when that is a whole number, else 0

  bool empty() const { return w == 0 || h == 0; }
  double scale() const { return w / 640.0; }
  bool operator==(const Placement&) const = default;
};

// The largest 4:3 rectangle that fits the space, centred; a whole number of device pixels per
// pixel where that fills it, else the real factor. With `whole_scale` the largest whole number
// that fits, so every screen pixel is a square of device pixels.
Placement place(int space_w, int space_h, bool whole_scale);

struct Point {
  int x = 0, y = 0;
};

// The screen pixel whose area holds the centre of the device pixel (device_x, device_y) of the
// space, or none when that lies in the margin around the picture.
std::optional<Point> screen_at(const Placement& where, int device_x, int device_y);

// The device pixel of the space holding the centre of the screen pixel (screen_x, screen_y): the
// one that shows it in its exact colour at any scale of 1 or more.
Point device_at(const Placement& where, int screen_x, int screen_y);

}  // namespace platform
