// Who a key press belongs to, window and page (platform/input/key_route.h).
#include "platform/input/key_route.h"

#include <cstring>

namespace platform {

KeyPress browser_press(const char* key, const char* code, Modifiers mods, bool meta, bool composing,
                       PageFocus focus, bool ended) {
  KeyPress p;
  p.key = browser_key_named(key, code);
  p.mods = mods;
  p.name = key, p.code = code;
  p.meta = meta, p.composing = composing, p.focus = focus, p.ended = ended;
  return p;
}

namespace key_route_detail {

namespace {

bool full_screen_key(const KeyPress& p) {
  return p.key == function_key(11) ||
         (p.mods.alt && (p.key == Key::kEnter || p.key == Key::kKeypadEnter));
}

// The page's buttons' access keys, Alt+Shift and a letter's place whatever the layout puts there.
KeyRoute access_key(const KeyPress& p) {
  if (!p.mods.alt || !p.mods.shift || p.mods.ctrl || p.meta) return KeyRoute::kProgram;
  if (std::strcmp(p.code, "KeyT") == 0) return KeyRoute::kFullScreen;
  if (std::strcmp(p.code, "KeyE") == 0) return KeyRoute::kWholeScale;
  return KeyRoute::kProgram;
}

}  // namespace

KeyRoute before_the_program(Host host, const KeyPress& p) {
  if (host == Host::kWindow) {
    // The console reports none of these keys, so the program loses nothing.
    if (p.key == function_key(12)) return KeyRoute::kPicture;
    return full_screen_key(p) ? KeyRoute::kFullScreen : KeyRoute::kProgram;
  }
  if (p.focus == PageFocus::kOwnKeys) return KeyRoute::kBrowser;
  if (const KeyRoute button = access_key(p); button != KeyRoute::kProgram) return button;
  if (p.ended) return KeyRoute::kBrowser;
  if (full_screen_key(p)) return KeyRoute::kFullScreen;
  if (p.meta || p.composing || p.focus == PageFocus::kControl) return KeyRoute::kBrowser;
  return KeyRoute::kProgram;
}

KeyRoute not_taken(const KeyPress& p) {
  return page_keeps(p.name, p.mods) ? KeyRoute::kHeld : KeyRoute::kBrowser;
}

}  // namespace key_route_detail

}  // namespace platform
