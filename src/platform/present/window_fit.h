// Where the desktop window goes on its screen: the first window, its size once the window manager
// has framed it, after full screen on a screen that may have changed meanwhile (a projector
// mirrored makes it smaller), and which X screen DISPLAY names.
#pragma once
#include "platform/present/placement.h"

namespace platform {

// The window's frame, as the window manager draws it (all zero without one).
struct Frame {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The window (its client area, in screen coordinates) as it comes back from full screen, on a
// screen whose usable part is now `usable`: as it was when it fits there with its frame; else
// the largest whole-number scale that fits (the first window's rule), or the space itself when
// not even 640x480 does; then moved, never resized again, so that all of it and its frame are
// on the screen.
Rect refit_window(const Rect& window, const Rect& usable, const Frame& frame);

// The first window's client size on a screen whose usable part is `usable`, before any frame is
// known: the largest whole-number scale that fits, so it opens sharp and whole; never below
// 640x480, the minimum size below which text loses rows of its glyphs.
struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};
inline constexpr Size kMinimumWindow{640, 480};
Size first_window(const Rect& usable);

// The first window once the window manager has framed it (the frame is known only some time
// after the window is mapped): when the window at `size` with its frame would not fit the
// usable screen, the window made smaller by refit_window; and, on a screen with no room even for
// 640x480 and its frame, the smaller minimum the window then keeps. Nothing to do when it fits.
struct FramedFirst {
  bool resize = false;
  Rect window;  // client area, screen coordinates
  Size minimum = kMinimumWindow;
};
FramedFirst frame_first_window(Size size, const Rect& usable, const Frame& frame);

// The X screen a DISPLAY value names: ":0.1" and "host:0.1" give 1, ":0" and anything that
// does not parse give 0.
int x_screen_of(const char* display);

}  // namespace platform
