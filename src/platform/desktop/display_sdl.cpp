// The desktop display: an SDL2 window showing the framebuffer filled to its size, with the
// keyboard mapped to PC console key codes and delay paced on a running deadline. This file moves
// events and pixels; the window itself is window_sdl.cpp's, the decisions are the host core's.
#include <SDL2/SDL.h>
#include <time.h>

#include <cstdlib>
#include <string>
#include <utility>  // Required for: std::exchange
#include <vector>

#include "platform/desktop/display_sdl.h"
#include "platform/desktop/trace_sdl.h"
#include "platform/host/display.h"
#include "platform/host/options.h"
#include "platform/host/pacing.h"
#include "platform/host/present_path.h"
#include "platform/input/key_route.h"
#include "platform/input/keymap.h"
#include "platform/input/pointer.h"
#include "platform/library/graphics.h"
#include "platform/library/keyqueue.h"
#include "platform/present/placement.h"
#include "platform/reader/explore.h"

namespace platform {

namespace {

// The pacing's clock and sleeper: CLOCK_MONOTONIC in nanoseconds.
int64_t now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleep_until(int64_t deadline_ns) {
  if (deadline_ns <= 0) return;
  timespec ts;
  ts.tv_sec = static_cast<time_t>(deadline_ns / 1000000000);
  ts.tv_nsec = static_cast<long>(deadline_ns % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
  }
}

class SdlDisplay final : public Display {
 public:
  bool open(std::string& why) override;
  void close() override;
  bool is_open() const override { return open_; }
  int16_t read_key() override;
  void wait(int16_t ms) override;

 private:
  void handle(const SDL_Event& e);
  void handle_key(const SDL_KeyboardEvent& e);
  void deliver(const KeyCodes& k);
  void handle_pointer(const SDL_Event& e);
  bool present();
  bool target(Target& t, SDL_Surface*& surface);
  void send(const Presented& shown, SDL_Surface* surface, const Target& t);
  void expire_note();

  sdl::Window window_;
  bool open_ = false;
  KeyQueue keys_;
  DesktopKeys key_reader_;
  pointer::Gesture gesture_;
  bool reading_ = false;  // read_key waits for an event, with no key queued
  Pacing pacing_{kWindowPace};
  PresentPath path_;  // the present path; where the last present put the picture
  // The explorer's cursor over the picture: the frame shown with it, and a move not yet shown.
  std::vector<uint8_t> with_cursor_ = std::vector<uint8_t>(kWidth * kHeight);
  bool cursor_moved_ = false;
};

bool SdlDisplay::open(std::string& why) {
  if (window_.get())
    SDL_ShowWindow(window_.get());  // opened again after close: the hidden window comes back
  else if (!window_.create(why))
    return false;
  if (options().trace) start_sdl_trace();
  SDL_StartTextInput();
  keys_.clear();
  path_.invalidate();
  pacing_.restart();
  open_ = true;
  return true;
}

// The window is hidden, never destroyed; it goes with the process. While SDL_WaitEvent blocks,
// every event it queues makes SDL send the window a wake-up message over a second X connection.
// The last one (for the key that led here, or for the close request itself) may still be on its
// way when the window would be destroyed on the first connection; the server then answers it
// with a BadWindow error, and Xlib's default handler ends the process with status 1.
void SdlDisplay::close() {
  if (!open_) return;
  SDL_StopTextInput();
  SDL_HideWindow(window_.get());
  open_ = false;
}

void SdlDisplay::expire_note() {
  if (!window_.expire_note(now_ns())) return;
  path_.invalidate();  // the picture without the note
  present();
}

void SdlDisplay::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Closing the window ends the program at once, whatever it is doing, with status 0. No
      // SDL teardown: see close().
      std::exit(0);
    case SDL_WINDOWEVENT:
      window_.framed();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        path_.invalidate();
      break;
    case SDL_KEYDOWN:
      handle_key(e.key);
      break;
    case SDL_KEYUP:
      key_reader_.key_up();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
      handle_pointer(e);
      break;
    case SDL_TEXTINPUT:
      key_reader_.text(e.text.text, [this](const KeyCodes& k) { deliver(k); });
      break;
    default:
      break;
  }
}

void SdlDisplay::handle_key(const SDL_KeyboardEvent& e) {
  const Key key = sdl_key(e.keysym.sym, e.keysym.scancode);
  const Modifiers mods = sdl_modifiers(e.keysym.mod);
  // The keys the window keeps for itself (a held one acts once); the rest go to the program.
  const KeyRoute route = route_key(Host::kWindow, KeyPress{key, mods}, [] { return true; });
  if (route == KeyRoute::kFullScreen || route == KeyRoute::kPicture) {
    if (e.repeat) return;
    path_.invalidate();
    if (route == KeyRoute::kFullScreen)
      window_.toggle_full_screen();
    else
      window_.save_picture(now_ns);
    return;
  }
  // On the finished plot screen the explorer takes its own keys (platform/reader/explore.h).
  if (reading_ && keys_.empty() && explore::offer(key, mods, framebuffer())) {
    cursor_moved_ = true;
    return;
  }
  deliver(key_reader_.key_down(key, mods, (e.keysym.mod & KMOD_RALT) != 0));
}

void SdlDisplay::deliver(const KeyCodes& k) {
  keys_.push(k);
  if (k.count > 0) pace_observer().key_arrived();
}

