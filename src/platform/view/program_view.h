// The program's screens as the platform reads them: where the main screen's menu, panels and
// status line are and what they say, the finished plot screen's hint, the kinds of curve with
// their labels and colours, how a plotter's steps show a new curve, and the stored equations.
// The one place outside the program's modules that knows them: the values come from the
// program's own definitions (FUNCTION.h, GRAFICOS.h), which only program_view.cpp includes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// One step of a plotter: the two points it draws (as asked, before clipping) and their colour.
struct PlotStep {
  int16_t x1, y1, x2, y2;
  uint8_t colour;
};

// True when `step` starts a new curve after `previous` (nullptr: the first step on the screen).
// Every plotter draws two points a step, sweeping x upwards by a fiftieth of a pixel: within a
// curve no column moves by more than one pixel from one step to the next. Lines and the sine,
// cosine and tangent curves start on the vertical axis, the only step where both points share a
// column; a circle's two points always share one, and a parabola starts at its vertex.
bool begins_curve(const PlotStep* previous, const PlotStep& step);

// The plotters' putpixel calls (as asked, before clipping) paired into steps, each told whether
// it begins a curve; the text model and the plot log read the plot through it.
class PlotSteps {
 public:
  // The step that point (x, y) completes, with `begins` set when it begins a curve; false for
  // the first point of a step.
  bool add(int16_t x, int16_t y, uint8_t colour, PlotStep& step, bool& begins) {
    if (!half_step_) {
      half_ = PlotStep{x, y, x, y, colour};
      half_step_ = true;
      return false;
    }
    half_step_ = false;
    step = PlotStep{half_.x1, half_.y1, x, y, colour};
    begins = begins_curve(have_step_ ? &previous_ : nullptr, step);
    previous_ = step;
    have_step_ = true;
    return true;
  }
  // The screen was cleared: the next point starts the first step.
  void reset() { half_step_ = have_step_ = false; }

 private:
  PlotStep half_{};         // the first point of the step being drawn
  PlotStep previous_{};     // the last whole step
  bool half_step_ = false;  // the first point of a step has been drawn
  bool have_step_ = false;  // a whole step has been drawn since the screen was cleared
};

namespace program_view {

// A rectangle of the screen, corners inclusive.
struct Box {
  int left, top, right, bottom;
  bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// ---- The equation book ----
// Six slots of at most 20 characters (the program's definitions say so too: program_view.cpp
// checks these against them when it is compiled).
constexpr int kSlots = 6;
constexpr int kLongestText = 20;

// ---- The main screen ----
constexpr int kMenuItems = 8;
struct MenuItem {
  Box box;               // the button
  int label_x, label_y;  // its label's first cell
  const char* label;     // in code page 850
};
// Items 1 to kMenuItems, left to right.
const MenuItem& menu_item(int i);
// The row every button lies in, and the title bar above it.
Box menu_row();
Box title_bar();

// Panel k (1 to 6), its caption's row and the row of its equation's text below the panel's top.
Box panel(int k);
int caption_row();
int field_row();
// Panel k's caption (code page 850).
const char* panel_caption(int k);

// The status box and the line in it: `cells` cells from (x, y), the idle message (code page 850)
// while the menu waits for a key.
Box status_box();
struct TextLine {
  int x, y, cells;
};
TextLine status_line();
std::string_view idle_message();
// How every question of the program ends, its two answers, as read (UTF-8).
std::string question_ending();

// The colours the main screen draws its texts in: the menu labels and captions, the current
// item and caption, the editor's black; the light grey of the boxes.
constexpr uint8_t kLabelColour = 1, kCurrentColour = 4, kEditorColour = 0, kBoxColour = 7;

// ---- The plot screen ----
// The hint once every curve is drawn (code page 850), white, from (x, y).
std::string_view hint();
TextLine hint_line();
constexpr uint8_t kHintColour = 15;
// The axes cross at the screen's centre; a unit of x or y is kUnit pixels, marked on both axes.
constexpr int kAxisRow = 240, kAxisColumn = 320, kUnit = 20;
// True when a text drawn at (x, y) is one of the axes' labels: the numbers under the horizontal
// axis and its name "x" beside it (rows 245 to 257), the numbers beside the vertical axis
// (columns 285 to 308) and its name "y" at the top.
bool axis_label_at(int x, int y);

// The six kinds of curve by type code (1 to 6): the label a panel shows (code page 850, with its
// colon) and the colour the curve is drawn in.
constexpr int kKinds = 6;
struct Kind {
  const char* label;
  uint8_t colour;
};
Kind kind(int type);
// Type codes of the kinds whose curves are not functions of x.
constexpr int kParabola = 2, kCircle = 3;
// The kind's label as read: UTF-8, without the colon ("2º Grau").
std::string kind_name(int type);
// The colour of the kind whose label reads `name` (as kind_name gives it); -1 for none.
int colour_of_kind(std::string_view name);

// ---- The stored equations (the program's state: defined with the program, in curvana_core) ----
// How many are stored, always slots 1 to stored_count().
int stored_count();
// Slot n (1 to 6), its text bytes as stored; nullptr for any other number.
const char* stored_slot(int n);

}  // namespace program_view
}  // namespace platform
