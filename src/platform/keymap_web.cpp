// The keyboard mapping of the browser page: KeyboardEvent names to PC console key codes, the same
// codes as the desktop window delivers for the same keys.
#include <cstring>

#include "platform/keymap.h"

namespace platform {

namespace {

struct Named {
  const char* key;
  KeyCodes codes;
};

// Browsers report the keypad's cursor keys (Num Lock off) under these names too, and the keypad's
// Enter as "Enter", so the keypad needs no table of its own.
const Named kNamed[] = {
    {"Enter", plain(13)},
    {"Escape", plain(27)},
    {"Backspace", plain(8)},
    {"Tab", plain(9)},
    {"ArrowUp", extended(scan::kUp)},
    {"ArrowDown", extended(scan::kDown)},
    {"ArrowLeft", extended(scan::kLeft)},
    {"ArrowRight", extended(scan::kRight)},
    {"Home", extended(scan::kHome)},
    {"End", extended(scan::kEnd)},
    {"PageUp", extended(scan::kPageUp)},
    {"PageDown", extended(scan::kPageDown)},
    {"Insert", extended(scan::kInsert)},
    {"Delete", extended(scan::kDelete)},
    {"F1", extended(scan::kF1)},
    {"F2", extended(scan::kF1 + 1)},
    {"F3", extended(scan::kF1 + 2)},
    {"F4", extended(scan::kF1 + 3)},
    {"F5", extended(scan::kF1 + 4)},
    {"F6", extended(scan::kF1 + 5)},
    {"F7", extended(scan::kF1 + 6)},
    {"F8", extended(scan::kF1 + 7)},
    {"F9", extended(scan::kF1 + 8)},
    {"F10", extended(scan::kF1 + 9)},
    {"F12", extended(scan::kF12)},
};

// The code point of a `key` that is one character, or -1 for a key name ("Shift", "Dead", ...).
long single_character(const char* key) {
  long cp;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(key);
  int length;
  if (p[0] == 0) {
    return -1;
  } else if (p[0] < 0x80) {
    cp = p[0], length = 1;
  } else if ((p[0] & 0xE0) == 0xC0) {
    cp = p[0] & 0x1F, length = 2;
  } else if ((p[0] & 0xF0) == 0xE0) {
    cp = p[0] & 0x0F, length = 3;
  } else if ((p[0] & 0xF8) == 0xF0) {
    cp = p[0] & 0x07, length = 4;
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  return p[length] == 0 && cp != 0 ? cp : -1;
}

}  // namespace

KeyCodes map_browser_key(const char* key, const char* code, Modifiers mods) {
  for (const Named& named : kNamed)
    if (std::strcmp(key, named.key) == 0) return named.codes;
  const long cp = single_character(key);
  if (mods.ctrl && !mods.alt) {
    // The letter as the layout names it, or by its position for layouts without Latin letters.
    long letter = -1;
    if (cp >= 'a' && cp <= 'z') letter = cp - 'a';
    if (cp >= 'A' && cp <= 'Z') letter = cp - 'A';
    if (letter < 0 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' &&
        code[4] == 0)
      letter = code[3] - 'A';
    if (letter >= 0) return plain(static_cast<uint8_t>(1 + letter));
    if (cp == '2' || std::strcmp(code, "Digit2") == 0) return extended(3);  // the NUL key: 0, 3
    // Other Ctrl combinations are the browser's own (zoom and the like).
    return {};
  }
  // A printable character, with Alt or AltGr (Ctrl+Alt on some systems) as well.
  if (cp >= 0) {
    int byte = cp850_from_unicode(static_cast<uint32_t>(cp));
    if (byte >= 0) return plain(static_cast<uint8_t>(byte));
  }
  return {};
}

}  // namespace platform
