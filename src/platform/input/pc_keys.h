// The PC console's keyboard: which codes a key press gives, by the key and the modifiers held,
// and which of those codes the program looks at. Both displays translate their key events onto
// this one table.
#pragma once
#include <cstdint>

namespace platform {

// The codes one key press delivers: none, one plain code, or 0 and a scan code.
struct KeyCodes {
  int count = 0;
  uint8_t code[2] = {0, 0};
};

// One plain code, and an extended key: 0 and then its scan code.
constexpr KeyCodes plain(uint8_t code) {
  KeyCodes k;
  k.count = 1;
  k.code[0] = code;
  return k;
}
constexpr KeyCodes extended(uint8_t scan_code) {
  KeyCodes k;
  k.count = 2;
  k.code[1] = scan_code;
  return k;
}

// Scan codes of the cursor keys and F1, the second code of their extended keys.
namespace scan {
constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
constexpr uint8_t kInsert = 82, kDelete = 83;
constexpr uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
}  // namespace scan

// Modifier state of a key press, independent of the window system.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

// A key of the PC keyboard, by its place. The keys of the typewriter block are named by the
// character they carry on a US keyboard (Key('a'), Key('2'), Key('['), Key(' ')); the others
// have names of their own. The cursor pad (the separate arrows, Home ... Delete) and the numeric
// keypad are different keys: only the keypad follows Num Lock.
enum class Key : uint8_t {
  kNone = 0,
  kEscape = 0x80,
  kEnter,
  kBackspace,
  kTab,
  kF1,  // F1 to F12 follow in order
  kF12 = kF1 + 11,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kPrintScreen,
  kBackslash102,  // the extra key beside the left Shift of international keyboards
  kKeypad0,       // keypad 0 to 9 follow in order
  kKeypad9 = kKeypad0 + 9,
  kKeypadDecimal,
  kKeypadEnter,
  kKeypadPlus,
  kKeypadMinus,
  kKeypadMultiply,
  kKeypadDivide,
};

// The typewriter key carrying `ch` on a US keyboard, unshifted (a letter in either case).
constexpr Key typewriter_key(char ch) {
  return static_cast<Key>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
}
constexpr Key function_key(int n) {  // F1 to F12
  return static_cast<Key>(static_cast<int>(Key::kF1) + n - 1);
}
constexpr Key keypad_digit(int n) {
  return static_cast<Key>(static_cast<int>(Key::kKeypad0) + n);
}

// What a key press gives on the console.
struct PcPress {
  // The key types the character the keyboard layout gives it (with Shift, AltGr or a dead key
  // before it, as the layout has it): the display takes that character from its text input.
  bool character = false;
  KeyCodes codes;  // otherwise these codes; none when the console reports nothing
};

// The console codes of a key pressed with the given modifiers.
PcPress pc_press(Key key, Modifiers mods);

// True when the program compares `code` anywhere: in the menu, the editor, the questions or on
// the plot screen.
bool program_compares(uint8_t code);

// True when a key press giving `codes` means something to the program: its character code, or
// for an extended key its scan code (the 0 before it matches nothing), is one it compares.
bool program_takes(const KeyCodes& codes);

}  // namespace platform
