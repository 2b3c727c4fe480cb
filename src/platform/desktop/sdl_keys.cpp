// The keyboard of the desktop window: SDL key presses named as PC keys, and the order in which a
// press and its text input are taken.
#include "platform/input/keymap.h"

#include <SDL2/SDL_keyboard.h>  // Required for: the SDLK_ key symbols, SDL_SCANCODE_ places, KMOD_

namespace platform {

namespace {

struct Named {
  int32_t sym;
  Key key;
};

constexpr Named kNamed[] = {
    {SDLK_ESCAPE, Key::kEscape},
    {SDLK_RETURN, Key::kEnter},
    {SDLK_BACKSPACE, Key::kBackspace},
    {SDLK_TAB, Key::kTab},
    {SDLK_F1, function_key(1)},
    {SDLK_F2, function_key(2)},
    {SDLK_F3, function_key(3)},
    {SDLK_F4, function_key(4)},
    {SDLK_F5, function_key(5)},
    {SDLK_F6, function_key(6)},
    {SDLK_F7, function_key(7)},
    {SDLK_F8, function_key(8)},
    {SDLK_F9, function_key(9)},
    {SDLK_F10, function_key(10)},
    {SDLK_F11, function_key(11)},
    {SDLK_F12, function_key(12)},
    {SDLK_UP, Key::kUp},
    {SDLK_DOWN, Key::kDown},
    {SDLK_LEFT, Key::kLeft},
    {SDLK_RIGHT, Key::kRight},
    {SDLK_HOME, Key::kHome},
    {SDLK_END, Key::kEnd},
    {SDLK_PAGEUP, Key::kPageUp},
    {SDLK_PAGEDOWN, Key::kPageDown},
    {SDLK_INSERT, Key::kInsert},
    {SDLK_DELETE, Key::kDelete},
    {SDLK_PRINTSCREEN, Key::kPrintScreen},
    {SDLK_KP_0, keypad_digit(0)},
    {SDLK_KP_1, keypad_digit(1)},
    {SDLK_KP_2, keypad_digit(2)},
    {SDLK_KP_3, keypad_digit(3)},
    {SDLK_KP_4, keypad_digit(4)},
    {SDLK_KP_5, keypad_digit(5)},
    {SDLK_KP_6, keypad_digit(6)},
    {SDLK_KP_7, keypad_digit(7)},
    {SDLK_KP_8, keypad_digit(8)},
    {SDLK_KP_9, keypad_digit(9)},
    {SDLK_KP_PERIOD, Key::kKeypadDecimal},
    {SDLK_KP_ENTER, Key::kKeypadEnter},
    {SDLK_KP_PLUS, Key::kKeypadPlus},
    {SDLK_KP_MINUS, Key::kKeypadMinus},
    {SDLK_KP_MULTIPLY, Key::kKeypadMultiply},
    {SDLK_KP_DIVIDE, Key::kKeypadDivide},
};

// The typewriter keys other than the letters, by place.
struct Place {
  int scancode;
  Key key;
};

constexpr Place kPlaces[] = {
    {SDL_SCANCODE_1, typewriter_key('1')},
    {SDL_SCANCODE_2, typewriter_key('2')},
    {SDL_SCANCODE_3, typewriter_key('3')},
    {SDL_SCANCODE_4, typewriter_key('4')},
    {SDL_SCANCODE_5, typewriter_key('5')},
    {SDL_SCANCODE_6, typewriter_key('6')},
    {SDL_SCANCODE_7, typewriter_key('7')},
    {SDL_SCANCODE_8, typewriter_key('8')},
    {SDL_SCANCODE_9, typewriter_key('9')},
    {SDL_SCANCODE_0, typewriter_key('0')},
    {SDL_SCANCODE_MINUS, typewriter_key('-')},
    {SDL_SCANCODE_EQUALS, typewriter_key('=')},
    {SDL_SCANCODE_LEFTBRACKET, typewriter_key('[')},
    {SDL_SCANCODE_RIGHTBRACKET, typewriter_key(']')},
    {SDL_SCANCODE_BACKSLASH, typewriter_key('\\')},
    {SDL_SCANCODE_NONUSHASH, typewriter_key('\\')},  // the same place on a PC: left of Enter
    {SDL_SCANCODE_SEMICOLON, typewriter_key(';')},
    {SDL_SCANCODE_APOSTROPHE, typewriter_key('\'')},
    {SDL_SCANCODE_GRAVE, typewriter_key('`')},
    {SDL_SCANCODE_COMMA, typewriter_key(',')},
    {SDL_SCANCODE_PERIOD, typewriter_key('.')},
    {SDL_SCANCODE_SLASH, typewriter_key('/')},
    {SDL_SCANCODE_SPACE, typewriter_key(' ')},
    {SDL_SCANCODE_NONUSBACKSLASH, Key::kBackslash102},
};

bool is_typewriter(Key key) {
  return (key > Key::kNone && static_cast<int>(key) < 0x80) || key == Key::kBackslash102;
}

}  // namespace

Key sdl_key(int32_t sym, int scancode) {
  for (const Named& n : kNamed)
    if (n.sym == sym) return n.key;
  if (sym >= 'a' && sym <= 'z') return typewriter_key(static_cast<char>(sym));
  for (const Place& p : kPlaces)
    if (p.scancode == scancode) return p.key;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // A letter's place with no Latin letter on it: a layout of another script takes the place's
    // letter; a character like AZERTY's "," takes the key of that character.
    if (sym >= 0x80) return typewriter_key(static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
    for (const Place& p : kPlaces)
      if (static_cast<int32_t>(p.key) == sym) return p.key;
  }
  return Key::kNone;
}

Modifiers sdl_modifiers(uint16_t mod) {
  Modifiers m;
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.alt = (mod & KMOD_ALT) != 0;
  m.num_lock = (mod & KMOD_NUM) != 0;
  return m;
}

KeyCodes DesktopKeys::key_down(Key key, Modifiers mods, bool right_alt) {
  key_ = key;
  const PcPress press = pc_press(key, mods);
  if (right_alt && is_typewriter(key)) {
    // Right Alt is AltGr on many layouts: the text input that follows tells. A character other
    // than the key's own is the layout's AltGr character; the key's own, or the key's codes.
    text_ = Text::kAltOrCharacter;
    alt_codes_ = press.codes;
    return {};
  }
  // The typewriter keys and the keypad bring text of their own (X sends "x" with Alt+X, "7" with
  // the keypad's 7); the other keys bring none, so text after them is typed as it comes.
  const bool brings_text =
      is_typewriter(key) || (key >= keypad_digit(0) && key <= Key::kKeypadDivide);
  text_ = press.character || !brings_text ? Text::kTake : Text::kDrop;
  return press.codes;
}

bool DesktopKeys::is_own_character(const char* utf8) const {
  const int key = static_cast<int>(key_);
  if (key <= 0 || key >= 0x80 || utf8[0] == 0 || utf8[1] != 0) return false;
  const char ch =
      utf8[0] >= 'A' && utf8[0] <= 'Z' ? static_cast<char>(utf8[0] - 'A' + 'a') : utf8[0];
  return ch == key;
}

}  // namespace platform
