// What the fuzzers share: the editor's alphabet, the screen readers, the store's invariants and
// the step bound of a plot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// The bytes the line editor can store (the squared sign is 0xFD).
extern const char kAlphabet[];
extern const size_t kAlphabetSize;
bool in_alphabet(unsigned char ch);

// Texts of the status line.
extern const char kIdleMessage[];
extern const char kEditorMessage[];
extern const char kEraseQuestion[];
extern const char kClearQuestion[];
extern const char kPlotHint[];

// Set when inputs are replayed rather than fuzzed: every input then gets every check, the
// slow ones included.
extern bool every_check;

// Reports a broken guarantee and aborts, so that libFuzzer keeps the input as a crash and a
// replayed regression case fails.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when the cells from (x, y) show exactly `n` bytes of `text` in `colour`: in every 8x8
// cell the pixels of that colour are the glyph's set pixels and no others.
bool shows_text(int x, int y, const char* text, size_t n, int colour);
bool shows_text(int x, int y, const std::string& text, int colour);

// True when no pixel of `colour` lies in the box (corners inclusive, clipped to the screen).
bool free_of(int x1, int y1, int x2, int y2, int colour);

// The cells from (x, y) read back as text in `colour`: each cell becomes the byte whose glyph is
// exactly its pixels of that colour ('?' when none is; an empty cell reads as a space).
std::string read_cells(int x, int y, size_t cells, int colour);

// True when `line` holds "inf" or "nan" in either case: what a formatted infinity or NaN shows.
bool shows_inf_or_nan(const std::string& line);

// The text of a slot: its bytes before the first zero, at most 20.
std::string slot_text(int16_t n);

// Panel geometry of the board.
struct Panel {
  int x1, y1, x2, y2;  // box
  int text_x, text_y;  // the equation text; kind label 20 above, result lines 20 to 80 below
  int caption_x, caption_y;
};
Panel panel(int16_t k);
std::string caption(int16_t k);

// Adds n to a named count of this process (key strokes, texts, plots). When the process ends
// the counts are appended as one line "name value ..." to the file that CURVANA_FUZZ_STATS names.
void tally(const char* name, uint64_t n = 1);

// Empties the store, the registers and the screen, as at the start of a run.
void reset_program();

// The most plot steps (delay calls) an equation may take, worked out from what calcula gives
// for it; anything beyond is a plot that does not end.
uint64_t step_bound(int16_t type, float pa, float pb, float pr);

// The bound for plotting slots 1 to `count` as the plot screen does.
uint64_t store_step_bound(int16_t count);

}  // namespace fuzzing
