// The curves of the plot screen as they were drawn: for every curve begun since the screen was
// last cleared, its colour and every screen pixel its points landed on, whatever was drawn over
// them later. The explorer of the finished plot reads them (platform/reader/explore.h).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/library/graphics.h"
#include "platform/view/program_view.h"  // Required for: PlotStep, begins_curve

namespace platform {

class PlotLog {
 public:
  struct Curve {
    uint8_t colour = 0;
    std::vector<uint64_t> bits;  // one bit a screen pixel, row after row
    bool has(int x, int y) const {
      const int i = y * kWidth + x;
      return (bits[i >> 6] >> (i & 63)) & 1;
    }
  };

  // A log holds at most this many curves; the points of any later one count as the last one's.
  static constexpr int kMostCurves = 32;

  const std::vector<Curve>& curves() const { return curves_; }
  // Counts every clearing of the screen and every curve begun.
  uint64_t revision() const { return revision_; }

  // The hooks of the drawing operations, through the library's listener list
  // (platform/host/screen_listeners.cpp).
  void cleared();
  // putpixel, as asked: every two points are one step of a plotter, as in the text model.
  void plotted(int16_t x, int16_t y, uint8_t colour);

 private:
  std::vector<Curve> curves_;
  PlotSteps steps_;
  uint64_t revision_ = 0;
};

PlotLog& plot_log();

}  // namespace platform
