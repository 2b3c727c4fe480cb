// The audio trace: from the points of each plot step to the parameters of its two voices.
#include "platform/sound/trace.h"

#include <cmath>    // Required for: std::exp2
#include <utility>  // Required for: std::swap

#include "platform/library/graphics.h"
#include "platform/library/observers.h"
#include "platform/view/program_view.h"  // Required for: the hint, begins_curve

namespace platform::trace {

namespace {

constexpr int kWhite = program_view::kHintColour;

Tracer* active = nullptr;
Sink* active_sink = nullptr;

// Feeds the tracer in force, if any: every putpixel, every text and every delay.
class Feed final : public ScreenListener {
 public:
  void pixel(int16_t x, int16_t y, int16_t colour) override {
    if (active) active->pixel(x, y, colour);
  }
  void text(int16_t, int16_t, int16_t, const char* text) override {
    if (active) active->text(text);
  }
  void waited(int16_t ms) override {
    if (active) active->delay(ms);
  }
};
Feed feed;

}  // namespace

Voice voice_at(int col, int row) {
  Voice v;
  v.col = static_cast<int16_t>(col);
  v.row = static_cast<int16_t>(row);
  if (col < 0 || col >= kWidth || row < 0 || row >= kHeight) return v;
  v.on = true;
  constexpr int axis_row = program_view::kAxisRow, axis_col = program_view::kAxisColumn;
  v.hz = static_cast<float>(440.0 * std::exp2((axis_row - row) / 120.0));
  v.pan = static_cast<float>((col - axis_col) / static_cast<double>(kWidth / 2));
  // The axis row is y = 0; below it y is negative.
  v.noise = row > axis_row;
  return v;
}

void Tracer::pixel(int x, int y, int colour) {
  if ((colour & 15) == kWhite) return;
  if (count_ < 2) points_[count_++] = Point{x, y, colour & 15};
}

void Tracer::text(const char* text) {
  if (text != program_view::hint()) return;
  count_ = 0;
  plotting_ = false;
  Step s;
  s.cue = kHintCue;
  sink_.step(s);
}

void Tracer::delay(int ms) {
  if (count_ == 0 && !plotting_) return;  // a wait outside the plot screen
  Step s;
  s.ms = static_cast<uint16_t>(ms < 0 ? 0 : ms > 65535 ? 65535 : ms);
  if (count_ > 0) {
    Point a = points_[0], b = count_ > 1 ? points_[1] : points_[0];
    // The same rule as the text model's and the plot log's, on the points in the order drawn.
    const PlotStep step{static_cast<int16_t>(a.x), static_cast<int16_t>(a.y),
                        static_cast<int16_t>(b.x), static_cast<int16_t>(b.y),
                        static_cast<uint8_t>(a.colour)};
    s.cue = begins_curve(plotting_ ? &previous_ : nullptr, step) ? kCurveCue : kNoCue;
    previous_ = step;
    // The right-hand voice takes the point further right; two points in one column (the circle)
    // give it the upper one.
    if (b.x > a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    s.right = voice_at(a.x, a.y);
    s.left = voice_at(b.x, b.y);
    plotting_ = true;
  }
  count_ = 0;
  sink_.step(s);
}

void install(Sink* sink) {
  static Tracer* owned = nullptr;
  delete owned;
  owned = sink ? new Tracer(*sink) : nullptr;
  active = owned;
  active_sink = sink;
}

Sink* sink() {
  return active_sink;
}

ScreenListener& listener() {
  return feed;
}

}  // namespace platform::trace
