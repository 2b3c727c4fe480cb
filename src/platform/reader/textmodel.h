// The text model of the screen: every character cell that outtextxy drew and that the screen
// still shows, with its place and colour, kept up to date by the graphics library as anything is
// drawn over it; and the curves begun on a cleared screen. Screen readers are fed from it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/library/graphics.h"
#include "platform/view/program_view.h"  // Required for: PlotSteps

namespace platform {

// One character cell as drawn: the top-left corner of its 8x8 box, its colour and its byte.
struct TextCell {
  int16_t x, y;
  uint8_t colour;
  uint8_t byte;
};

class TextModel {
 public:
  // The cells the screen shows, in the order they were drawn.
  const std::vector<TextCell>& cells() const { return cells_; }
  // Colours of the curves begun since the screen was last cleared, in order.
  const std::vector<uint8_t>& curves() const { return curves_; }
  // Counts every change of the cells or of the curves; equal counts mean nothing changed.
  uint64_t revision() const { return revision_; }

  // The hooks of the drawing operations, called through the library's listener list after each
  // has drawn (platform/host/screen_listeners.cpp).
  void cleared();
  void filled(int left, int top, int right, int bottom);  // a bar, clipped, corners inclusive
  void text(int x, int y, uint8_t colour, const unsigned char* bytes);
  // putpixel, as asked (before clipping): every two points are one step of a plotter.
  void plotted(int16_t x, int16_t y, uint8_t colour) {
    if (!active_) return;
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) drawn(x, y);
    PlotStep step{};
    bool begins = false;
    if (steps_.add(x, y, colour, step, begins) && begins) curve_begun(colour);
  }
  // One pixel of a line (clipped): costs one look-up unless text lies under it.
  void drawn(int x, int y) {
    if (occupied_[y >> 3][x >> 3]) pixel_over_text(x, y);
  }

  // Off: the hooks do nothing (to measure what the model costs). Either way it starts empty.
  void set_active(bool on);

 private:
  // A cell is in the model while the screen shows its glyph: every pixel of the glyph in the
  // cell's colour, and no other pixel of its box in that colour unless it belongs to the glyph
  // of another cell in the model.
  bool readable(const TextCell& c) const;
  // Drops the cells of the area that the screen no longer shows, and then those next to them;
  // `by_text` when text was drawn there.
  void recheck(int left, int top, int right, int bottom, bool by_text);
  void pixel_over_text(int x, int y);
  void curve_begun(uint8_t colour);
  void mark(const TextCell& c);
  void unmark_area(int left, int top, int right, int bottom);

  std::vector<TextCell> cells_;
  std::vector<uint8_t> curves_;
  std::vector<uint8_t> dead_;  // scratch of recheck: the cells it drops
  // Per 8x8 block of the screen: some text cell's box may overlap it. Cleared lazily.
  bool occupied_[kHeight / 8][kWidth / 8] = {};
  PlotSteps steps_;
  bool active_ = true;
  uint64_t revision_ = 0;
};

// The model of the screen; its hooks hear every drawing operation
// (platform/host/screen_listeners.h).
extern TextModel screen_text;
inline TextModel& text_model() {
  return screen_text;
}

}  // namespace platform
