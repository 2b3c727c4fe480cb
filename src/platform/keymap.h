// How keyboard input becomes the key codes of the PC console.
#pragma once
#include <cstdint>

namespace platform {

// The codes one key press delivers: none, one plain code, or 0 and a scan code.
struct KeyCodes {
  int count = 0;
  uint8_t code[2] = {0, 0};
};

// One plain code, and an extended key: 0 and then its scan code.
inline KeyCodes plain(uint8_t code) {
  KeyCodes k;
  k.count = 1;
  k.code[0] = code;
  return k;
}
inline KeyCodes extended(uint8_t scan_code) {
  KeyCodes k;
  k.count = 2;
  k.code[1] = scan_code;
  return k;
}

// Modifier state of a key press, independent of the window system.
struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

// Non-character keys of the desktop window, by SDL key symbol (printable characters come from
// text input instead, see cp850_from_unicode).
KeyCodes map_sdl_key(int32_t sdl_keycode, Modifiers mods);

// A key press in a web browser, by the KeyboardEvent's `key` and `code` names: the same codes as
// the desktop window gives for the same key, printable characters included (as their code page
// 850 byte). F11 and Alt+Enter, the full-screen toggle, are the page's own and give none here.
KeyCodes map_browser_key(const char* key, const char* code, Modifiers mods);

// The code page 850 byte of a Unicode character, or -1 when the code page has none.
int cp850_from_unicode(uint32_t code_point);

// Feeds the code page 850 bytes of a UTF-8 text to `sink`; characters without a byte are skipped.
template <typename Sink>
void cp850_from_utf8(const char* text, Sink sink) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t cp;
    int extra;
    if (*p < 0x80) {
      cp = *p, extra = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F, extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F, extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07, extra = 3;
    } else {
      ++p;  // a stray continuation byte
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (!ok) continue;
    int byte = cp850_from_unicode(cp);
    if (byte >= 0) sink(static_cast<uint8_t>(byte));
  }
}

// Scan codes of the extended keys.
namespace scan {
constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
constexpr uint8_t kInsert = 82, kDelete = 83;
constexpr uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
constexpr uint8_t kF12 = 134;
}  // namespace scan

}  // namespace platform
