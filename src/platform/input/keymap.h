// How the displays' keyboard events become the key codes of the PC console: each display names
// the key and its modifiers in the terms of the PC table (pc_keys.h) and takes its codes.
#pragma once
#include <cstdint>

#include "platform/input/pc_keys.h"

namespace platform {

// ---- The desktop window (SDL) ----

// The PC key of an SDL key press. Letters go by the letter the layout puts on the key, so Ctrl+C
// and Alt+X follow the user's layout; digits and punctuation go by their place on the keyboard,
// as the BIOS reads them by scan code. Layouts without Latin letters fall back to the place.
Key sdl_key(int32_t sdl_keycode, int sdl_scancode);
Modifiers sdl_modifiers(uint16_t sdl_mod);

// Key presses and text input of the window, put together: every key press is taken once, either
// by its codes in the PC table or by the character its text input brings, never both and never
// neither. SDL reports a press first and then, when the layout gives it one, its text.
class DesktopKeys {
 public:
  // A key press (not one the window keeps for itself). Returns the codes to deliver now; none
  // when its text input will decide.
  KeyCodes key_down(Key key, Modifiers mods, bool right_alt);

  // A key let go: the press it ends has had its text, so text from now on (an input method's,
  // or a character sent without a key of its own) is typed as it comes.
  void key_up() { text_ = Text::kTake; }

  // Text input; `sink` gets each stroke it gives, as KeyCodes.
  template <typename Sink>
  void text(const char* utf8, Sink sink);

 private:
  // Whether `utf8` is just the character the pending key carries itself (with Right Alt held,
  // that means the layout has no AltGr character there and the press is an Alt combination).
  bool is_own_character(const char* utf8) const;

  enum class Text { kTake, kDrop, kAltOrCharacter };
  Text text_ = Text::kTake;
  Key key_ = Key::kNone;
  KeyCodes alt_codes_;
};

// ---- The browser page ----

// A key press in a web browser, by the KeyboardEvent's `key` and `code` names, the codes it
// gives on the console: the same as the desktop window gives for the same key, printable
// characters included (as their code page 850 byte). `altgr`: the layout's AltGr is held, so a
// character named by `key` is typed as it is.
KeyCodes map_browser_key(const char* key, const char* code, Modifiers mods, bool altgr = false);
// The PC key of a browser key press, by the same names: what the desktop window names the same
// press (Key::kNone for a key outside the PC table).
Key browser_key_named(const char* key, const char* code);

// True when the page keeps a key press from the browser although the program has no use for it:
// the keys whose browser default would capture the keys typed after them. Typing `/` or `'`
// opens Firefox's Quick Find, which swallows the next keystrokes (`x/2` gives the program only
// `x`). Keys that move elsewhere on purpose (Tab, F6, Alt+F, Ctrl+L) stay the browser's.
bool page_keeps(const char* key, Modifiers mods);

// ---- Text ----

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

template <typename Sink>
void DesktopKeys::text(const char* utf8, Sink sink) {
  const Text how = text_;
  if (how == Text::kAltOrCharacter) text_ = Text::kDrop;  // a press brings one text at most
  if (how == Text::kDrop) return;
  if (how == Text::kAltOrCharacter && is_own_character(utf8)) {
    if (alt_codes_.count > 0) sink(alt_codes_);
    return;
  }
  cp850_from_utf8(utf8, [&](uint8_t byte) { sink(plain(byte)); });
}

}  // namespace platform
