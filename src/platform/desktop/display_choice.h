// Which of the windowing library's video drivers the desktop window tries, and what the start-up
// failure says when none of them opens: decided from the environment, without a window.
#pragma once
#include <string>
#include <vector>

namespace platform {

// The variables that say where the display is; an unset variable is empty.
struct DisplayEnvironment {
  std::string display;          // DISPLAY (X11)
  std::string wayland_display;  // WAYLAND_DISPLAY
  std::string xdg_runtime_dir;  // XDG_RUNTIME_DIR, where Wayland's sockets live
  std::string video_driver;     // SDL_VIDEODRIVER, the user's own choice of driver
};
DisplayEnvironment display_environment();

// The drivers to try, comma-separated in the library's order, from the ones it was built with
// (`built_in`, in its order); empty means the library's own choice. The user's SDL_VIDEODRIVER
// is kept as given. Otherwise the drivers that show nothing (offscreen, dummy, evdev) are left
// out, since a window nobody can see is no window, and so is Wayland when it cannot connect at
// all (no XDG_RUNTIME_DIR and no absolute socket path): its probe would only print a line about
// XDG_RUNTIME_DIR on the terminal.
std::string drivers_to_try(const std::vector<std::string>& built_in, const DisplayEnvironment& env);

// The reason shown in the start-up failure when no driver opened: what failed and which display
// was tried, e.g. "no display found: DISPLAY is not set" or "cannot open display :7".
std::string no_display_reason(const DisplayEnvironment& env);

}  // namespace platform
