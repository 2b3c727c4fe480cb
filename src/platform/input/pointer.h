// Clicks and taps on the screen as key codes: which menu button a point hits, what the screen
// shows (the menu and its highlight, the finished plot screen), and which codes a click gives.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/input/keymap.h"      // Required for: KeyCodes
#include "platform/library/keyqueue.h"  // Required for: KeyQueue
#include "platform/present/placement.h"  // Required for: Point, the screen pixel a device pixel shows

namespace platform::pointer {

using platform::Point;

// The menu entry (1 "Novo" to 8 "Sair") whose button box holds the point, 0 for none.
int menu_button_at(Point p);

// The menu entry the screen shows highlighted: 1 to 8 when its label is red and the seven others
// are blue, each on its button's light grey face; 0 when the menu row shows anything else.
int highlight_shown(const uint8_t* framebuffer);

// What the screen says the program waits for, once it waits for a key with none queued.
enum class Waiting {
  other,      // the editor, a question, a plot still being drawn, or a screen not recognised
  menu,       // the menu loop: the idle message on the status line and one highlighted label
  plot_done,  // the finished plot screen, its hint "Tecle <ESC> para retornar." drawn
};
Waiting waiting_at(const uint8_t* framebuffer);

// Key strokes a click gives, in order.
struct Strokes {
  int count = 0;
  KeyCodes stroke[5];  // at most four arrows and Enter
};

// The strokes a click gives: pressed at `down`, released at `up`, on the screen `framebuffer`.
// `waits` says the program is blocked reading a key with none queued, so the screen is the one
// it waits on; otherwise, or when the click lands on nothing, there are none.
//  - At the menu, on a button (the same one at press and release): the arrows that move the
//    highlight from where it is shown to that button, then Enter; the command runs as if typed.
//  - On the finished plot screen, anywhere: Escape.
// Where a pointer at device pixel (device_x, device_y) of a display's space is on the screen:
// the screen pixel there, or in the black margins the nearest pixel of the screen's edge (where
// no menu button lies), so that a click anywhere in the window leaves the finished plot. None
// only when nothing is shown.
std::optional<Point> pointer_at(const Placement& where, int device_x, int device_y);

Strokes click_strokes(const uint8_t* framebuffer, Point down, Point up, bool waits);

// Puts the strokes into the type-ahead buffer; returns how many it took.
int queue(const Strokes& strokes, KeyQueue& keys);

// Tells a click (or tap) from the gestures that must type nothing: a drag, a pinch or a second
// finger, a right or middle click. One gesture runs from the first pointer down to the last one
// up. A press held long still clicks: a slow tap is a tap, and the gesture needs no clock.
// Points are screen pixels, none when the pointer is off the picture (see screen_at): a
// press that goes there clicks nothing. Ids tell the pointers apart.
class Gesture {
 public:
  // How far, in screen pixels, the pointer may wander between press and release and still click:
  // a fingertip's jitter on a phone (the 640 pixels spanning 375 CSS pixels, this is 7 of them),
  // a little over half a menu button's height, so that a short swipe is already a drag.
  static constexpr int kSlop = 12;

  // A pointer goes down; `primary` is the left mouse button, a fingertip or a pen tip.
  void down(int id, std::optional<Point> p, bool primary);
  void move(int id, std::optional<Point> p);
  // A pointer goes up. True when that ends a click; *pressed is then where it went down, and
  // the release point is on the picture.
  bool up(int id, std::optional<Point> p, Point* pressed);
  // The pointer is gone without a release: the system took the gesture over (a scroll or zoom of
  // the page). The gesture clicks nothing.
  void cancel(int id);
  // The gesture clicks nothing: a second finger that the display sees only as a count.
  void spoil() { spoiled_ = true; }

 private:
  static constexpr int kMaxPointers = 10;
  bool forget(int id);  // false when the pointer was not down
  int ids_[kMaxPointers] = {};
  int count_ = 0;  // pointers down
  int first_ = 0;  // the pointer whose press may click
  Point start_;
  bool spoiled_ = false;
};

// One pointer event of a display, routed through `gesture` to the type-ahead buffer: a release
// that ends a click queues its strokes (click_strokes, on `framebuffer`). `reading`: the program
// is blocked reading a key; with keys still queued the screen may not be the one it will read
// them on, so a click then types nothing. Returns the strokes queued.
enum class PointerEvent { kDown, kMove, kUp, kCancel };
int route_pointer(Gesture& gesture, PointerEvent event, int id, std::optional<Point> p,
                  bool primary, const uint8_t* framebuffer, bool reading, KeyQueue& keys);

}  // namespace platform::pointer
