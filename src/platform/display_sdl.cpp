// The desktop display: an SDL2 window showing the framebuffer at a whole-number scale, with the
// keyboard mapped to PC console key codes and delay paced on a running deadline.
#include <SDL2/SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keymap.h"
#include "platform/keyqueue.h"

namespace platform {

namespace {

uint64_t now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

void sleep_until(uint64_t deadline_ns) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(deadline_ns / 1000000000u);
  ts.tv_nsec = static_cast<long>(deadline_ns % 1000000000u);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
  }
}

constexpr uint64_t kFrameNs = 16666667;  // present at most about 60 times a second while busy
// After a stall this far behind the deadline (a window drag, the machine busy) the pace starts
// again from now instead of catching up in a burst.
constexpr uint64_t kResyncNs = 100000000;

class SdlDisplay final : public Display {
 public:
  bool open(std::string& why) override;
  void close() override;
  bool is_open() const override { return open_; }
  int16_t read_key() override;
  void wait(int16_t ms) override;

 private:
  void handle(const SDL_Event& e);
  void present();
  void toggle_fullscreen();
  [[noreturn]] void quit();

  SDL_Window* window_ = nullptr;
  bool open_ = false;
  KeyQueue keys_;
  uint64_t deadline_ns_ = 0;
  uint64_t last_present_ns_ = 0;
  bool needs_full_present_ = true;
  std::vector<uint32_t> row_;
  std::vector<int> column_of_;
};

bool SdlDisplay::open(std::string& why) {
  if (window_) {
    // Opened again after close: the hidden window comes back.
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    keys_.clear();
    needs_full_present_ = true;
    deadline_ns_ = 0;
    open_ = true;
    return true;
  }
  // The window is a software framebuffer: SDL's default on X11 goes through OpenGL, which without
  // a GPU costs a software rasteriser's worth of CPU for every frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("no display found: ") + SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a window nobody can see is no
  // window, unless the user asked for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = "no display found";
    return false;
  }
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(1, std::min(usable.w / kWidth, usable.h / kHeight));
  window_ = SDL_CreateWindow("Curvana", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kWidth / 2, kHeight / 2);
  SDL_StartTextInput();
  keys_.clear();
  needs_full_present_ = true;
  deadline_ns_ = 0;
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
  SDL_HideWindow(window_);
  open_ = false;
}

void SdlDisplay::quit() {
  // Closing the window ends the program at once, whatever it is doing, with status 0. No SDL
  // teardown: see close().
  std::exit(0);
}

void SdlDisplay::toggle_fullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needs_full_present_ = true;
}

void SdlDisplay::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit();
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        needs_full_present_ = true;
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode sym = e.key.keysym.sym;
      Uint16 mod = e.key.keysym.mod;
      bool alt = (mod & KMOD_ALT) != 0;
      if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
        if (!e.key.repeat) toggle_fullscreen();
        break;
      }
      Modifiers mods;
      mods.ctrl = (mod & KMOD_CTRL) != 0;
      mods.alt = alt;
      mods.num_lock = (mod & KMOD_NUM) != 0;
      KeyCodes k = map_sdl_key(sym, mods);
      if (k.count == 1) keys_.push(k.code[0]);
      if (k.count == 2) keys_.push_extended(k.code[1]);
      break;
    }
    case SDL_TEXTINPUT:
      cp850_from_utf8(e.text.text, [this](uint8_t byte) { keys_.push(byte); });
      break;
    default:
      break;
  }
}

void SdlDisplay::present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  bool changed = take_dirty();
  if (!changed && !needs_full_present_) return;
  const int sw = surface->w, sh = surface->h;
  // The largest whole-number scale that fits, centred on black; a window smaller than the screen
  // gets the nearest-neighbour fraction that keeps the aspect.
  int dw, dh;
  int k = std::min(sw / kWidth, sh / kHeight);
  if (k >= 1) {
    dw = kWidth * k, dh = kHeight * k;
  } else if (sw * kHeight > sh * kWidth) {
    dh = sh, dw = sh * kWidth / kHeight;
  } else {
    dw = sw, dh = sw * kHeight / kWidth;
  }
  if (dw <= 0 || dh <= 0) return;
  const int ox = (sw - dw) / 2, oy = (sh - dh) / 2;
  if (needs_full_present_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) {
    uint32_t rgb = palette_rgb(i);
    colours[i] = SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  if (static_cast<int>(column_of_.size()) != dw) {
    column_of_.resize(dw);
    for (int x = 0; x < dw; ++x) column_of_[x] = x * kWidth / dw;
  }
  row_.resize(dw);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const uint8_t* fb = framebuffer();
  const int bpp = surface->format->BytesPerPixel;
  int last_source = -1;
  for (int y = 0; y < dh; ++y) {
    int source = y * kHeight / dh;
    if (source != last_source) {
      const uint8_t* src = fb + source * kWidth;
      for (int x = 0; x < dw; ++x) row_[x] = colours[src[column_of_[x]]];
      last_source = source;
    }
    uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + (oy + y) * surface->pitch + ox * bpp;
    if (bpp == 4) {
      std::memcpy(dst, row_.data(), static_cast<size_t>(dw) * 4);
    } else {
      for (int x = 0; x < dw; ++x) std::memcpy(dst + x * bpp, &row_[x], static_cast<size_t>(bpp));
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
  needs_full_present_ = false;
  last_present_ns_ = now_ns();
}

int16_t SdlDisplay::read_key() {
  for (;;) {
    if (!keys_.empty()) return keys_.pop();
    present();
    SDL_Event e;
    if (SDL_WaitEvent(&e)) handle(e);
  }
}

void SdlDisplay::wait(int16_t ms) {
  uint64_t now = now_ns();
  if (deadline_ns_ == 0 || now > deadline_ns_ + kResyncNs) deadline_ns_ = now;
  deadline_ns_ += static_cast<uint64_t>(ms) * 1000000u;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  if (now - last_present_ns_ >= kFrameNs) present();
  sleep_until(deadline_ns_);
}

}  // namespace

Display& default_display() {
  static SdlDisplay window;
  return window;
}

}  // namespace platform
