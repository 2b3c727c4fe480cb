// Test helpers for the board and the line editor: panel geometry, captions, the editor's field.
#pragma once
#include <cstring>
#include <functional>
#include <string>

#include "support/fixture.h"
#include "platform/library/font.h"
#include "platform/view/program_view.h"

namespace book {

// Panel k (1 to 6): top-left corner of its box (200 x 180).
inline int panel_x(int k) {
  return 10 + 210 * ((k - 1) % 3);
}
inline int panel_y(int k) {
  return 60 + 190 * ((k - 1) / 3);
}
// The editor's field (and the equation text of the panel) lies 10 right of and 60 below it.
inline int field_x(int k) {
  return panel_x(k) + 10;
}
inline int field_y(int k) {
  return panel_y(k) + 60;
}

inline std::string caption(int k) {
  return cp850("Equação ") + static_cast<char>('0' + k);
}

// The caption drawn in red; 0 when none is, -1 when more than one is.
inline int red_caption() {
  int found = 0;
  for (int k = 1; k <= 6; ++k)
    if (read_text(panel_x(k) + 62, panel_y(k) + 8, 9, 4) == caption(k)) found = found ? -1 : k;
  return found;
}

// True when every caption other than the red one reads blue.
inline bool other_captions_blue() {
  int red = red_caption();
  for (int k = 1; k <= 6; ++k)
    if (k != red && read_text(panel_x(k) + 62, panel_y(k) + 8, 9, 1) != caption(k)) return false;
  return true;
}

// True when panel k shows nothing but its caption: the face above and below the caption's row
// is plain light grey.
inline bool panel_empty(int k) {
  int x1 = panel_x(k), y1 = panel_y(k);
  int above = 199 * 7, below = 199 * (179 - 15);
  return count_colour(x1 + 1, y1 + 1, x1 + 199, y1 + 7, 7) == above &&
         count_colour(x1 + 1, y1 + 16, x1 + 199, y1 + 179, 7) == below;
}

// The equation typed in the editor's field at (x, y): cell i is read in black at
// (x + 5 + 7 i, y + 7). Cells are 7 pixels apart, so each cell is matched on its first seven
// columns only (the glyphs of the editor's alphabet leave the eighth column empty). Blank cells
// read as spaces and trailing ones are dropped; a cell that matches no glyph reads as '?'.
inline std::string field_text(int x, int y) {
  static const std::string alphabet = std::string("0123456789+-=()xycst") + QUADRADO;
  std::string out;
  for (int i = 0; i < TAMEQ; ++i) {
    unsigned char rows[8];
    for (int row = 0; row < 8; ++row) {
      rows[row] = 0;
      for (int col = 0; col < 7; ++col)
        if (platform::pixel_at(x + 5 + 7 * i + col, y + 7 + row) == 0)
          rows[row] |= static_cast<unsigned char>(0x80 >> col);
    }
    char found = '?';
    if (std::memcmp(rows, "\0\0\0\0\0\0\0\0", 8) == 0) found = ' ';
    for (char g : alphabet) {
      bool same = true;
      for (int row = 0; row < 8; ++row)
        if ((platform::font8x8[static_cast<unsigned char>(g)][row] & 0xFE) != rows[row])
          same = false;
      if (same) found = g;
    }
    out.push_back(found);
  }
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

inline std::string field_text_of_panel(int k) {
  return field_text(field_x(k), field_y(k));
}

// The text of slot k before its first zero.
inline std::string slot_text(int k) {
  return std::string(slot(static_cast<int16_t>(k)));
}

inline const std::string& idle_message() {
  static const std::string m(platform::program_view::idle_message());
  return m;
}

// The whole status line read in blue, trailing blanks dropped.
inline std::string status_line() {
  std::string s = read_text(20, 452, 74, 1);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A script of keys for a run that starts on "Novo". Each menu command is reached by Down
// presses from the entry highlighted last, which the script remembers; calls are chained so
// that they append in order: Script().novo("x=1").anterior().editar().type("2").enter().
class Script {
 public:
  Script& command(int entry) {
    add(keys::menu(at_, entry));
    at_ = entry;
    return *this;
  }
  Script& novo() { return command(1); }
  Script& novo(const std::string& utf8) { return novo().type(utf8).enter(); }
  Script& editar() { return command(2); }
  Script& apagar() { return command(3); }
  Script& anterior() { return command(4); }
  Script& proximo() { return command(5); }
  Script& limpar() { return command(6); }

  Script& type(const std::string& utf8) { return add(keys::text(utf8)); }
  Script& add(const Keys& more) {
    keys_ = keys_ + more;
    return *this;
  }
  Script& enter() { return add(keys::ENTER); }
  Script& esc() { return add(keys::ESC); }
  Script& backspace(int times = 1) {
    for (int i = 0; i < times; ++i) add(keys::BACKSPACE);
    return *this;
  }

  // The index of the next key: a hook at this index sees the screen as the keys so far left it.
  uint64_t here() const { return keys_.size(); }
  const Keys& keys() const { return keys_; }

 private:
  Keys keys_;
  int at_ = 1;
};

// The fixture with a hook into a run: `at_key`(n, action) runs the action just before the key
// with index n (from 0) is read, that is, after the program has handled the first n keys.
class BookTest : public CurvanaTest {
 protected:
  void at_key(uint64_t n, std::function<void()> action) {
    auto previous = screen.on_key;
    screen.on_key = [this, n, action, previous] {
      if (previous) previous();
      if (screen.keys_read() == n) action();
    };
  }

  // Runs `script` on a fresh program and display, for tables of cases within one test. Returns
  // true when the keys ran out with the program still running.
  bool run(const Script& script) { return CurvanaTest::run(script.keys()); }
  using CurvanaTest::run;

  bool run_fresh(const Keys& script) {
    reset_program_state();
    platform::ScriptedDisplay display;
    platform::set_display(&display);
    display.add_keys(script);
    bool ran_out = false;
    try {
      curvana_main();
    } catch (const platform::ScriptedDisplay::Ended&) {
      ran_out = true;
    }
    platform::set_display(&screen);
    return ran_out;
  }
};

}  // namespace book
