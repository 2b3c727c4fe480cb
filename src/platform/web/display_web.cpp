// The browser display: the framebuffer on a page's canvas, keys from the page's keyboard events,
// getch and delay yielding to the browser through Asyncify. The page side lives in web/glue.js;
// the two meet through the bridge (bridge.cpp, web/bridge.js).
#include <emscripten.h>  // Required for: emscripten_get_now

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>  // Required for: std::exchange
#include <vector>

#include "platform/present/damage.h"
#include "platform/host/display.h"
#include "platform/reader/explore.h"
#include "platform/library/graphics.h"
#include "platform/input/keymap.h"
#include "platform/library/keyqueue.h"
#include "platform/host/options.h"
#include "platform/host/pacing.h"
#include "platform/present/bar_placement.h"
#include "platform/present/placement.h"
#include "platform/input/pointer.h"
#include "platform/present/scaler.h"
#include "platform/host/screen_listeners.h"
#include "platform/web/page.h"

namespace platform {

namespace {

// The pacing's clock: the page's monotonic clock (milliseconds, microsecond resolution).
int64_t now_ns() {
  return static_cast<int64_t>(emscripten_get_now() * 1e6);
}

// The canvas at a whole number: the screen itself, which the browser multiplies.
constexpr Placement kWholeCanvas{0, 0, kWidth, kHeight, 1};

class WebDisplay final : public Display {
 public:
  WebDisplay() { place_canvas(kWholeCanvas); }
  bool open(std::string& why) override;
  void close() override;
  bool is_open() const override { return open_; }
  int16_t read_key() override;
  void wait(int16_t ms) override;

  // A key press from the page; returns the codes it gives (count, then the codes in bits 8 to
  // 23) and in bit 24 whether the program takes it (then they are queued).
  int key(const char* key, const char* code, Modifiers mods, bool altgr);
  int keys_waiting() const { return keys_.size(); }
  // A pointer event on the canvas, which shows the picture across its whole box of w x h device
  // pixels; returns the strokes it queued.
  int pointer(int kind, int id, int x, int y, int w, int h, bool primary);
  // One key stroke of the page's on-screen keypad; false when the buffer was full.
  bool stroke(KeyCodes k);
#ifdef CURVANA_TEST_HOOKS
  double delay_ms() const {
    return delay_ms_;
  }
  double delay_calls() const {
    return delay_calls_;
  }
#endif
  void set_hidden(bool hidden) {
    pacing_.set_hidden(hidden);
  }
  // The picture's place in the page's space changed (device pixels).
  void place(const Placement& where, bool whole_scale);
  void redraw() {
    if (open_) present(true);
  }

 private:
  void present(bool force);
  void place_canvas(const Placement& canvas) {
    scaler_.place(canvas);
    canvas_.resize(static_cast<size_t>(canvas.w) * canvas.h);
  }

