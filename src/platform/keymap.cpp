// The keyboard mapping: SDL key symbols and Unicode text to PC console key codes.
#include "platform/keymap.h"

#include <SDL2/SDL_keycode.h>  // Required for: the SDLK_ key symbols

namespace platform {

namespace {

KeyCodes plain(uint8_t code) {
  KeyCodes k;
  k.count = 1;
  k.code[0] = code;
  return k;
}

KeyCodes extended(uint8_t scan_code) {
  KeyCodes k;
  k.count = 2;
  k.code[1] = scan_code;
  return k;
}

// Unicode code points of bytes 0x80 to 0xFF of code page 850.
constexpr uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

}  // namespace

int cp850_from_unicode(uint32_t cp) {
  // Text input carries printable characters only; control codes come from key presses.
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[i] == cp) return 0x80 + i;
  return -1;
}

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
