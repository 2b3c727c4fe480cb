// The audio trace of the plot screen: the points each plot step draws become two voices whose
// pitch follows the points' height and whose pan follows their column, with cues when a curve
// starts and when the plot is done. Plain C++ without any audio system; the desktop and the page
// play the steps it gives (trace_sdl.cpp, web/sound.js) and tests read them directly.
#pragma once
#include <cstdint>

#include "platform/view/program_view.h"  // Required for: PlotStep

namespace platform {
class ScreenListener;
}

namespace platform::trace {

// One point of a step as heard.
struct Voice {
  bool on = false;     // false while the point is off the screen: the voice is silent
  float hz = 0;        // pitch (0 when off)
  float pan = 0;       // -1 left edge, 0 the vertical axis, +1 right edge
  bool noise = false;  // the point lies below the horizontal axis
  int16_t col = 0, row = 0;
};

enum Cue : uint8_t {
  kNoCue = 0,
  kCurveCue = 1,  // this step starts a new curve
  kHintCue = 2,   // the plot is finished: the hint to press Escape is on the screen
  kPointCue = 3,  // exploring the finished plot: the cursor is on a point of interest
};

// What one plot step sounds like: `ms` milliseconds of the two voices. The hint is a step of
// 0 ms with both voices off and the hint cue.
struct Step {
  uint16_t ms = 0;
  Cue cue = kNoCue;
  Voice right;  // the right-hand point of the sweep (of two in one column: the upper one)
  Voice left;   // its partner
};

// The sound of one point at screen column `col`, row `row`. Pitch: 440 Hz on the horizontal axis
// and one semitone per 10 rows (a whole tone per unit of y), so the screen spans four octaves,
// from 110 Hz at the bottom edge to 1760 Hz at the top. Pan: the column's distance from the
// vertical axis over the half width. Off the screen: silent.
Voice voice_at(int col, int row);

// Receives the steps.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void step(const Step& s) = 0;
  // What is still to be played is dropped: newer steps follow at once (the explorer's cursor
  // moved on before its sound was over).
  virtual void restart() {}
  // The steps given so far are all there is for now: play them without waiting for more.
  virtual void flush() {}
};

// Turns drawing into steps. Only putpixel counts (the plot screen's frame, axes and labels are
// bars, lines and text), and not in white, the colour of the screen's own drawing; the points
// drawn before a delay form one step.
class Tracer {
 public:
  explicit Tracer(Sink& sink) : sink_(sink) {}

  void pixel(int x, int y, int colour);
  void text(const char* text);
  void delay(int ms);

 private:
  struct Point {
    int x, y, colour;
  };
  Sink& sink_;
  Point points_[2] = {};
  int count_ = 0;
  bool plotting_ = false;   // a step was heard since the plot screen's last hint
  PlotStep previous_ = {};  // the last step heard, its points in the order drawn
};

// The tracer fed by the graphics library and delay while a sink is installed; nullptr stops it.
// It is fed through listener(), which the start-up adds to the library's listeners.
void install(Sink* sink);
// The sink installed, nullptr when none is.
Sink* sink();

// Hands the drawing and the delays to the installed tracer; does nothing while none is.
ScreenListener& listener();

}  // namespace platform::trace
