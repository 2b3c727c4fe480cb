// Who a key press belongs to, window and page (platform/input/key_route.h).
#include "platform/input/key_route.h"

namespace platform::key_route_detail {

namespace {

bool full_screen_key(const KeyPress& p) {
  return p.key == function_key(11) ||
         (p.mods.alt && (p.key == Key::kEnter || p.key == Key::kKeypadEnter));
}

}  // namespace

KeyRoute before_the_program(Host host, const KeyPress& p) {
  if (host == Host::kWindow) {
    // The console reports none of these keys, so the program loses nothing.
    if (p.key == function_key(12)) return KeyRoute::kPicture;
    return full_screen_key(p) ? KeyRoute::kFullScreen : KeyRoute::kProgram;
  }
  if (p.focus == PageFocus::kOwnKeys) return KeyRoute::kBrowser;
  if (full_screen_key(p)) return KeyRoute::kFullScreen;
  if (p.meta || p.composing || p.focus == PageFocus::kControl) return KeyRoute::kBrowser;
  return KeyRoute::kProgram;
}

KeyRoute not_taken(const KeyPress& p) {
  return page_keeps(p.name, p.mods) ? KeyRoute::kHeld : KeyRoute::kBrowser;
}

}  // namespace platform::key_route_detail