  bool open_ = false;
  KeyQueue keys_;
  pointer::Gesture gesture_;
  bool reading_ = false;  // read_key waits for the page, with no key queued
  Pacing pacing_{kPagePace};
#ifdef CURVANA_TEST_HOOKS
  double delay_ms_ = 0;     // milliseconds asked of delay since the page started
  double delay_calls_ = 0;  // delay calls since the page started
#endif
  bool whole_frames_ = false;        // every present sends the whole frame (the benchmark's switch)
  bool send_all_ = true;             // the next present sends everything (the canvas is new)
  uint8_t shown_[kWidth * kHeight];  // the framebuffer as the canvas shows it
  // At a fraction the canvas holds the picture at its size in device pixels, resampled here; at
  // a whole number it holds the 640x480 screen and the browser multiplies it (nearest-neighbour,
  // exact), which costs far less. The scaler is placed on the canvas accordingly.
  Placement where_{};
  Scaler scaler_;
  std::vector<uint32_t> canvas_;  // the canvas's pixels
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

// Sends the canvas what changed since the last present (a forced present sends everything).
void WebDisplay::present(bool force) {
  const bool explored = std::exchange(explored_, false);
  if (!take_dirty() && !force && !explored) return;
  // The picture as the program drew it, with the explorer's cursor over it when one is shown.
  const uint8_t* fb = explore::shown(framebuffer(), with_cursor_);
  Rect areas[kMaxAreas];
  int count = 1;
  if (force || whole_frames_ || send_all_) {
    send_all_ = false;
    areas[0] = Rect{0, 0, kWidth, kHeight};
    std::memcpy(shown_, fb, sizeof shown_);
  } else {
    count = changed_areas(fb, shown_, areas);
    // Drawn over with the same pixels; after the explorer, the page still takes its words.
    if (count == 0 && !explored) return;
  }
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) {
    // ImageData is red, green, blue, alpha in memory order; WebAssembly is little-endian.
    uint32_t rgb = palette_rgb(i);
    colours[i] = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
  }
  // Each changed area becomes the canvas rectangle it covers: while a curve is plotted a frame
  // adds a few pixels, and the whole picture at 1920x1080 costs several milliseconds.
  const Placement& canvas = scaler_.placement();
  for (int i = 0; i < count; ++i)
    areas[i] = scaler_.convert(fb, areas[i], colours, canvas_.data(), canvas.w);
  page_show(canvas_.data(), canvas.w, canvas.h, areas, count);
}

void WebDisplay::place(const Placement& where, bool whole_scale) {
  options().whole_scale = whole_scale;
  where_ = where;
  send_all_ = true;
  // The canvas is the picture alone (the page puts it at (x, y)).
  if (!where_.empty() && !where_.whole)
    place_canvas(Placement{0, 0, where_.w, where_.h, 0});
  else
    place_canvas(kWholeCanvas);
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

int WebDisplay::key(const char* key, const char* code, Modifiers mods, bool altgr) {
  // On the finished plot screen the explorer takes its own keys (platform/reader/explore.h): they
  // are kept from the browser like the program's, and the program, woken, shows what it did.
  if (reading_ && keys_.empty() &&
      explore::offer(browser_key_named(key, code), mods, framebuffer())) {
    explored_ = true;
    return 1 << 24;
  }
  const KeyCodes k = map_browser_key(key, code, mods, altgr);
  // A key the program has no use for stays the browser's (Tab to the page's controls, the
  // browser's shortcuts), so the page never holds the keyboard to itself.
  // The few keys whose browser default would swallow the next ones are held back all the same.
  const bool taken = program_takes(k);
  if (taken) keys_.push(k);
  const bool kept = !taken && page_keeps(key, mods);
  return k.count | k.code[0] << 8 | k.code[1] << 16 | (taken ? 1 << 24 : 0) | (kept ? 1 << 25 : 0);
}

int WebDisplay::pointer(int kind, int id, int x, int y, int w, int h, bool primary) {
  Placement canvas;
  canvas.w = w, canvas.h = h;
  const auto p = screen_at(canvas, x, y);
  Point pressed;
  switch (kind) {
    case 0:
      gesture_.down(id, p, primary);
      return 0;
    case 1:
      gesture_.move(id, p);
      return 0;
    case 2:
      if (!gesture_.up(id, p, &pressed)) return 0;
      return pointer::queue(
          pointer::click_strokes(framebuffer(), pressed, *p, reading_ && keys_.empty()), keys_);
    default:
      gesture_.cancel(id);
      return 0;
  }
}

bool WebDisplay::stroke(KeyCodes k) {
  return keys_.push(k);
}

// The page has no start-up of its own before main.cpp's main: the features that watch the
// graphics library are put on its listener list as the page's module is initialised.
[[maybe_unused]] const bool listening = (install_screen_listeners(), true);

}  // namespace

Display& default_display() {
  return web;
}

// What the page asks of the display, through the bridge (bridge.cpp).
namespace page {

int key(const char* key, const char* code, Modifiers mods, bool altgr) {
  return web.key(key, code, mods, altgr);
}
int keys_waiting() {
  return web.keys_waiting();
}
int pointer(int kind, int id, int x, int y, int w, int h, bool primary) {
  return web.pointer(kind, id, x, y, w, h, primary);
}
bool stroke(KeyCodes k) {
  return web.stroke(k);
}
void place(const Placement& where, bool whole_scale) {
  web.place(where, whole_scale);
}
void redraw() {
  web.redraw();
}
void set_hidden(bool hidden) {
  web.set_hidden(hidden);
}
#ifdef CURVANA_TEST_HOOKS
double delay_ms() {
  return web.delay_ms();
}
double delay_calls() {
  return web.delay_calls();
}
#endif

}  // namespace page

}  // namespace platform
