// The desktop window's full screen as a small state machine: windowed, full screen asked of the
// window manager, or full screen with no window manager to ask (the window itself made the
// screen's size). It remembers what leaving full screen gives back: a maximised window is
// maximised again, a bare full screen returns to the window as it was.
#pragma once
#include <optional>

#include "platform/present/placement.h"  // Required for: Rect

namespace platform {

// The window as it stands when full screen is toggled.
struct WindowNow {
  Rect window;                 // its client area, screen coordinates
  bool full = false;           // in the window manager's full screen
  bool maximised = false;      // maximised by the window manager
  bool managed = true;         // a window manager runs to ask for full screen
  std::optional<Rect> screen;  // the bounds of the screen the window is on, when known
};

// What the window system is asked for.
struct FullScreenStep {
  enum class Do {
    kNothing,  // the screen's bounds are not known: the toggle does nothing
    kCover,    // no window manager: put the window at `to`, the whole screen
    kUncover,  // back from covering: the window at `to`, made whole on the screen as it is now
    kEnter,    // ask the window manager for full screen
    kLeave,    // leave it; then maximise again, or make the window whole on its screen
  } what = Do::kNothing;
  Rect to;
  bool maximise = false;  // for kLeave
};

class FullScreenMemory {
 public:
  FullScreenStep toggle(const WindowNow& now);

 private:
  // With no window manager to ask, a kiosk or a bare X session in a classroom, the window itself
  // covers the screen: nothing else manages it, so it stays on top and keeps the keyboard.
  bool covering_ = false;
  Rect windowed_;  // the window before it covered the screen
  bool maximised_before_ = false;
};

}  // namespace platform
