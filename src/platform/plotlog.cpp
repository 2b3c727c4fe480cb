// The curves of the plot screen as drawn (platform/plotlog.h).
#include "platform/plotlog.h"

#include <cstddef>

namespace platform {

// Pairs plotted points into steps and records them as one bitmap per curve. begins_curve()
// compares each step with the previous one to decide when a bitmap is added; at kMostCurves, later
// steps go into the last one. revision_ changes when curves are cleared or added, not with each
// mark.
void PlotLog::cleared() {
  curves_.clear();
  half_step_ = have_step_ = false;
  ++revision_;
}

void PlotLog::plotted(int16_t x, int16_t y, uint8_t colour) {
  if (!half_step_) {
    half_ = PlotStep{x, y, x, y, colour};
    half_step_ = true;
    return;
  }
  half_step_ = false;
  const PlotStep step{half_.x1, half_.y1, x, y, colour};
  if (begins_curve(have_step_ ? &previous_ : nullptr, step) &&
      curves_.size() < static_cast<std::size_t>(kMostCurves)) {
    curves_.push_back(Curve{colour, std::vector<uint64_t>(kWidth * kHeight / 64)});
    ++revision_;
  }
  previous_ = step;
  have_step_ = true;
  auto mark = [this](int px, int py) {
    if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) return;
    const int i = py * kWidth + px;
    // At width 640, pixel (70, 1) is i = 710: word 11, bit 6.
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
