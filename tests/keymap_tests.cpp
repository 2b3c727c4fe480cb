// The key table of the two interactive displays: every key and combination gives the PC
// console's codes, the same in the desktop window (SDL key presses and their text input) and in
// the browser page (KeyboardEvent names), and the browser keeps exactly the keys the program has
// no use for.
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/input/keymap.h"
#include "platform/input/key_route.h"
#include "support/fixture.h"

namespace {

using platform::KeyCodes;

// Copies the counted codes into a vector so that gtest can compare and print them. A press that
// gives nothing has count 0 and becomes an empty vector, which the tables write as {}.
std::vector<int> codes(const KeyCodes& k) {
  return std::vector<int>(k.code, k.code + k.count);
}

// What the desktop window delivers for one press: the press, then the text SDL sends with it
// (empty: none), through the same reader the window uses.
std::vector<int> desktop(platform::DesktopKeys& reader, int32_t sym, int scancode, uint16_t mod,
                         const char* text) {
  // The codes of the press and the codes of its text go into one list in the order they arrive, so
  // a key that is delivered twice shows up as an extra element. For Alt+X with the text "x" the
  // list must be {0, 45}; a leaked character would make it {0, 45, 120}.
  std::vector<int> out;
  const platform::Key key = platform::sdl_key(sym, scancode);
  const platform::Modifiers mods = platform::sdl_modifiers(mod);
  // Right Alt is read from the raw SDL mask and passed on its own, because at the press it can't
  // yet be told whether it is plain Alt or AltGr: that depends on the text that follows.
  for (int c : codes(reader.key_down(key, mods, (mod & KMOD_RALT) != 0))) out.push_back(c);
  // An empty string stands for a press with no text event, so the reader's text() isn't called at
  // all, rather than called with nothing in it.
  if (text[0])
    reader.text(text, [&](const KeyCodes& k) {
      // The reader hands over text through a callback because one text can hold several
      // characters: "x2" gives 120 and then 50.
      for (int c : codes(k)) out.push_back(c);
    });
  return out;
}

// Takes a fresh reader for the press, so nothing remembered from an earlier row can swallow or add
// a character. Tests about what carries over from one press to the next use the overload that
// takes a reader.
std::vector<int> desktop(int32_t sym, int scancode, uint16_t mod, const char* text) {
  platform::DesktopKeys reader;
  return desktop(reader, sym, scancode, mod, text);
}

// The browser side needs no reader: one key event holds both the key and its character, so one
// call gives the whole answer. The modifiers are written as SDL bits so that a table row can serve
// both displays. AltGr is a separate argument because the modifier bits alone don't identify it.
std::vector<int> browser(const char* key, const char* code, uint16_t mod, bool altgr = false) {
  const platform::Modifiers mods = platform::sdl_modifiers(mod);
  return codes(platform::map_browser_key(key, code, mods, altgr));
}

// The held modifiers are the left-hand ones. With kAlt the Right Alt test in desktop() is
// therefore false, and the press is Alt from the start; rows about AltGr spell out KMOD_RALT
// instead. Num Lock is a state rather than a held key, but SDL reports it in the same mask.
constexpr uint16_t kNone = KMOD_NONE, kShift = KMOD_LSHIFT, kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT,
                   kNum = KMOD_NUM;

// One press described twice, once as SDL reports it and once as the browser does, with a single
// expected result that both must give. Rows are filled by position, so a new field or a changed
// order here means changing the rows of kTable too.
struct Case {
  const char* what;
  // The desktop: SDL key symbol, scancode, modifiers, and the text input SDL sends after it.
  int32_t sym;
  // The place of the key on the keyboard, while sym is what the layout puts there. They differ in
  // the AZERTY rows, where the letter a sits at the Q place and the letter decides, and in the
  // Cyrillic rows, where the symbol is no Latin letter and the place decides.
  int scancode;
  // Num Lock matters here for the desktop, which sees the same keypad symbol either way. The
  // browser's `key` already reflects it: Numpad7 comes as "Home" with it off and as "7" with it
  // on.
  uint16_t mod;
  // UTF-8, or "" when no text follows. Some combinations do bring text, such as Alt+X with "x" or
  // Ctrl+6 with "6", and the row then checks that this text isn't typed on top of the
  // combination's codes.
  const char* sdl_text;
  // The browser: the event's `key` and `code` for the same press (same modifiers).
  const char* key;
  // Tells apart presses whose `key` is the same: "Home" with the code "Home" is the cursor pad,
  // with "Numpad7" the keypad.
  const char* code;
  // Three shapes occur: {} for a press that gives nothing, one number for a plain code, and 0
  // followed by a second code for an extended key, such as {0, 59} for F1.
  std::vector<int> expected;
};

// The PC's codes, written out as the PC gives them.
const Case kTable[] = {
    // Escape, Enter, Backspace, Tab
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kNone, "", "Escape", "Escape", {27}},
    {"Shift+Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kShift, "", "Escape", "Escape", {27}},
    {"Ctrl+Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kCtrl, "", "Escape", "Escape", {27}},
    {"Alt+Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kAlt, "", "Escape", "Escape", {}},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kNone, "", "Enter", "Enter", {13}},
    {"Shift+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kShift, "", "Enter", "Enter", {13}},
    {"Ctrl+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kCtrl, "", "Enter", "Enter", {10}},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, kNum, "", "Enter", "NumpadEnter", {13}},
    {"Ctrl+keypad Enter",
     SDLK_KP_ENTER,
     SDL_SCANCODE_KP_ENTER,
     kCtrl,
     "",
     "Enter",
     "NumpadEnter",
     {10}},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kNone, "", "Backspace", "Backspace", {8}},
    {"Shift+Backspace",
     SDLK_BACKSPACE,
     SDL_SCANCODE_BACKSPACE,
     kShift,
     "",
     "Backspace",
     "Backspace",
     {8}},
    {"Ctrl+Backspace",
     SDLK_BACKSPACE,
     SDL_SCANCODE_BACKSPACE,
     kCtrl,
     "",
     "Backspace",
     "Backspace",
     {127}},
    {"Alt+Backspace",
     SDLK_BACKSPACE,
     SDL_SCANCODE_BACKSPACE,
     kAlt,
     "",
     "Backspace",
     "Backspace",
     {}},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, kNone, "", "Tab", "Tab", {9}},
    {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, kShift, "", "Tab", "Tab", {0, 15}},
    {"Ctrl+Tab", SDLK_TAB, SDL_SCANCODE_TAB, kCtrl, "", "Tab", "Tab", {}},
    // Function keys
    {"F1", SDLK_F1, SDL_SCANCODE_F1, kNone, "", "F1", "F1", {0, 59}},
    {"F2", SDLK_F2, SDL_SCANCODE_F2, kNone, "", "F2", "F2", {0, 60}},
    {"F3", SDLK_F3, SDL_SCANCODE_F3, kNone, "", "F3", "F3", {0, 61}},
    {"F5", SDLK_F5, SDL_SCANCODE_F5, kNone, "", "F5", "F5", {0, 63}},
    {"F6", SDLK_F6, SDL_SCANCODE_F6, kNone, "", "F6", "F6", {0, 64}},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, kNone, "", "F10", "F10", {0, 68}},
    {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, kShift, "", "F1", "F1", {0, 84}},
    {"Shift+F6", SDLK_F6, SDL_SCANCODE_F6, kShift, "", "F6", "F6", {0, 89}},
    {"Shift+F10", SDLK_F10, SDL_SCANCODE_F10, kShift, "", "F10", "F10", {0, 93}},
    {"Ctrl+F1", SDLK_F1, SDL_SCANCODE_F1, kCtrl, "", "F1", "F1", {0, 94}},
    {"Ctrl+F6", SDLK_F6, SDL_SCANCODE_F6, kCtrl, "", "F6", "F6", {0, 99}},
    {"Ctrl+F10", SDLK_F10, SDL_SCANCODE_F10, kCtrl, "", "F10", "F10", {0, 103}},
    {"Alt+F1", SDLK_F1, SDL_SCANCODE_F1, kAlt, "", "F1", "F1", {0, 104}},
    {"Alt+F6", SDLK_F6, SDL_SCANCODE_F6, kAlt, "", "F6", "F6", {0, 109}},
    {"Alt+F10", SDLK_F10, SDL_SCANCODE_F10, kAlt, "", "F10", "F10", {0, 113}},
    {"Ctrl+Shift+F2 (Ctrl wins)",
     SDLK_F2,
     SDL_SCANCODE_F2,
     kCtrl | kShift,
     "",
     "F2",
     "F2",
     {0, 95}},
    {"Alt+Ctrl+F2 (Alt wins)", SDLK_F2, SDL_SCANCODE_F2, kAlt | kCtrl, "", "F2", "F2", {0, 105}},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, kNone, "", "F11", "F11", {}},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, kNone, "", "F12", "F12", {}},
    {"Shift+F12", SDLK_F12, SDL_SCANCODE_F12, kShift, "", "F12", "F12", {}},
    {"Ctrl+F11", SDLK_F11, SDL_SCANCODE_F11, kCtrl, "", "F11", "F11", {}},
    // The cursor pad
    {"Up", SDLK_UP, SDL_SCANCODE_UP, kNone, "", "ArrowUp", "ArrowUp", {0, 72}},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, kNone, "", "ArrowDown", "ArrowDown", {0, 80}},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, kNone, "", "ArrowLeft", "ArrowLeft", {0, 75}},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, kNone, "", "ArrowRight", "ArrowRight", {0, 77}},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, kNone, "", "Home", "Home", {0, 71}},
    {"End", SDLK_END, SDL_SCANCODE_END, kNone, "", "End", "End", {0, 79}},
    {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, kNone, "", "PageUp", "PageUp", {0, 73}},
    {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, kNone, "", "PageDown", "PageDown", {0, 81}},
    {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, kNone, "", "Insert", "Insert", {0, 82}},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, kNone, "", "Delete", "Delete", {0, 83}},
    {"Shift+Up", SDLK_UP, SDL_SCANCODE_UP, kShift, "", "ArrowUp", "ArrowUp", {0, 72}},
    {"Shift+Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, kShift, "", "Delete", "Delete", {0, 83}},
    {"Ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, kCtrl, "", "ArrowLeft", "ArrowLeft", {0, 115}},
    {"Ctrl+Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, kCtrl, "", "ArrowRight", "ArrowRight", {0, 116}},
    {"Ctrl+Home", SDLK_HOME, SDL_SCANCODE_HOME, kCtrl, "", "Home", "Home", {0, 119}},
    {"Ctrl+End", SDLK_END, SDL_SCANCODE_END, kCtrl, "", "End", "End", {0, 117}},
    {"Ctrl+Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, kCtrl, "", "PageUp", "PageUp", {0, 132}},
    {"Ctrl+Page Down",
     SDLK_PAGEDOWN,
     SDL_SCANCODE_PAGEDOWN,
     kCtrl,
     "",
     "PageDown",
     "PageDown",
     {0, 118}},
    {"Ctrl+Up", SDLK_UP, SDL_SCANCODE_UP, kCtrl, "", "ArrowUp", "ArrowUp", {}},
    {"Ctrl+Down", SDLK_DOWN, SDL_SCANCODE_DOWN, kCtrl, "", "ArrowDown", "ArrowDown", {}},
    {"Ctrl+Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, kCtrl, "", "Insert", "Insert", {}},
    {"Ctrl+Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, kCtrl, "", "Delete", "Delete", {}},
    {"Alt+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, kAlt, "", "ArrowLeft", "ArrowLeft", {}},
    {"Alt+Up", SDLK_UP, SDL_SCANCODE_UP, kAlt, "", "ArrowUp", "ArrowUp", {}},
    {"Ctrl+Print Screen",
     SDLK_PRINTSCREEN,
     SDL_SCANCODE_PRINTSCREEN,
     kCtrl,
     "",
     "PrintScreen",
     "PrintScreen",
     {0, 114}},
    // Alt with letters, digits, "-" and "=": 0 and a scan code; X follows text input with the
    // character, which must not arrive as well.
    {"Alt+X", SDLK_x, SDL_SCANCODE_X, kAlt, "x", "x", "KeyX", {0, 45}},
    {"Alt+Shift+X", SDLK_x, SDL_SCANCODE_X, kAlt | kShift, "X", "X", "KeyX", {0, 45}},
    {"Alt+A", SDLK_a, SDL_SCANCODE_A, kAlt, "a", "a", "KeyA", {0, 30}},
    {"Alt+Q", SDLK_q, SDL_SCANCODE_Q, kAlt, "q", "q", "KeyQ", {0, 16}},
    {"Alt+P", SDLK_p, SDL_SCANCODE_P, kAlt, "p", "p", "KeyP", {0, 25}},
    {"Alt+L", SDLK_l, SDL_SCANCODE_L, kAlt, "l", "l", "KeyL", {0, 38}},
    {"Alt+M", SDLK_m, SDL_SCANCODE_M, kAlt, "m", "m", "KeyM", {0, 50}},
    {"Alt+F", SDLK_f, SDL_SCANCODE_F, kAlt, "f", "f", "KeyF", {0, 33}},
    {"Alt+D", SDLK_d, SDL_SCANCODE_D, kAlt, "d", "d", "KeyD", {0, 32}},
    {"Alt+1", SDLK_1, SDL_SCANCODE_1, kAlt, "1", "1", "Digit1", {0, 120}},
    {"Alt+2", SDLK_2, SDL_SCANCODE_2, kAlt, "2", "2", "Digit2", {0, 121}},
    {"Alt+0", SDLK_0, SDL_SCANCODE_0, kAlt, "0", "0", "Digit0", {0, 129}},
    {"Alt+-", SDLK_MINUS, SDL_SCANCODE_MINUS, kAlt, "-", "-", "Minus", {0, 130}},
    {"Alt+=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, kAlt, "=", "=", "Equal", {0, 131}},
    {"Alt+[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, kAlt, "[", "[", "BracketLeft", {}},
    {"Alt+;", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, kAlt, ";", ";", "Semicolon", {}},
    {"Alt+Space", SDLK_SPACE, SDL_SCANCODE_SPACE, kAlt, " ", " ", "Space", {32}},
    {"Ctrl+Alt+X", SDLK_x, SDL_SCANCODE_X, kCtrl | kAlt, "", "x", "KeyX", {0, 45}},
    // Ctrl with letters and the few other keys that have a control code
    {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, kCtrl, "", "a", "KeyA", {1}},
    {"Ctrl+C", SDLK_c, SDL_SCANCODE_C, kCtrl, "", "c", "KeyC", {3}},
    {"Ctrl+Shift+C", SDLK_c, SDL_SCANCODE_C, kCtrl | kShift, "", "C", "KeyC", {3}},
    {"Ctrl+H", SDLK_h, SDL_SCANCODE_H, kCtrl, "", "h", "KeyH", {8}},
    {"Ctrl+M", SDLK_m, SDL_SCANCODE_M, kCtrl, "", "m", "KeyM", {13}},
    {"Ctrl+R", SDLK_r, SDL_SCANCODE_R, kCtrl, "", "r", "KeyR", {18}},
    {"Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, kCtrl, "", "z", "KeyZ", {26}},
    {"Ctrl+2", SDLK_2, SDL_SCANCODE_2, kCtrl, "", "2", "Digit2", {0, 3}},
    {"Ctrl+6", SDLK_6, SDL_SCANCODE_6, kCtrl, "6", "6", "Digit6", {30}},
    {"Ctrl+-", SDLK_MINUS, SDL_SCANCODE_MINUS, kCtrl, "", "-", "Minus", {31}},
    {"Ctrl+[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, kCtrl, "", "[", "BracketLeft", {27}},
    {"Ctrl+\\", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, kCtrl, "", "\\", "Backslash", {28}},
    {"Ctrl+]", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, kCtrl, "", "]", "BracketRight", {29}},
    {"Ctrl+Space", SDLK_SPACE, SDL_SCANCODE_SPACE, kCtrl, "", " ", "Space", {32}},
    {"Ctrl+1", SDLK_1, SDL_SCANCODE_1, kCtrl, "1", "1", "Digit1", {}},
    {"Ctrl+=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, kCtrl, "=", "=", "Equal", {}},
    {"Ctrl+;", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, kCtrl, ";", ";", "Semicolon", {}},
    // Characters: the layout's, from text input on the desktop and `key` in the browser
    {"x", SDLK_x, SDL_SCANCODE_X, kNone, "x", "x", "KeyX", {120}},
    {"Shift+X", SDLK_x, SDL_SCANCODE_X, kShift, "X", "X", "KeyX", {88}},
    {"2", SDLK_2, SDL_SCANCODE_2, kNone, "2", "2", "Digit2", {50}},
    {"Shift+2", SDLK_2, SDL_SCANCODE_2, kShift, "@", "@", "Digit2", {64}},
    {"<", SDLK_COMMA, SDL_SCANCODE_COMMA, kShift, "<", "<", "Comma", {60}},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, kNone, " ", " ", "Space", {32}},
    {"Portuguese c cedilla",
     0xE7,
     SDL_SCANCODE_SEMICOLON,
     kNone,
     "\xC3\xA7",
     "\xC3\xA7",
     "Semicolon",
     {0x87}},
    {"AZERTY squared-sign key",
     0xB2,
     SDL_SCANCODE_GRAVE,
     kNone,
     "\xC2\xB2",
     "\xC2\xB2",
     "Backquote",
     {253}},
    {"a character outside code page 850",
     0x20AC,
     SDL_SCANCODE_GRAVE,
     kNone,
     "\xE2\x82\xAC",
     "\xE2\x82\xAC",
     "Backquote",
     {}},
    // Letters go by the layout's letter, other scripts by the place
    {"AZERTY Ctrl+A (the Q place)", SDLK_a, SDL_SCANCODE_Q, kCtrl, "", "a", "KeyQ", {1}},
    {"AZERTY Alt+A (the Q place)", SDLK_a, SDL_SCANCODE_Q, kAlt, "a", "a", "KeyQ", {0, 30}},
    {"Cyrillic Ctrl+C", 0x441, SDL_SCANCODE_C, kCtrl, "", "\xD1\x81", "KeyC", {3}},
    {"Cyrillic Alt+X", 0x447, SDL_SCANCODE_X, kAlt, "\xD1\x87", "\xD1\x87", "KeyX", {0, 45}},
    // The keypad, Num Lock off
    {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, kNone, "", "Home", "Numpad7", {0, 71}},
    {"keypad 8", SDLK_KP_8, SDL_SCANCODE_KP_8, kNone, "", "ArrowUp", "Numpad8", {0, 72}},
    {"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, kNone, "", "Clear", "Numpad5", {}},
    {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, kNone, "", "Insert", "Numpad0", {0, 82}},
    {"keypad .",
     SDLK_KP_PERIOD,
     SDL_SCANCODE_KP_PERIOD,
     kNone,
     "",
     "Delete",
     "NumpadDecimal",
     {0, 83}},
    {"Shift+keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, kShift, "7", "7", "Numpad7", {55}},
    {"Ctrl+keypad 4", SDLK_KP_4, SDL_SCANCODE_KP_4, kCtrl, "", "ArrowLeft", "Numpad4", {0, 115}},
    {"Ctrl+keypad 8", SDLK_KP_8, SDL_SCANCODE_KP_8, kCtrl, "", "ArrowUp", "Numpad8", {}},
    // The keypad, Num Lock on
    {"Num Lock keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, kNum, "7", "7", "Numpad7", {55}},
    {"Num Lock keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, kNum, "5", "5", "Numpad5", {53}},
    {"Num Lock keypad .",
     SDLK_KP_PERIOD,
     SDL_SCANCODE_KP_PERIOD,
     kNum,
     ".",
     ".",
     "NumpadDecimal",
     {46}},
    {"Num Lock Shift+keypad 7",
     SDLK_KP_7,
     SDL_SCANCODE_KP_7,
     kNum | kShift,
     "",
     "Home",
     "Numpad7",
     {0, 71}},
    {"Num Lock Ctrl+keypad 6",
     SDLK_KP_6,
     SDL_SCANCODE_KP_6,
     kNum | kCtrl,
     "",
     "6",
     "Numpad6",
     {0, 116}},
    {"Num Lock Alt+keypad 2", SDLK_KP_2, SDL_SCANCODE_KP_2, kNum | kAlt, "", "2", "Numpad2", {}},
    {"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, kNum, "+", "+", "NumpadAdd", {43}},
    {"keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, kNone, "-", "-", "NumpadSubtract", {45}},
    {"keypad *",
     SDLK_KP_MULTIPLY,
     SDL_SCANCODE_KP_MULTIPLY,
     kNone,
     "*",
     "*",
     "NumpadMultiply",
     {42}},
    {"keypad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, kNum, "/", "/", "NumpadDivide", {47}},
    // Keys that are no key of the console
    {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kShift, "", "Shift", "ShiftLeft", {}},
    {"Caps Lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, kNone, "", "CapsLock", "CapsLock", {}},
    {"the context-menu key",
     SDLK_APPLICATION,
     SDL_SCANCODE_APPLICATION,
     kNone,
     "",
     "ContextMenu",
     "ContextMenu",
     {}},
};

// Runs each row through both displays against the same expected codes, so a row passes in full
// only when the two agree with each other as well as with the table. The checks are EXPECTs, so
// one run reports every row that fails.
TEST(KeyTable, every_key_gives_the_pc_codes_on_the_desktop_and_in_the_browser) {
  for (const Case& c : kTable) {
    // Adds the row's name to a failure message; the text after each check says which of the two
    // displays differed.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(desktop(c.sym, c.scancode, c.mod, c.sdl_text), c.expected) << "desktop";
    EXPECT_EQ(browser(c.key, c.code, c.mod), c.expected) << "browser";
  }
}

// Covers the whole alphabet, where kTable has only samples. Ctrl gives the letter's position, from
// 1 for A to 26 for Z. Alt gives 0 and the scan code, which follows the keyboard's rows instead of
// the alphabet and so needs a table.
TEST(KeyTable, ctrl_with_every_letter_is_its_control_code_and_alt_its_scan_code) {
  // The scan codes of the letters, in alphabetical order.
  const int scan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  // With i = 23 the letter is x: Ctrl+X must give {24} and Alt+X {0, 45}, the same pair as the
  // Alt+X row of kTable.
  for (int i = 0; i < 26; ++i) {
    const std::string key(1, static_cast<char>('a' + i));
    // The browser names a letter's place with a capital whatever the modifiers, so the key "x"
    // goes with the code "KeyX".
    const std::string code = std::string("Key") + static_cast<char>('A' + i);
    // Adding i works because SDL's symbols for a to z are their consecutive ASCII codes, and its
    // scancodes for A to Z are consecutive as well.
    const int32_t sym = SDLK_a + i;
    const int place = SDL_SCANCODE_A + i;
    SCOPED_TRACE(key);
    // Ctrl with a letter is given no text here, so the control code has to come from the press
    // itself.
    EXPECT_EQ(desktop(sym, place, kCtrl, ""), std::vector<int>{i + 1});
    EXPECT_EQ(browser(key.c_str(), code.c_str(), kCtrl), std::vector<int>{i + 1});
    // Alt with a letter does bring the letter as text, which must add nothing: the result stays at
    // two codes.
    EXPECT_EQ(desktop(sym, place, kAlt, key.c_str()), (std::vector<int>{0, scan[i]}));
    EXPECT_EQ(browser(key.c_str(), code.c_str(), kAlt), (std::vector<int>{0, scan[i]}));
  }
}

// Like Case, but with separate modifiers for the two displays, because AltGr is reported
// differently: SDL sets the Right Alt bit, while a browser may report no modifier at all or
// Ctrl+Alt.
struct LayoutCase {
  const char* what;
  int32_t sym;
  int scancode;
  uint16_t mod;  // Right Alt held: KMOD_RALT
  const char* sdl_text;
  const char* key;
  const char* code;
  uint16_t browser_mod;  // Linux browsers report AltGr without Alt; Windows ones as Ctrl+Alt
  // The character the layout types, as its code page 850 byte, or {} when that code page has no
  // such character.
  std::vector<int> expected;
};

// AltGr must type the layout's character and not act as Alt. In the German row AltGr+Q gives 64
// for "@", not the {0, 16} of Alt+Q. The euro sign has no byte in code page 850, so its row
// expects nothing at all: neither a substitute character nor the codes of Alt+E.
TEST(KeyTable, altgr_and_dead_keys_type_the_layouts_characters) {
  const LayoutCase cases[] = {
      {"Brazilian AltGr+2",
       SDLK_2,
       SDL_SCANCODE_2,
       KMOD_RALT,
       "\xC2\xB2",
       "\xC2\xB2",
       "Digit2",
       kNone,
       {253}},
      {"Brazilian AltGr+2, Windows browser",
       SDLK_2,
       SDL_SCANCODE_2,
       KMOD_RALT | KMOD_LCTRL,
       "\xC2\xB2",
       "\xC2\xB2",
       "Digit2",
       kCtrl | kAlt,
       {253}},
      {"German AltGr+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, "@", "@", "KeyQ", kNone, {64}},
      {"Spanish AltGr+2", SDLK_2, SDL_SCANCODE_2, KMOD_RALT, "@", "@", "Digit2", kNone, {64}},
      {"AltGr+E, the euro sign",
       SDLK_e,
       SDL_SCANCODE_E,
       KMOD_RALT,
       "\xE2\x82\xAC",
       "\xE2\x82\xAC",
       "KeyE",
       kNone,
       {}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The press alone can't settle these rows. The text differs from the key's own character, "@"
    // against q for example, and that makes Right Alt count as AltGr.
    EXPECT_EQ(desktop(c.sym, c.scancode, c.mod, c.sdl_text), c.expected) << "desktop";
    // The last argument says AltGr is held. It is what lets the Windows row, which arrives as
    // Ctrl+Alt, type its character 253; without it Ctrl+Alt is read as a combination, as in
    // kTable's Ctrl+Alt+X row with {0, 45}.
    EXPECT_EQ(browser(c.key, c.code, c.browser_mod, true), c.expected) << "browser";
  }
  // A dead key types nothing itself; the key after it brings the composed character.
  platform::DesktopKeys reader;
  // Both presses go through one reader on purpose: the dead key must leave nothing behind that
  // would swallow the text of the next press.
  EXPECT_EQ(desktop(reader, SDLK_UNKNOWN, SDL_SCANCODE_LEFTBRACKET, kNone, ""), std::vector<int>{});
  // The symbol is still plain e, whose code would be 101. The result is 0x82, the code page 850
  // byte of the composed character, so it can only come from the text.
  EXPECT_EQ(desktop(reader, SDLK_e, SDL_SCANCODE_E, kNone, "\xC3\xA9"), std::vector<int>{0x82});
  // A browser reports a dead key with the name "Dead", which must not be taken for text.
  EXPECT_EQ(browser("Dead", "BracketLeft", kNone), std::vector<int>{});
  EXPECT_EQ(browser("\xC3\xA9", "KeyE", kNone), std::vector<int>{0x82});
}

// The counterpart of the AltGr test: when the text is just the key's own character, Right Alt
// selected nothing new, so the press has to give the codes of Alt.
TEST(KeyTable, right_alt_that_types_no_character_of_its_own_is_alt) {
  // On a US layout Right Alt is Alt: X sends the key's own character as text.
  EXPECT_EQ(desktop(SDLK_x, SDL_SCANCODE_X, KMOD_RALT, "x"), (std::vector<int>{0, 45}));
  // With Shift the text is "X" while the symbol is still x. A capital must also count as the key's
  // own character, or this press would type 88.
  EXPECT_EQ(desktop(SDLK_x, SDL_SCANCODE_X, KMOD_RALT | kShift, "X"), (std::vector<int>{0, 45}));
  EXPECT_EQ(desktop(SDLK_1, SDL_SCANCODE_1, KMOD_RALT, "1"), (std::vector<int>{0, 120}));
  // Alt+[ has no code on the console, so the answer is nothing. The "[" that came as text must not
  // be typed in its place, as 91.
  EXPECT_EQ(desktop(SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_RALT, "["),
            std::vector<int>{});
  // A non-typewriter key with Right Alt is read as Alt at once.
  EXPECT_EQ(desktop(SDLK_F6, SDL_SCANCODE_F6, KMOD_RALT, ""), (std::vector<int>{0, 109}));
  // Here altgr is left false, so the Right Alt bit counts as ordinary Alt in the browser too.
  EXPECT_EQ(browser("x", "KeyX", KMOD_RALT), (std::vector<int>{0, 45}));
}

// Checks what the reader remembers between calls. One reader serves the whole test, so the order
// of the blocks matters: each starts from the state the one before it left behind.
TEST(KeyTable, each_press_is_taken_once_by_its_codes_or_by_its_text) {
  platform::DesktopKeys reader;
  std::vector<int> got;
  // Appends to got and never clears it. Blocks that assign got start a new list; a block that
  // doesn't is checked together with the codes collected before it.
  auto sink = [&](const KeyCodes& k) {
    for (int c : codes(k)) got.push_back(c);
  };
  // Text with no press before it (an input method's) is typed.
  reader.text("x2", sink);
  EXPECT_EQ(got, (std::vector<int>{120, 50}));
  // A second text after a combination's press is not typed either.
  got = codes(reader.key_down(platform::Key('x'), platform::sdl_modifiers(kAlt), false));
  // Both texts belong to the one Alt+X press, so neither may add 120 to the {0, 45} already given.
  reader.text("x", sink);
  reader.text("x", sink);
  EXPECT_EQ(got, (std::vector<int>{0, 45}));
  // Once the key is let go, text that comes without a press of its own is typed again.
  reader.key_up();
  reader.text("\xC2\xB2", sink);
  EXPECT_EQ(got, (std::vector<int>{0, 45, 253}));
  // A key that brings no text of its own leaves the text after it alone.
  got = codes(reader.key_down(platform::Key::kDown, platform::sdl_modifiers(kNone), false));
  reader.text("x", sink);
  EXPECT_EQ(got, (std::vector<int>{0, 80, 120}));
  // Held down: every repeat is a press with its text.
  got.clear();
  // There is no key_up between the rounds, as with a key held down. Three rounds must give three
  // codes: six would mean that the press and its text were both counted, and one that the repeats
  // were lost.
  for (int i = 0; i < 3; ++i) {
    for (int c : codes(reader.key_down(platform::Key('c'), platform::sdl_modifiers(kNone), false)))
      got.push_back(c);
    reader.text("c", sink);
  }
  EXPECT_EQ(got, (std::vector<int>{99, 99, 99}));
  // After Right Alt decided one press, the next plain press types again.
  got = codes(reader.key_down(platform::Key('2'), platform::sdl_modifiers(KMOD_RALT), true));
  reader.text("\xC2\xB2", sink);
  reader.text("\xC2\xB2", sink);
  // Again without a key_up: a new press is enough to clear what the Right Alt press left, so the
  // "s" that follows is typed as 115.
  for (int c : codes(reader.key_down(platform::Key('s'), platform::sdl_modifiers(kNone), false)))
    got.push_back(c);
  reader.text("s", sink);
  EXPECT_EQ(got, (std::vector<int>{253, 115}));
}

// The codes the program compares, found by the program itself: every code, plain and as the
// second code of an extended key, is given to the scripted program at each of its screens; a
// code is compared when it changes the screen, the stored equations or how main ends there.
class ComparedCodes : public CurvanaTest {
 protected:
  // What a run leaves behind that a key could have changed. The comparison is the defaulted one,
  // so a member added here takes part in it without further work.
  struct Outcome {
    std::vector<uint8_t> screen;
    // The six equation slots and the two counters joined into one string, so that a single
    // comparison covers them.
    std::string store;
    // Stays at -1 when the run stopped because the script ended, which sets such a run apart from
    // one where main returned some other value.
    int result = -1;  // main's, when it returned
    bool operator==(const Outcome&) const = default;
  };
  // Runs the whole program from a clean start with the given keys and records how it ended. Runs
  // must not influence one another, since the test below puts any difference between two of them
  // down to the added key.
  Outcome play(const Keys& script) {
    // Must come before the run: equations stored by the previous script would otherwise still be
    // there and make two outcomes differ for no reason of the key's.
    reset_program_state();
    platform::ScriptedDisplay display(script);
    platform::set_display(&display);
    Outcome out;
    try {
      // Ends in one of two ways: main returns, or the display throws Ended. The exception is an
      // expected end, so it is caught and the state is still recorded below.
      out.result = curvana_main();
    } catch (const platform::ScriptedDisplay::Ended&) {
    }
    out.screen = snapshot();
    // Slots are numbered from 1. The newline after each keeps their borders visible, so "ab"
    // followed by an empty slot doesn't compare equal to "a" followed by "b".
    for (int16_t k = 1; k <= 6; ++k) out.store += std::string(slot(k)) + "\n";
    // The space keeps the two numbers apart: 1 and 12 must not read the same as 11 and 2.
    out.store += std::to_string(teq) + " " + std::to_string(eq);
    // Puts the fixture's own display back, since the scripted one is a local that is gone once
    // this function returns. The name here is the fixture's screen, not the outcome's member.
    platform::set_display(&screen);
    return out;
  }
};

// Compares the list in program_compares with the program's real behaviour, in both directions.
// When the program gains a screen that reacts to a new code, a stage leading there is needed as
// well; otherwise the code, once listed, is reported as changing nothing.
TEST_F(ComparedCodes, are_the_codes_that_change_something_on_some_screen) {
  using namespace keys;
  // Every stage begins with this script, so the questions and the plot have an equation to work
  // on.
  const Keys stored = ENTER + text("x+1=0") + ENTER;  // one equation, back at the menu
  const struct {
    const char* screen;
    Keys keys;
  } stages[] = {
      {"the menu", stored},
      {"the menu on Sair", stored + LEFT},
      {"the editor with text in it", stored + ENTER + text("2x")},
      {"the Apagar question", stored + menu(1, 3)},
      {"the Limpar question", stored + menu(1, 6)},
      {"the plot screen", stored + menu(1, 7)},
  };
  // Holds bare codes, without noting the stage or whether a 0 came first, because program_compares
  // is also asked about a single byte. Plain "-" and Alt+X, for example, share the entry 45.
  std::set<int> found;
  for (const auto& stage : stages) {
    // Two baselines, because a 0 may have an effect of its own. An extended pair is compared with
    // the run that already has the 0, so what differs is due to the second code alone.
    const Outcome before = play(stage.keys), before_extended = play(stage.keys + Keys{0});
    // Goes through every byte value, so a stage costs up to 514 runs of the program, two baselines
    // and 512 trials, and the six stages up to 3084. Further stages lengthen the test accordingly.
    for (int code = 0; code < 256; ++code) {
      const int16_t c = static_cast<int16_t>(code);
      // One difference in either form is enough. The second run is skipped when the plain code has
      // already made one.
      if (play(stage.keys + Keys{c}) != before || play(stage.keys + Keys{0, c}) != before_extended)
        found.insert(code);
    }
  }
  // The codes are gathered into strings, so a failure names all the wrong ones at once instead of
  // stopping at the first.
  std::string unlisted, idle;
  for (int code = 0; code < 256; ++code) {
    const bool listed = platform::program_compares(static_cast<uint8_t>(code));
    if (found.count(code) && !listed) unlisted += " " + std::to_string(code);
    if (!found.count(code) && listed) idle += " " + std::to_string(code);
  }
  EXPECT_EQ(unlisted, "") << "codes the program acts on that program_compares leaves out";
  EXPECT_EQ(idle, "") << "codes program_compares holds that change nothing on any screen";
}

// An extended key is judged by its second code, so it can share its answer with a character: Alt+1
// is {0, 120} and x is 120, F2 is {0, 60} and "<" is 60. Changing the answer for one changes it
// for the other. Case counts as well: x is the program's, X (88) is not.
TEST(KeyTable, the_browser_keeps_the_keys_the_program_has_no_use_for) {
  const struct {
    const char* what;
    const char* key;
    const char* code;
    uint16_t mod;
    bool program_takes;
  } cases[] = {
      // The program's: a code it compares, an extended key by its scan code.
      {"F2", "F2", "F2", kNone, true},
      {"F3", "F3", "F3", kNone, true},
      {"F6", "F6", "F6", kNone, true},
      {"Ctrl+F6", "F6", "F6", kCtrl, true},
      {"Delete", "Delete", "Delete", kNone, true},
      {"Alt+X", "x", "KeyX", kAlt, true},
      {"Alt+1", "1", "Digit1", kAlt, true},
      {"Alt+N", "n", "KeyN", kAlt, true},
      {"Ctrl+H", "h", "KeyH", kCtrl, true},
      {"Ctrl+M", "m", "KeyM", kCtrl, true},
      {"Ctrl+[", "[", "BracketLeft", kCtrl, true},
      {"Ctrl+C", "c", "KeyC", kCtrl, true},
      {"Ctrl+2", "2", "Digit2", kCtrl, true},
      {"Ctrl+Left", "ArrowLeft", "ArrowLeft", kCtrl, true},
      {"Ctrl+Right", "ArrowRight", "ArrowRight", kCtrl, true},
      {"Backspace", "Backspace", "Backspace", kNone, true},
      {"Enter", "Enter", "Enter", kNone, true},
      {"Escape", "Escape", "Escape", kNone, true},
      {"Up", "ArrowUp", "ArrowUp", kNone, true},
      {"keypad 2, Num Lock off", "ArrowDown", "Numpad2", kNone, true},
      {"x", "x", "KeyX", kNone, true},
      {"S", "S", "KeyS", kShift, true},
      {"P", "P", "KeyP", kShift, true},
      {"<", "<", "Comma", kShift, true},
      {"(", "(", "Digit9", kShift, true},
      // The browser's.
      {"Tab", "Tab", "Tab", kNone, false},
      {"Shift+Tab", "Tab", "Tab", kShift, false},
      {"Alt+F", "f", "KeyF", kAlt, false},
      {"Alt+D", "d", "KeyD", kAlt, false},
      {"Shift+F6", "F6", "F6", kShift, false},
      {"Alt+Left", "ArrowLeft", "ArrowLeft", kAlt, false},
      {"F5", "F5", "F5", kNone, false},
      {"Ctrl+R", "r", "KeyR", kCtrl, false},
      {"F12", "F12", "F12", kNone, false},
      {"F1", "F1", "F1", kNone, false},
      {"Ctrl+Enter", "Enter", "Enter", kCtrl, false},
      {"Ctrl+Backspace", "Backspace", "Backspace", kCtrl, false},
      {"Ctrl+-", "-", "Minus", kCtrl, false},
      {"Home", "Home", "Home", kNone, false},
      {"Space", " ", "Space", kNone, false},
      {"a", "a", "KeyA", kNone, false},
      {"X", "X", "KeyX", kShift, false},
      {"squared sign", "\xC2\xB2", "Backquote", kNone, false},
  };
  for (const auto& c : cases) {
    // Uses the same mapping as the table tests, so the answer is about the codes and not the key's
    // name. Keys that map to nothing, such as F12 or Alt+Left, must be left to the browser.
    const KeyCodes k =
        platform::map_browser_key(c.key, c.code, platform::sdl_modifiers(c.mod), false);
    EXPECT_EQ(platform::program_takes(k), c.program_takes) << c.what;
  }
}

// The page holds back from the browser only the keys that would open a find bar capturing the
// next keys: `/` and `'` however the layout types them.
TEST(KeyTable, the_page_keeps_only_the_quick_find_keys_from_the_browser) {
  const struct {
    const char* what;
    const char* key;
    const char* code;
    uint16_t mod;
    bool kept;
  } cases[] = {
      {"/ on a US keyboard", "/", "Slash", kNone, true},
      {"/ on the keypad", "/", "NumpadDivide", kNone, true},
      {"/ as Shift+7 (Portuguese, Brazilian)", "/", "Digit7", kShift, true},
      {"/ on ABNT2's own key", "/", "IntlRo", kNone, true},
      {"'", "'", "Quote", kNone, true},
      {"' as Shift+2 (Portuguese)", "'", "Minus", kNone, true},
      {"Ctrl+/", "/", "Slash", kCtrl, false},
      {"Alt+/", "/", "Slash", kAlt, false},
      {"?", "?", "Slash", kShift, false},
      {"\"", "\"", "Quote", kShift, false},
      {"Tab", "Tab", "Tab", kNone, false},
      {"F6", "F6", "F6", kNone, false},
      {"Alt+F", "f", "KeyF", kAlt, false},
      {"Ctrl+L", "l", "KeyL", kCtrl, false},
      {"Ctrl+F", "f", "KeyF", kCtrl, false},
      {"a", "a", "KeyA", kNone, false},
      {"Space", " ", "Space", kNone, false},
      {"dead acute", "Dead", "Quote", kNone, false},
  };
  // The decision rests on the character and the modifiers, so "/" is kept from any place on the
  // keyboard. Shift must not rule it out, since some layouts need it to type "/", while Ctrl or
  // Alt makes the press a combination that is not kept.
  for (const auto& c : cases)
    EXPECT_EQ(platform::page_keeps(c.key, platform::sdl_modifiers(c.mod)), c.kept) << c.what;
}

// F11, F12 and Shift+F12 give no codes in kTable, so the program loses nothing when the window
// takes them. Enter goes to full screen only with Alt; plain and with Ctrl it must still reach the
// program, which gets 13 and 10.
TEST(KeyTable, the_window_keeps_full_screen_and_the_picture_key_and_nothing_else) {
  using platform::KeyRoute;
  const struct {
    const char* what;
    int32_t sym;
    int scancode;
    uint16_t mod;
    KeyRoute expected;
  } cases[] = {
      {"F11", SDLK_F11, SDL_SCANCODE_F11, kNone, KeyRoute::kFullScreen},
      {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kAlt, KeyRoute::kFullScreen},
      {"Alt+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, kAlt, KeyRoute::kFullScreen},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, kNone, KeyRoute::kPicture},
      {"Shift+F12", SDLK_F12, SDL_SCANCODE_F12, kShift, KeyRoute::kPicture},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kNone, KeyRoute::kProgram},
      {"Ctrl+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kCtrl, KeyRoute::kProgram},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, kNone, KeyRoute::kProgram},
      {"Alt+F6", SDLK_F6, SDL_SCANCODE_F6, kAlt, KeyRoute::kProgram},
  };
  // The routes are checked for the window host, with a callback that answers false on every row.
  for (const auto& c : cases)
    EXPECT_EQ(
        platform::route_key(platform::Host::kWindow,
                            {platform::sdl_key(c.sym, c.scancode), platform::sdl_modifiers(c.mod)},
                            [] { return false; }),
        c.expected)
        << c.what;
}

// Holds the two sources of characters together: a browser `key` that is one character must give
// the byte the desktop makes of the same text. Longer names are names of keys and not text, so
// "ab" must give nothing rather than its first letter.
TEST(KeyTable, browser_characters_are_the_desktop_text_bytes) {
  // The desktop takes characters from text input, the browser from the key event's name.
  for (const char* text :
       {"x", "X", "2", "<", "@", "+", "(", " ", "\xC3\xA7", "\xC3\xA3", "\xC2\xB2", "\xC3\x89"}) {
    SCOPED_TRACE(text);
    std::vector<int> text_bytes;
    // Takes the expected bytes from the conversion itself instead of writing them out, so this
    // test checks agreement; the actual numbers are pinned in kTable.
    platform::cp850_from_utf8(text, [&](uint8_t b) { text_bytes.push_back(b); });
    // An ASSERT, because the comparisons below make sense only for a character that became exactly
    // one byte.
    ASSERT_EQ(text_bytes.size(), 1u);
    // The empty code shows that a plain character needs no key place: `key` alone decides.
    EXPECT_EQ(browser(text, "", kNone), text_bytes);
    EXPECT_EQ(browser(text, "", kNone, true), text_bytes);  // AltGr held
  }
  // No code page 850 byte, or no character at all: nothing.
  for (const char* key : {"\xE2\x82\xAC", "Shift", "Dead", "F11", "F13", "", "ab"})
    EXPECT_EQ(browser(key, "", kNone), std::vector<int>{}) << key;
}

}  // namespace