// Mouse buttons through the click policy into the type-ahead buffer. SDL reports the first finger
// on a touch screen as the left button too; the others only as fingers, which spoil the click.
void SdlDisplay::handle_pointer(const SDL_Event& e) {
  if (e.type == SDL_FINGERDOWN) {
    if (SDL_GetNumTouchFingers(e.tfinger.touchId) > 1) gesture_.spoil();
    return;
  }
  // Window points as the last present placed the picture; a point in the margins is at the
  // screen's nearest edge pixel (pointer_at).
  auto route = [this](pointer::PointerEvent what, int button, int x, int y) {
    return pointer::route_pointer(gesture_, what, button,
                                  pointer::pointer_at(path_.placement(), x, y),
                                  button == SDL_BUTTON_LEFT, framebuffer(), reading_, keys_);
  };
  if (e.type == SDL_MOUSEMOTION) {
    for (int b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b)
      if (e.motion.state & SDL_BUTTON(b))
        route(pointer::PointerEvent::kMove, b, e.motion.x, e.motion.y);
    return;
  }
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (route(down ? pointer::PointerEvent::kDown : pointer::PointerEvent::kUp, e.button.button,
            e.button.x, e.button.y) > 0)
    pace_observer().key_arrived();
}

// The target of a present: the window surface, which the path writes itself when it has four
// 8-bit channels, or the path's own copy, which SDL converts (a surface of 15, 16 or 24 bits) or
// streams to the renderer's texture. False when there is none to show on.
bool SdlDisplay::target(Target& t, SDL_Surface*& surface) {
  if (SDL_Renderer* renderer = window_.renderer()) {
    if (SDL_GetRendererOutputSize(renderer, &t.w, &t.h) != 0) return false;
    t.id = window_.texture(t.w, t.h);  // a new one at a new size: the path writes everything
    return t.id != nullptr;
  }
  surface = SDL_GetWindowSurface(window_.get());
  if (!surface) return false;
  t.id = surface, t.w = surface->w, t.h = surface->h;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (sdl::lanes_of_bytes(surface->format)) {
    t.pixels = static_cast<uint32_t*>(surface->pixels);
    t.pitch = surface->pitch / 4;
    t.order = sdl::pixel_order(surface->format);
  }
  return true;
}

// Shows the framebuffer on the window; returns false when the window already showed it.
bool SdlDisplay::present() {
  Target t;
  SDL_Surface* surface = nullptr;
  if (!target(t, surface)) return false;
  bool drawn = take_dirty();
  drawn = std::exchange(cursor_moved_, false) || drawn;
  // The picture as the program drew it, with the explorer's cursor over it when one is shown,
  // and a picture's note over that meanwhile.
  const Presented shown = path_.present_composed(
      [this] { return window_.with_note(explore::shown(framebuffer(), with_cursor_.data())); },
      drawn, t, place(t.w, t.h, options().whole_scale));
  send(shown, surface, t);
  if (shown.count == 0) return false;
  window_.first_frame_shown();
  return true;
}

// Sends the device rectangles written: only those, to the window surface (converted from the
// path's copy when the path could not write it); the renderer shows its whole texture.
void SdlDisplay::send(const Presented& shown, SDL_Surface* surface, const Target& t) {
  auto copy = [&](const Rect& r) { return path_.pixels() + static_cast<size_t>(r.y) * t.w + r.x; };
  SDL_Rect rects[kMaxAreas];
  for (int i = 0; i < shown.count; ++i) {
    const Rect& r = shown.areas[i];
    rects[i] = SDL_Rect{r.x, r.y, r.w, r.h};
    if (!surface)
      SDL_UpdateTexture(window_.texture(t.w, t.h), &rects[i], copy(r), t.w * 4);
    else if (!t.pixels)
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, copy(r), t.w * 4,
                        surface->format->format,
                        static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch +
                            r.x * surface->format->BytesPerPixel,
                        surface->pitch);
  }
  if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (shown.count == 0) return;
  if (!surface) {
    SDL_RenderCopy(window_.renderer(), window_.texture(t.w, t.h), nullptr, nullptr);
    SDL_RenderPresent(window_.renderer());
  } else if (shown.everything) {
    SDL_UpdateWindowSurface(window_.get());
  } else {
    SDL_UpdateWindowSurfaceRects(window_.get(), rects, shown.count);
  }
}

int16_t SdlDisplay::read_key() {
  for (;;) {
    start_keys().top_up(keys_);  // a given set of equations comes first (KeyFeed)
    if (!keys_.empty()) {
      if (explore::leave()) cursor_moved_ = true;  // a key for the program: the cursor goes
      return keys_.pop();
    }
    pace_observer().frame_shown(present());
    SDL_Event e;
    reading_ = true;
    // While a picture's note is shown, wake up in time to take it away.
    const int note_ms = window_.note().wait_ms(now_ns());
    if (note_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, note_ms)) handle(e);
    if (note_ms >= 0) expire_note();
    reading_ = false;
  }
}

void SdlDisplay::wait(int16_t ms) {
  // While the program is busy the window is looked after once a frame: its events are handled (a
  // close ends the program, keys go to the type-ahead buffer) and what was drawn is presented.
  // Once a frame, not once a step: pumping the window system's events costs several system calls.
  pacing_.wait(ms, now_ns, sleep_until, [this] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    present();
    expire_note();
  });
}

}  // namespace

Display& default_display() {
  static SdlDisplay window;
  return window;
}

}  // namespace platform
