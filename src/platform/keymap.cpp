// The keyboard mapping of the desktop window: SDL key symbols to PC console key codes.
#include "platform/keymap.h"

#include <SDL2/SDL_keycode.h>  // Required for: the SDLK_ key symbols

namespace platform {

KeyCodes map_sdl_key(int32_t sym, Modifiers mods) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return plain(13);
    case SDLK_ESCAPE:
      return plain(27);
    case SDLK_BACKSPACE:
      return plain(8);
    case SDLK_TAB:
      return plain(9);
    case SDLK_UP:
      return extended(scan::kUp);
    case SDLK_DOWN:
      return extended(scan::kDown);
    case SDLK_LEFT:
      return extended(scan::kLeft);
    case SDLK_RIGHT:
      return extended(scan::kRight);
    case SDLK_HOME:
      return extended(scan::kHome);
    case SDLK_END:
      return extended(scan::kEnd);
    case SDLK_PAGEUP:
      return extended(scan::kPageUp);
    case SDLK_PAGEDOWN:
      return extended(scan::kPageDown);
    case SDLK_INSERT:
      return extended(scan::kInsert);
    case SDLK_DELETE:
      return extended(scan::kDelete);
    case SDLK_F12:
      return extended(scan::kF12);
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10)
    return extended(static_cast<uint8_t>(scan::kF1 + (sym - SDLK_F1)));
  // With Num Lock off the keypad is a second set of cursor keys, as on a PC; with it on the
  // digits arrive as text.
  if (!mods.num_lock) {
    switch (sym) {
      case SDLK_KP_8:
        return extended(scan::kUp);
      case SDLK_KP_2:
        return extended(scan::kDown);
      case SDLK_KP_4:
        return extended(scan::kLeft);
      case SDLK_KP_6:
        return extended(scan::kRight);
      case SDLK_KP_7:
        return extended(scan::kHome);
      case SDLK_KP_1:
        return extended(scan::kEnd);
      case SDLK_KP_9:
        return extended(scan::kPageUp);
      case SDLK_KP_3:
        return extended(scan::kPageDown);
      case SDLK_KP_0:
        return extended(scan::kInsert);
      case SDLK_KP_PERIOD:
        return extended(scan::kDelete);
      default:
        break;
    }
  }
  if (mods.ctrl && !mods.alt) {
    if (sym >= SDLK_a && sym <= SDLK_z) return plain(static_cast<uint8_t>(1 + (sym - SDLK_a)));
    if (sym == SDLK_2) return extended(3);  // Ctrl+2 is the console's NUL key: 0, then 3
  }
  return {};
}

}  // namespace platform
