// The PC console's key table: the codes of the BIOS keyboard service that DOS reads a key with
// (the one for the original 84-key layout), so keys and combinations that only the later
// enhanced keyboard reports (F11, F12, Alt with the arrows, Ctrl with Up and Down...) give
// nothing.
#include "platform/input/pc_keys.h"

namespace platform {

namespace {

// A cell of the table: nothing, the layout's character, a plain code, or 0 and a scan code.
constexpr int kNo = -1;
constexpr int kChar = -2;
constexpr int X(int scan) {
  return 0x100 | scan;
}

struct Row {
  Key key;
  int normal, shift, ctrl, alt;
};

constexpr Key K(char ch) {
  return typewriter_key(ch);
}

// Every key but F1 to F10 (which follow a pattern, see pc_press), with its codes alone, with
// Shift, with Ctrl and with Alt. Alt with a letter gives 0 and the letter key's scan code; Alt
// with the top row gives codes of their own, 120 to 131.
constexpr Row kRows[] = {
    {Key::kEscape, 27, 27, 27, kNo},
    {K('1'), kChar, kChar, kNo, X(120)},
    {K('2'), kChar, kChar, X(3), X(121)},  // Ctrl+2 is the NUL key: 0, then 3
    {K('3'), kChar, kChar, kNo, X(122)},
    {K('4'), kChar, kChar, kNo, X(123)},
    {K('5'), kChar, kChar, kNo, X(124)},
    {K('6'), kChar, kChar, 30, X(125)},
    {K('7'), kChar, kChar, kNo, X(126)},
    {K('8'), kChar, kChar, kNo, X(127)},
    {K('9'), kChar, kChar, kNo, X(128)},
    {K('0'), kChar, kChar, kNo, X(129)},
    {K('-'), kChar, kChar, 31, X(130)},
    {K('='), kChar, kChar, kNo, X(131)},
    {Key::kBackspace, 8, 8, 127, kNo},
    {Key::kTab, 9, X(15), kNo, kNo},
    {K('q'), kChar, kChar, 17, X(16)},
    {K('w'), kChar, kChar, 23, X(17)},
    {K('e'), kChar, kChar, 5, X(18)},
    {K('r'), kChar, kChar, 18, X(19)},
    {K('t'), kChar, kChar, 20, X(20)},
    {K('y'), kChar, kChar, 25, X(21)},
    {K('u'), kChar, kChar, 21, X(22)},
    {K('i'), kChar, kChar, 9, X(23)},
    {K('o'), kChar, kChar, 15, X(24)},
    {K('p'), kChar, kChar, 16, X(25)},
    {K('['), kChar, kChar, 27, kNo},
    {K(']'), kChar, kChar, 29, kNo},
    {Key::kEnter, 13, 13, 10, kNo},
    {K('a'), kChar, kChar, 1, X(30)},
    {K('s'), kChar, kChar, 19, X(31)},
    {K('d'), kChar, kChar, 4, X(32)},
    {K('f'), kChar, kChar, 6, X(33)},
    {K('g'), kChar, kChar, 7, X(34)},
    {K('h'), kChar, kChar, 8, X(35)},
    {K('j'), kChar, kChar, 10, X(36)},
    {K('k'), kChar, kChar, 11, X(37)},
    {K('l'), kChar, kChar, 12, X(38)},
    {K(';'), kChar, kChar, kNo, kNo},
    {K('\''), kChar, kChar, kNo, kNo},
    {K('`'), kChar, kChar, kNo, kNo},
    {K('\\'), kChar, kChar, 28, kNo},
    {K('z'), kChar, kChar, 26, X(44)},
    {K('x'), kChar, kChar, 24, X(45)},
    {K('c'), kChar, kChar, 3, X(46)},
    {K('v'), kChar, kChar, 22, X(47)},
    {K('b'), kChar, kChar, 2, X(48)},
    {K('n'), kChar, kChar, 14, X(49)},
    {K('m'), kChar, kChar, 13, X(50)},
    {K(','), kChar, kChar, kNo, kNo},
    {K('.'), kChar, kChar, kNo, kNo},
    {K('/'), kChar, kChar, kNo, kNo},
    {Key::kBackslash102, kChar, kChar, kNo, kNo},
    {K(' '), kChar, kChar, 32, 32},
    // The cursor pad: Shift changes nothing, Ctrl gives its own codes on the keys that had one.
    {Key::kUp, X(72), X(72), kNo, kNo},
    {Key::kDown, X(80), X(80), kNo, kNo},
    {Key::kLeft, X(75), X(75), X(115), kNo},
    {Key::kRight, X(77), X(77), X(116), kNo},
    {Key::kHome, X(71), X(71), X(119), kNo},
    {Key::kEnd, X(79), X(79), X(117), kNo},
    {Key::kPageUp, X(73), X(73), X(132), kNo},
    {Key::kPageDown, X(81), X(81), X(118), kNo},
    {Key::kInsert, X(82), X(82), kNo, kNo},
    {Key::kDelete, X(83), X(83), kNo, kNo},
    // Print Screen alone prints the screen; only Ctrl+Print Screen reaches a program.
    {Key::kPrintScreen, kNo, kNo, X(114), kNo},
    // The keypad: the cursor keys in the normal column, the digits in the Shift column; Num Lock
    // swaps the two. Alt with a keypad digit starts a character typed by its decimal code, which
    // gives nothing by itself.
    {keypad_digit(7), X(71), '7', X(119), kNo},
    {keypad_digit(8), X(72), '8', kNo, kNo},
    {keypad_digit(9), X(73), '9', X(132), kNo},
    {keypad_digit(4), X(75), '4', X(115), kNo},
    {keypad_digit(5), kNo, '5', kNo, kNo},
    {keypad_digit(6), X(77), '6', X(116), kNo},
    {keypad_digit(1), X(79), '1', X(117), kNo},
    {keypad_digit(2), X(80), '2', kNo, kNo},
    {keypad_digit(3), X(81), '3', X(118), kNo},
    {keypad_digit(0), X(82), '0', kNo, kNo},
    {Key::kKeypadDecimal, X(83), '.', kNo, kNo},
    {Key::kKeypadEnter, 13, 13, 10, kNo},
    {Key::kKeypadPlus, '+', '+', kNo, kNo},
    {Key::kKeypadMinus, '-', '-', kNo, kNo},
    {Key::kKeypadMultiply, '*', '*', kNo, kNo},
    {Key::kKeypadDivide, '/', '/', kNo, kNo},
};

bool is_keypad_number(Key key) {
  return (key >= Key::kKeypad0 && key <= Key::kKeypad9) || key == Key::kKeypadDecimal;
}

PcPress cell(int value) {
  PcPress p;
  if (value == kChar)
    p.character = true;
  else if (value >= 0x100)
    p.codes = extended(static_cast<uint8_t>(value & 0xFF));
  else if (value >= 0)
    p.codes = plain(static_cast<uint8_t>(value));
  return p;
}

// The column the modifiers pick: Alt before Ctrl before Shift, as the BIOS tests them.
int column(const Row& row, Modifiers mods) {
  if (mods.alt) return row.alt;
  if (mods.ctrl) return row.ctrl;
  bool shifted = mods.shift;
  if (is_keypad_number(row.key) && mods.num_lock) shifted = !shifted;
  return shifted ? row.shift : row.normal;
}

}  // namespace

PcPress pc_press(Key key, Modifiers mods) {
  if (key >= Key::kF1 && key <= function_key(10)) {
    // F1 to F10: scan codes 59 to 68; with Shift 84 to 93, Ctrl 94 to 103, Alt 104 to 113.
    const int n = static_cast<int>(key) - static_cast<int>(Key::kF1);
    const int base = mods.alt ? 104 : mods.ctrl ? 94 : mods.shift ? 84 : 59;
    return cell(X(base + n));
  }
  for (const Row& row : kRows)
    if (row.key == key) return cell(column(row, mods));
  return {};  // F11, F12 and keys the console does not have
}

bool program_compares(uint8_t code) {
  // Gathered from every place the program reads a key: the menu (the arrows' scan codes, Enter),
  // the questions (S, s, N, n), the editor (its alphabet, <, @, Ctrl+C, Backspace, Enter,
  // Escape) and the plot screen (Escape).
  if (code >= '0' && code <= '9') return true;
  switch (code) {
    case 3:
    case 8:
    case 13:
    case 27:
    case '(':
    case ')':
    case '+':
    case '-':
    case '<':
    case '=':
    case '@':
    case 'H':  // 72, 75, 77 and 80 are the arrows' scan codes
    case 'K':
    case 'M':
    case 'N':
    case 'P':
    case 'S':
    case 'c':
    case 'n':
    case 's':
    case 't':
    case 'x':
    case 'y':
      return true;
    default:
      return false;
  }
}

bool program_takes(const KeyCodes& codes) {
  if (codes.count == 1) return program_compares(codes.code[0]);
  if (codes.count == 2) return program_compares(codes.code[1]);
  return false;
}

}  // namespace platform
