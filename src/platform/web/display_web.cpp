// The browser display: the framebuffer on a page's canvas, keys from the page's keyboard events,
// getch and delay yielding to the browser through Asyncify. An adapter: the present path, the
// key and pointer routing and the pacing are the host's (platform/host/, platform/input/); this
// file translates the page's events and moves the pixels. The page side lives in web/glue.js;
// the two meet through the bridge (bridge.cpp, web/bridge.js).
#include <emscripten.h>  // Required for: emscripten_get_now

#include <cstdint>
#include <utility>  // Required for: std::exchange

#include "platform/host/display.h"
#include "platform/host/options.h"
#include "platform/host/pacing.h"
#include "platform/host/present_path.h"
#include "platform/host/screen_listeners.h"
#include "platform/input/key_route.h"
#include "platform/input/keymap.h"
#include "platform/input/pointer.h"
#include "platform/library/graphics.h"
#include "platform/library/keyqueue.h"
#include "platform/reader/explore.h"
#include "platform/web/page.h"

namespace platform {

namespace {

// The pacing's clock: the page's monotonic clock (milliseconds, microsecond resolution).
int64_t now_ns() {
  return static_cast<int64_t>(emscripten_get_now() * 1e6);
}

class WebDisplay final : public Display {
 public:
  bool open(std::string& why) override;
  void close() override;
  bool is_open() const override { return open_; }
  int16_t read_key() override;
  void wait(int16_t ms) override;

  int key(const char* key, const char* code, Modifiers mods, const page::PageKey& how);
  int keys_waiting() const { return keys_.size(); }
  int pointer(int kind, int id, int x, int y, int w, int h, bool primary);
  bool stroke(KeyCodes k) { return keys_.push(k); }
  void set_hidden(bool hidden) { pacing_.set_hidden(hidden); }
  void place(const Placement& where, bool whole_scale);
  void redraw() {
    if (open_) present(true);
  }
#ifdef CURVANA_TEST_HOOKS
  double delay_ms_ = 0;     // milliseconds asked of delay since the page started
  double delay_calls_ = 0;  // delay calls since the page started
#endif

 private:
  void present(bool force);

