// Shared test fixture: runs the real program on the scripted display and reads the screen back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FUNCTION.h"
#include "platform/script/display_script.h"
#include "platform/library/graphics.h"

// The program's main, compiled for the tests under this name.
int curvana_main();

using Keys = std::vector<int16_t>;
Keys operator+(Keys left, const Keys& right);

namespace keys {
// The codes of typed text: UTF-8 in, one code page 850 byte per character.
Keys text(std::string_view utf8);
extern const Keys ENTER, ESC, BACKSPACE, UP, DOWN, LEFT, RIGHT, DEL;
// Function key n (1 to 10): 0 and its scan code.
Keys F(int n);
// Moves the menu highlight from entry `from` to entry `to` with Down presses, then Enter.
Keys menu(int from, int to);
}  // namespace keys

// UTF-8 text as the code page 850 bytes the program stores and draws ("x²" gives 'x', 0xFD).
std::string cp850(std::string_view utf8);

// The text at (x, y) in `colour`, read cell by cell against the font: each 8x8 cell becomes the
// glyph whose set pixels are exactly the pixels of that colour there, or '?' when none is.
std::string read_text(int x, int y, size_t cells, int colour);

// The menu labels (entries 1 to 8) and the column of each label on row 37, as the program view
// gives them.
extern const char* const* const kMenuLabels;
extern const int* const kMenuLabelX;

// The menu entry whose label is red; 0 when none is, -1 when more than one is.
int menu_highlight();

// Number of pixels of `colour` in the box, corners inclusive.
int count_colour(int x1, int y1, int x2, int y2, int colour);

// Writes the current screen to a PNG under the test output directory and returns its path.
std::string save_screen(const std::string& name);

// A copy of the whole screen.
std::vector<uint8_t> snapshot();

// Describes where two screens differ ("" when they are equal); writes both as PNG when they do.
std::string compare_screens(const std::vector<uint8_t>& expected,
                            const std::vector<uint8_t>& actual, const std::string& name);

// Empties the equation store, the registers and the screen.
void reset_program_state();

class CurvanaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs main with `script`. Returns true when the keys ran out with the program still running
  // (the screen then shows where it stopped), false when main returned; see main_result.
  bool run(const Keys& script);

  // Copies the screen into *out just before the key with index `n` (from 0) of the run is read,
  // that is, after the program has handled the first n keys.
  void capture_before_key(uint64_t n, std::vector<uint8_t>* out);

  platform::ScriptedDisplay screen;
  int main_result = -1;
};
