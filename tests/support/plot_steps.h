// Watching a plotter step by step on the scripted display: what each chosen step drew, and how
// many steps the sweep took.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

#include "platform/script/display_script.h"
#include "platform/library/graphics.h"

struct Pixel {
  int x, y, colour;
  bool operator==(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.x << ", " << p.y << ")@" << p.colour;
}

using Pixels = std::vector<Pixel>;  // in screen order, row after row

// Every pixel of the screen that is not black.
inline Pixels lit_pixels() {
  Pixels out;
  const uint8_t* fb = platform::framebuffer();
  for (int y = 0; y < platform::kHeight; ++y)
    for (int x = 0; x < platform::kWidth; ++x)
      if (uint8_t c = fb[y * platform::kWidth + x]) out.push_back({x, y, c});
  return out;
}

constexpr long kLastStep = -1;

struct PlotRun {
  uint64_t steps = 0;            // delay calls made by the plot
  std::map<long, Pixels> drawn;  // step number (from 1, or kLastStep) -> its pixels
};

// Runs `plot` on a black screen. For every step asked for (numbered from 1; kLastStep for the
// final one), the screen is cleared just before that step, so its pixels are exactly what the
// step drew (two points on one pixel show as one; points off the screen do not show). Asking for
// kLastStep runs the plot twice: once to count the steps.
inline PlotRun record_plot(platform::ScriptedDisplay& screen, const std::function<void()>& plot,
                           std::vector<long> wanted = {}) {
  PlotRun result;
  auto clear = [] {
    setbkcolor(0);
    cleardevice();
  };
  bool last = false;
  for (long& k : wanted) last |= k == kLastStep;
  uint64_t total = 0;
  if (last) {
    clear();
    uint64_t start = screen.waits();
    plot();
    total = screen.waits() - start;
  }
  std::vector<uint64_t> steps;
  for (long k : wanted) steps.push_back(k == kLastStep ? total : static_cast<uint64_t>(k));
  auto wants = [&](uint64_t n) {
    for (uint64_t s : steps)
      if (s == n) return true;
    return false;
  };

  clear();
  uint64_t start = screen.waits();
  auto previous = screen.on_wait;
  screen.on_wait = [&] {
    uint64_t n = screen.waits() - start;  // the step that has just ended
    if (wants(n)) {
      Pixels p = lit_pixels();
      for (size_t i = 0; i < wanted.size(); ++i)
        if (steps[i] == n) result.drawn[wanted[i]] = p;
    }
    if (wants(n + 1)) clear();
  };
  plot();
  screen.on_wait = previous;
  result.steps = screen.waits() - start;
  return result;
}

// Runs `plot` on a black screen and leaves the whole curve there; returns the number of steps.
inline uint64_t plot_whole(platform::ScriptedDisplay& screen, const std::function<void()>& plot) {
  setbkcolor(0);
  cleardevice();
  uint64_t start = screen.waits();
  plot();
  return screen.waits() - start;
}