  bool open_ = false;
  KeyQueue keys_;
  pointer::Gesture gesture_;
  bool reading_ = false;  // read_key waits for the page, with no key queued
  Pacing pacing_{kPagePace};
  bool whole_frames_ = false;  // every present sends the whole frame (the benchmark's switch)
  // At a fraction the canvas holds the picture at its size in device pixels, resampled by the
  // path; at a whole number it holds the 640x480 screen and the browser multiplies it
  // (nearest-neighbour, exact), which costs far less.
  Placement canvas_{0, 0, kWidth, kHeight, 1};
  PresentPath path_;
  // The explorer's cursor over the picture: the frame shown with it; and the explorer has acted
  // since the last present (the canvas shows its move, the page's copy takes its words).
  uint8_t with_cursor_[kWidth * kHeight];
  bool explored_ = false;
};

WebDisplay web;

bool WebDisplay::open(std::string& why) {
  if (!page_open()) {
    why = "the page has no canvas to draw on";
    return false;
  }
  open_ = true;
  // The page keeps its copy of the screen for screen readers at all times: the finished plot
  // can be explored (platform/reader/explore.h).
  options().screen_copy = true;
#ifdef CURVANA_TEST_HOOKS
  whole_frames_ = page_whole_frames() != 0;
#endif
  keys_.clear();
  pacing_.restart();
  present(true);
  return true;
}

void WebDisplay::close() {
  if (!open_) return;
  present(true);
  open_ = false;
  page_close();
}

// Sends the canvas what changed since the last present (a forced present sends everything). While
// a curve is plotted a frame adds a few pixels, and the whole picture at 1920x1080 costs several
// milliseconds.
void WebDisplay::present(bool force) {
  const bool explored = std::exchange(explored_, false);
  if (force || whole_frames_) path_.invalidate();
  const Target canvas{this, canvas_.w, canvas_.h, nullptr, 0, kCanvasOrder};
  // The picture as the program drew it, with the explorer's cursor over it when one is shown.
  const Presented shown =
      path_.present_composed([this] { return explore::shown(framebuffer(), with_cursor_); },
                             take_dirty() || explored, canvas, canvas_);
  // Drawn over with the same pixels; after the explorer, the page still takes its words.
  if (shown.count > 0 || explored)
    page_show(path_.pixels(), canvas_.w, canvas_.h, shown.areas, shown.count);
}

// The canvas is the picture alone (the page puts it at (x, y)), or the screen at a whole number.
void WebDisplay::place(const Placement& where, bool whole_scale) {
  options().whole_scale = whole_scale;
  if (!where.empty() && !where.whole)
    canvas_ = Placement{0, 0, where.w, where.h, 0};
  else
    canvas_ = Placement{0, 0, kWidth, kHeight, 1};
  path_.invalidate();
}

int16_t WebDisplay::read_key() {
  for (;;) {
    start_keys().top_up(keys_);  // the link's equations come first (KeyFeed)
    if (!keys_.empty()) {
      if (explore::leave()) explored_ = true;  // a key for the program: the cursor goes
      return keys_.pop();
    }
    present(false);
    reading_ = true;
    page_wait_key();
    reading_ = false;
    pacing_.yielded(now_ns());
  }
}

void WebDisplay::wait(int16_t ms) {
#ifdef CURVANA_TEST_HOOKS
  delay_ms_ += ms;
  delay_calls_ += 1;
#endif
  // The browser gets its turn (to show the canvas and deliver keys) when the deadline is far
  // enough ahead to sleep, and at least once a frame even when the program is behind; the
  // running deadline absorbs whatever a timer oversleeps.
  pacing_.wait(
      ms, now_ns,
      [](int64_t until_ns) {
        const int64_t left = until_ns - now_ns();
        page_sleep(left > 0 ? static_cast<int>(left / 1000000) : 0);
      },
      [this] { present(false); });
}

// Where the press goes is the host's key routing (platform/input/key_route.h). The codes are
// those of a press offered to the program; on the finished plot screen the explorer takes its own
// keys first (platform/reader/explore.h), and the program, woken, shows what it did.
int WebDisplay::key(const char* key, const char* code, Modifiers mods, const page::PageKey& how) {
  const KeyPress press = browser_press(key, code, mods, how.meta, how.composing,
                                       how.own_keys     ? PageFocus::kOwnKeys
                                       : how.on_control ? PageFocus::kControl
                                                        : PageFocus::kScreen,
                                       how.ended);
  KeyCodes k;
  const KeyRoute route = route_key(Host::kPage, press, [&] {
    if (reading_ && keys_.empty() && explore::offer(press.key, mods, framebuffer())) {
      explored_ = true;
      return true;
    }
    k = map_browser_key(key, code, mods, how.altgr);
    const bool takes = program_takes(k);
    if (takes) keys_.push(k);
    return takes;
  });
  return k.count | k.code[0] << 8 | k.code[1] << 16 | static_cast<int>(route) << 24;
}

// The canvas shows the picture across its whole box of w x h device pixels.
int WebDisplay::pointer(int kind, int id, int x, int y, int w, int h, bool primary) {
  const Placement box{0, 0, w, h, 0};
  return pointer::route_pointer(gesture_, static_cast<pointer::PointerEvent>(kind), id,
                                screen_at(box, x, y), primary, framebuffer(), reading_, keys_);
}

// The page has no start-up of its own before main.cpp's main: the features that watch the
// graphics library are put on its listener list as the page's module is initialised.
[[maybe_unused]] const bool listening = (install_screen_listeners(), true);

}  // namespace

Display& default_display() {
  return web;
}

// What the page asks of the display, through the bridge (bridge.cpp).
int page::key(const char* key, const char* code, Modifiers mods, const PageKey& how) {
  return web.key(key, code, mods, how);
}
int page::keys_waiting() {
  return web.keys_waiting();
}
int page::pointer(int kind, int id, int x, int y, int w, int h, bool primary) {
  return web.pointer(kind, id, x, y, w, h, primary);
}
bool page::stroke(KeyCodes k) {
  return web.stroke(k);
}
void page::place(const Placement& where, bool whole_scale) {
  web.place(where, whole_scale);
}
void page::redraw() {
  web.redraw();
}
void page::set_hidden(bool hidden) {
  web.set_hidden(hidden);
}
#ifdef CURVANA_TEST_HOOKS
double page::delay_ms() {
  return web.delay_ms_;
}
double page::delay_calls() {
  return web.delay_calls_;
}
#endif

}  // namespace platform
