// The desktop window's full screen and what leaving it gives back (platform/host/full_screen.h).
#include "platform/host/full_screen.h"

namespace platform {

FullScreenStep FullScreenMemory::toggle(const WindowNow& now) {
  using Do = FullScreenStep::Do;
  if (covering_) {
    covering_ = false;
    return FullScreenStep{Do::kUncover, windowed_, false};
  }
  if (now.full) return FullScreenStep{Do::kLeave, now.window, maximised_before_};
  if (!now.managed) {
    // A window manager's full screen asked of no window manager would draw a screen-sized
    // picture in the unchanged window, cropped.
    if (!now.screen) return FullScreenStep{};
    windowed_ = now.window;
    covering_ = true;
    return FullScreenStep{Do::kCover, *now.screen, false};
  }
  maximised_before_ = now.maximised;
  return FullScreenStep{Do::kEnter, now.window, false};
}

}  // namespace platform
