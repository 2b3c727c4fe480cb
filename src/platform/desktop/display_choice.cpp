// The video drivers to try and the failure's reason (platform/desktop/display_choice.h).
#include "platform/desktop/display_choice.h"

#include <strings.h>

#include <cstdlib>

namespace platform {

namespace {

// Unset and set-but-empty variables both come back as "", so the empty() tests below treat them
// alike; a std::string must not be built from a null pointer.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool same_name(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

// rfind with position 0 matches only at the start: "/tmp/wl" passes without a runtime directory,
// "wayland-0" does not.
bool wayland_can_connect(const DisplayEnvironment& env) {
  return !env.xdg_runtime_dir.empty() || env.wayland_display.rfind('/', 0) == 0;
}

}  // namespace

DisplayEnvironment display_environment() {
  return DisplayEnvironment{variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
                            variable("XDG_RUNTIME_DIR"), variable("SDL_VIDEODRIVER")};
}

std::string drivers_to_try(const std::vector<std::string>& built_in,
                           const DisplayEnvironment& env) {
  if (!env.video_driver.empty()) return env.video_driver;
  std::string list;
  for (const std::string& name : built_in) {
    if (same_name(name, "offscreen") || same_name(name, "dummy") || same_name(name, "evdev"))
      continue;
    if (same_name(name, "wayland") && !wayland_can_connect(env)) continue;
    // The comma goes before every kept name but the first, so skipped drivers leave no stray one:
    // x11, dummy, wayland gives "x11,wayland" when Wayland can connect.
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

std::string no_display_reason(const DisplayEnvironment& env) {
  std::string why;
  const std::string& x = env.display;
  const std::string& wayland = env.wayland_display;
  if (x.empty() && wayland.empty())
    why = "no display found: DISPLAY is not set";
  else if (wayland.empty())
    why = "cannot open display " + x;
  else if (x.empty())
    why = "cannot open display " + wayland;
  else
    why = "cannot open display " + x + " or " + wayland;
  // Appended after the display names: ":7" and "wayland-0" without a runtime directory give
  // "cannot open display :7 or wayland-0: XDG_RUNTIME_DIR is not set".
  if (!wayland.empty() && !wayland_can_connect(env)) why += ": XDG_RUNTIME_DIR is not set";
  if (!env.video_driver.empty()) why += " (SDL_VIDEODRIVER=" + env.video_driver + ")";
  return why;
}

}  // namespace platform
