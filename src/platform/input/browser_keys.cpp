// The keyboard of the browser page: KeyboardEvent names as PC keys, the same keys the desktop
// window names for the same presses.
#include <cstring>

#include "platform/input/keymap.h"

namespace platform {

namespace {

struct Named {
  const char* name;
  Key key;
};

// Keys named by `key`. Browsers give the keypad's cursor keys (Num Lock off) these names too;
// the keypad is told apart by `code` first.
constexpr Named kNamed[] = {
    {"Escape", Key::kEscape},  {"Enter", Key::kEnter},      {"Backspace", Key::kBackspace},
    {"Tab", Key::kTab},        {"F1", function_key(1)},     {"F2", function_key(2)},
    {"F3", function_key(3)},   {"F4", function_key(4)},     {"F5", function_key(5)},
    {"F6", function_key(6)},   {"F7", function_key(7)},     {"F8", function_key(8)},
    {"F9", function_key(9)},   {"F10", function_key(10)},   {"F11", function_key(11)},
    {"F12", function_key(12)}, {"ArrowUp", Key::kUp},       {"ArrowDown", Key::kDown},
    {"ArrowLeft", Key::kLeft}, {"ArrowRight", Key::kRight}, {"Home", Key::kHome},
    {"End", Key::kEnd},        {"PageUp", Key::kPageUp},    {"PageDown", Key::kPageDown},
    {"Insert", Key::kInsert},  {"Delete", Key::kDelete},    {"PrintScreen", Key::kPrintScreen},
};

// Keys told by `code`, their place: the keypad, and the typewriter keys other than the letters.
constexpr Named kPlaces[] = {
    {"Numpad0", keypad_digit(0)},
    {"Numpad1", keypad_digit(1)},
    {"Numpad2", keypad_digit(2)},
    {"Numpad3", keypad_digit(3)},
    {"Numpad4", keypad_digit(4)},
    {"Numpad5", keypad_digit(5)},
    {"Numpad6", keypad_digit(6)},
    {"Numpad7", keypad_digit(7)},
    {"Numpad8", keypad_digit(8)},
    {"Numpad9", keypad_digit(9)},
    {"NumpadDecimal", Key::kKeypadDecimal},
    {"NumpadEnter", Key::kKeypadEnter},
    {"NumpadAdd", Key::kKeypadPlus},
    {"NumpadSubtract", Key::kKeypadMinus},
    {"NumpadMultiply", Key::kKeypadMultiply},
    {"NumpadDivide", Key::kKeypadDivide},
    {"Digit1", typewriter_key('1')},
    {"Digit2", typewriter_key('2')},
    {"Digit3", typewriter_key('3')},
    {"Digit4", typewriter_key('4')},
    {"Digit5", typewriter_key('5')},
    {"Digit6", typewriter_key('6')},
    {"Digit7", typewriter_key('7')},
    {"Digit8", typewriter_key('8')},
    {"Digit9", typewriter_key('9')},
    {"Digit0", typewriter_key('0')},
    {"Minus", typewriter_key('-')},
    {"Equal", typewriter_key('=')},
    {"BracketLeft", typewriter_key('[')},
    {"BracketRight", typewriter_key(']')},
    {"Backslash", typewriter_key('\\')},
    {"Semicolon", typewriter_key(';')},
    {"Quote", typewriter_key('\'')},
    {"Backquote", typewriter_key('`')},
    {"Comma", typewriter_key(',')},
    {"Period", typewriter_key('.')},
    {"Slash", typewriter_key('/')},
    {"Space", typewriter_key(' ')},
    {"IntlBackslash", Key::kBackslash102},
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

KeyCodes character(long cp) {
  const int byte = cp >= 0 ? cp850_from_unicode(static_cast<uint32_t>(cp)) : -1;
  return byte >= 0 ? plain(static_cast<uint8_t>(byte)) : KeyCodes{};
}

bool is_keypad_number(Key key) {
  return (key >= keypad_digit(0) && key <= keypad_digit(9)) || key == Key::kKeypadDecimal;
}

// The PC key of a browser key press, by the same rules as the desktop's: letters by the letter
// the layout names, other typewriter keys by place, named keys by name.
Key browser_key(const char* key, const char* code, long cp) {
  for (const Named& n : kPlaces)
    if (std::strncmp(code, "Numpad", 6) == 0 && std::strcmp(code, n.name) == 0) return n.key;
  for (const Named& n : kNamed)
    if (std::strcmp(key, n.name) == 0) return n.key;
  if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'))
    return typewriter_key(static_cast<char>(cp));
  for (const Named& n : kPlaces)
    if (std::strcmp(code, n.name) == 0) return n.key;
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0) {
    // A letter's place with no Latin letter on it (see sdl_key).
    if (cp >= 0x80) return typewriter_key(static_cast<char>(code[3]));
    for (const Named& n : kPlaces)
      if (static_cast<long>(n.key) == cp && cp < 0x80) return n.key;
  }
  // No place given (a synthetic event): a US keyboard's key for the character.
  if (code[0] == 0 && cp > ' ' && cp < 0x7F) {
    for (const Named& n : kPlaces)
      if (static_cast<long>(n.key) == cp) return n.key;
  }
  return Key::kNone;
}

}  // namespace

bool page_keeps(const char* key, Modifiers mods) {
  if (mods.ctrl || mods.alt) return false;
  const long cp = single_character(key);
  return cp == '/' || cp == '\'';
}

Key browser_key_named(const char* key, const char* code) {
  return browser_key(key, code, single_character(key));
}

KeyCodes map_browser_key(const char* key, const char* code, Modifiers mods, bool altgr) {
  const long cp = single_character(key);
  if (altgr && cp >= 0) return character(cp);  // the layout's AltGr character
  const Key k = browser_key(key, code, cp);
  if (k == Key::kNone) {
    // A character from a key the table does not know: typed as it is, unless Ctrl or Alt make
    // it a combination, which the console does not have.
    return mods.ctrl || mods.alt ? KeyCodes{} : character(cp);
  }
  if (is_keypad_number(k)) {
    // The browser has applied Num Lock and Shift already: `key` is a digit or a cursor key's name.
    mods.num_lock = cp >= 0;
    mods.shift = false;
  }
  const PcPress press = pc_press(k, mods);
  if (press.character) return character(cp);
  return press.codes;
}

}  // namespace platform
