// What the desktop window asks of the X server itself, where SDL has no call for it: whether a
// window manager runs, the window's icons at several sizes, and the end of the start-up
// notification. On another window system (Wayland) each is a no-op with a neutral answer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform::x11 {

// Whether a window manager runs on the window's screen (it announces itself through
// _NET_SUPPORTING_WM_CHECK, or holds the WM_Sn selection). True when not on X11.
bool has_window_manager(SDL_Window* window);

// One icon: `size` x `size` pixels 0xAARRGGBB, row by row.
struct Icon {
  int size = 0;
  std::vector<uint32_t> argb;
};
// Sets _NET_WM_ICON to every icon, so that docks and task bars pick the size they draw at.
// False when not on X11.
bool set_icons(SDL_Window* window, const std::vector<Icon>& icons);

// The launcher's start-up notification (DESKTOP_STARTUP_ID): set on the window before it is
// shown (`id` into _NET_STARTUP_ID), then told complete once it is (the "remove" message), so
// that the launcher's busy cursor or spinning icon ends when the window is there.
void set_startup_id(SDL_Window* window, const std::string& id);
void startup_complete(SDL_Window* window, const std::string& id);

}  // namespace platform::x11
