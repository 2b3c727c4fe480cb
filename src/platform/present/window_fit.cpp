// Where the desktop window goes on its screen (platform/present/window_fit.h).
#include "platform/present/window_fit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/library/graphics.h"

namespace platform {

Rect refit_window(const Rect& window, const Rect& usable, const Frame& frame) {
  const int room_w = std::max(1, usable.w - frame.left - frame.right);
  const int room_h = std::max(1, usable.h - frame.top - frame.bottom);
  Rect r = window;
  if (r.w > room_w || r.h > room_h) {
    const Placement fits = place(room_w, room_h, true);
    if (fits.w >= kWidth && fits.h >= kHeight) {
      r.w = fits.w, r.h = fits.h;
    } else {
      const Placement tight = place(room_w, room_h, false);
      r.w = std::max(1, tight.w), r.h = std::max(1, tight.h);
    }
    // Made smaller: centred in the room, as the first window is.
    r.x = usable.x + frame.left + (room_w - r.w) / 2;
    r.y = usable.y + frame.top + (room_h - r.h) / 2;
    return r;
  }
  // The same size: moved only as far as it takes to bring it, frame and all, onto the screen.
  r.x = std::clamp(r.x, usable.x + frame.left, usable.x + usable.w - frame.right - r.w);
  r.y = std::clamp(r.y, usable.y + frame.top, usable.y + usable.h - frame.bottom - r.h);
  return r;
}

static_assert(kMinimumWindow.w == kWidth && kMinimumWindow.h == kHeight, "the screen at scale 1");

Size first_window(const Rect& usable) {
  const Placement first = place(usable.w, usable.h, true);
  return Size{std::max(first.w, kMinimumWindow.w), std::max(first.h, kMinimumWindow.h)};
}

FramedFirst frame_first_window(Size size, const Rect& usable, const Frame& frame) {
  FramedFirst out;
  const int room_w = usable.w - frame.left - frame.right;
  const int room_h = usable.h - frame.top - frame.bottom;
  if (size.w <= room_w && size.h <= room_h) return out;
  out.resize = true;
  // The same rule as back from full screen; a usable screen smaller than the frame alone has a
  // room of one pixel there, where the window is put at the room's corner.
  out.window = refit_window(Rect{usable.x, usable.y, size.w, size.h}, usable, frame);
  // Below 640x480 the text shows at the fraction that fits.
  if (out.window.w < kMinimumWindow.w || out.window.h < kMinimumWindow.h)
    out.minimum = Size{out.window.w, out.window.h};
  return out;
}

int x_screen_of(const char* display) {
  if (!display) return 0;
  const char* colon = std::strrchr(display, ':');
  if (!colon) return 0;
  const char* dot = std::strchr(colon, '.');
  if (!dot || dot[1] < '0' || dot[1] > '9') return 0;
  char* end = nullptr;
  const long screen = std::strtol(dot + 1, &end, 10);
  return *end == '\0' && screen < 256 ? static_cast<int>(screen) : 0;
}

}  // namespace platform
