// The curves of the plot screen as drawn (platform/reader/plotlog.h).
#include "platform/reader/plotlog.h"

#include <cstddef>

namespace platform {

void PlotLog::cleared() {
  curves_.clear();
  steps_.reset();
  // A new revision makes the explorer's next key reread the plot and put its cursor back on the
  // vertical axis.
  ++revision_;
}

void PlotLog::plotted(int16_t x, int16_t y, uint8_t colour) {
  PlotStep step{};
  bool begins = false;
  if (!steps_.add(x, y, colour, step, begins)) return;
  if (begins && curves_.size() < static_cast<std::size_t>(kMostCurves)) {
    curves_.push_back(Curve{colour, std::vector<uint64_t>(kWidth * kHeight / 64)});
    ++revision_;
  }
  auto mark = [this](int px, int py) {
    // Without this check x = 640 would mark column 0 of the next row.
    if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) return;
    const int i = py * kWidth + px;
    // One bit per pixel, row by row: (70, 1) gives i = 710, so word 11, bit 6.
    curves_.back().bits[i >> 6] |= uint64_t{1} << (i & 63);
  };
  mark(step.x1, step.y1);
  mark(step.x2, step.y2);
}

PlotLog& plot_log() {
  static PlotLog log;
  return log;
}

}  // namespace platform
