// Exploring the finished plot screen by ear and by voice: a cursor on one column of the screen,
// moved by a few keys, and at each place what is said (the column's x, each curve drawn there with
// its equation, kind and y, the points of interest) and heard (each curve with the audio trace's
// own mapping, a cue at a point of interest). Everything is read from what the plotters drew
// (platform/reader/plotlog.h) and from the panels the main screen showed; the program is never
// asked and never told: the keys the explorer takes do not reach it, and the cursor is shown by the
// display over the picture, never drawn into the framebuffer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reader/announce.h"  // Required for: BoardEntry
#include "platform/input/pc_keys.h"    // Required for: Key, Modifiers
#include "platform/reader/plotlog.h"
#include "platform/sound/trace.h"

namespace platform::explore {

// One stretch of a curve in one column: rows top to bottom, inclusive.
struct Run {
  int16_t top, bottom;
  bool operator==(const Run&) const = default;
};

// Which points of interest a curve has besides its crossings.
enum class Shape : uint8_t {
  function,  // a line, sine, cosine or tangent: its highest and lowest points
  parabola,  // its vertex
  circle,    // leftmost, rightmost, top and bottom
};

struct Curve {
  int equation = 0;  // its panel, 1 to 6; 0 when not known
  std::string kind;  // the panel's kind label without its colon ("2º Grau"); "" when not known
  std::vector<std::string> results;  // the panel's analysis lines ("x'=+3.00", "Raio: 3.00")
  Shape shape = Shape::function;
  std::vector<std::vector<Run>> columns;  // kWidth entries: the curve's runs, top to bottom
};

enum class What : uint8_t {
  crosses_x,  // crosses the horizontal axis
  touches_x,  // reaches the horizontal axis and turns back
  crosses_y,  // crosses the vertical axis
  vertex,
  highest,
  lowest,
  leftmost,
  rightmost,
  top,
  bottom,
  meet,  // two curves meet
};

struct Point {
  int col;
  What what;
  int curve;       // index into Plot::curves()
  int other = -1;  // the second curve where two meet
  bool operator==(const Point&) const = default;
};

class Plot {
 public:
  Plot() = default;
  explicit Plot(std::vector<Curve> curves);

  // The curves the log holds, each matched to the stored equation it draws.
  static Plot of(const PlotLog& log, const std::vector<BoardEntry>& board);

  const std::vector<Curve>& curves() const { return curves_; }
  // Every point of interest, by column (then by curve).
  const std::vector<Point>& points() const { return points_; }

  // The column of the nearest point of interest right of (left of) `col`; -1 for none.
  int next_point(int col) const;
  int previous_point(int col) const;

  // What is said with the cursor at `col`.
  std::string words_at(int col) const;
  // What is heard there: each curve drawn in the column in turn, briefly (both of a circle's
  // points together), with the point cue first when a point of interest lies there.
  std::vector<trace::Step> sounds_at(int col) const;
  // The whole screen left to right, curve by curve, each with the new curve's cue.
  std::vector<trace::Step> sweep() const;
  std::string sweep_words() const;

  // How long a curve sounds at the cursor, and the pause after it; how long one column lasts in
  // the sweep (640 columns: under two seconds a curve).
  static constexpr int kToneMs = 150, kPauseMs = 50, kSweepColumnMs = 3;

 private:
  void find_points();
  std::string name(int curve) const;  // "Equação 2", or "Curva 2" when not known

  std::vector<Curve> curves_;
  std::vector<Point> points_;
};

// The explorer's keys.
enum class Action : uint8_t {
  none,  // not one of them: the key goes to the program
  left,  // one column
  right,
  unit_left,  // one unit, 20 columns
  unit_right,
  first,           // the left edge
  last,            // the right edge
  next_point,      // the next point of interest to the right
  previous_point,  // to the left
  sweep,           // hear the whole screen, left to right
  where,           // say again where the cursor is
};
Action action_of(Key key, Modifiers mods);

// The column after `action` from `col`; a point key with no point that way stays.
int moved(const Plot& plot, int col, Action action);

// ---- The displays' side ----

// Exploring is on with speech or sound, or in the page with its copy for screen readers.
bool enabled();

// A key press while the program waits for a key with none queued, the screen showing `fb`. On
// the finished plot screen the explorer takes its keys: it moves the cursor, says and plays what
// is there, and returns true; the display then gives the program nothing of the key. Any other
// key, or any key elsewhere, returns false.
bool offer(Key key, Modifiers mods, const uint8_t* fb);

// A key went to the program (Escape leaves the plot screen): the cursor goes. True when one was
// shown, so the display shows the picture again without it.
bool leave();

// The cursor's column to show over the picture; -1 when none is shown: before the first key that
// places it on this plot, and once a key went to the program.
int cursor();

// `fb` with the cursor shown at column `col` (0 to 639): the column's black and white pixels in
// yellow, the curves there as drawn. `out` holds kWidth * kHeight bytes.
void with_cursor(const uint8_t* fb, int col, uint8_t* out);

// What a display shows of `fb`: `fb` itself, or, while a cursor is shown, `fb` with it drawn into
// `scratch` (kWidth * kHeight bytes), which is returned.
const uint8_t* shown(const uint8_t* fb, uint8_t* scratch);

}  // namespace platform::explore
