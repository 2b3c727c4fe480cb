// The desktop display: an SDL2 window showing the framebuffer at a whole-number scale, with the
// keyboard mapped to PC console key codes and delay paced on a running deadline.
#include <SDL2/SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/damage.h"
#include "platform/display.h"
#include "platform/display_choice.h"
#include "platform/display_sdl.h"
#include "platform/graphics.h"
#include "platform/keymap.h"
#include "platform/keyqueue.h"
#include "platform/options.h"
#include "platform/pacing.h"
#include "platform/picture.h"
#include "platform/placement.h"
#include "platform/pointer.h"
#include "platform/trace_sdl.h"

namespace platform {

namespace sdl {

Placement place(int sw, int sh) {
  Placement p;
  int k = std::min(sw / kWidth, sh / kHeight);
  if (k >= 1) {
    p.w = kWidth * k, p.h = kHeight * k;
  } else if (sw * kHeight > sh * kWidth) {
    p.h = sh, p.w = sh * kWidth / kHeight;
  } else {
    p.w = sw, p.h = sw * kHeight / kWidth;
  }
  if (p.w <= 0 || p.h <= 0) return Placement{};
  p.x = (sw - p.w) / 2, p.y = (sh - p.h) / 2;
  return p;
}

void map_palette(const SDL_PixelFormat* format, uint32_t colours[16]) {
  for (int i = 0; i < 16; ++i) {
    uint32_t rgb = palette_rgb(i);
    colours[i] = SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
}

SDL_Rect convert(const uint8_t* fb, const SDL_Rect& area, const Placement& where,
                 const uint32_t palette[16], SDL_Surface* surface) {
  uint32_t colours[16];  // a local copy: the stores to the surface cannot alias it
  std::memcpy(colours, palette, sizeof colours);
  // Surface column dx shows screen column dx * 640 / w (rows alike), so the screen columns
  // [x0, x1) cover the surface columns [ceil(x0 * w / 640), ceil(x1 * w / 640)).
  auto first = [](int v, int size, int screen) { return (v * size + screen - 1) / screen; };
  const int dx0 = first(area.x, where.w, kWidth), dx1 = first(area.x + area.w, where.w, kWidth);
  const int dy0 = first(area.y, where.h, kHeight), dy1 = first(area.y + area.h, where.h, kHeight);
  if (dx1 <= dx0 || dy1 <= dy0) return SDL_Rect{0, 0, 0, 0};
  const int bpp = surface->format->BytesPerPixel;
  const int n = dx1 - dx0;
  const int k = where.w == kWidth * (where.w / kWidth) ? where.w / kWidth : 0;  // 0: a fraction
  uint8_t* origin =
      static_cast<uint8_t*>(surface->pixels) + where.y * surface->pitch + where.x * bpp;
  const uint8_t* last_row = nullptr;
  int last_source = -1;
  for (int dy = dy0; dy < dy1; ++dy) {
    const int source = dy * kHeight / where.h;
    uint8_t* row = origin + dy * surface->pitch + dx0 * bpp;
    if (source == last_source) {
      std::memcpy(row, last_row, static_cast<size_t>(n) * bpp);  // the scale repeats the row
      continue;
    }
    const uint8_t* src = fb + source * kWidth;
    if (bpp == 4 && k >= 1) {
      uint32_t* out = reinterpret_cast<uint32_t*>(row);
      const uint8_t* in = src + area.x;
      if (k == 1) {
        for (int i = 0; i < n; ++i) out[i] = colours[in[i]];
      } else if (k == 2) {
        for (int i = 0; i < n / 2; ++i) out[2 * i] = out[2 * i + 1] = colours[in[i]];
      } else {
        for (int i = 0; i < n; ++i) out[i] = colours[in[i / k]];
      }
    } else {
      for (int dx = dx0; dx < dx1; ++dx) {
        uint32_t c = colours[src[dx * kWidth / where.w]];
        std::memcpy(row + (dx - dx0) * bpp, &c, static_cast<size_t>(bpp));
      }
    }
    last_row = row;
    last_source = source;
  }
  return SDL_Rect{where.x + dx0, where.y + dy0, n, dy1 - dy0};
}

}  // namespace sdl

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

// How long the title tells where a picture went.
constexpr int64_t kTitleNoteNs = 4000000000;

// Presents send only what changed since the last one (damage.h): while plotting, a frame adds a
// few pixels; sending the whole window 60 times a second would cost the window system a copy of
// every pixel for each of them.
constexpr int kMaxRects = kMaxAreas;

class SdlDisplay final : public Display {
 public:
  bool open(std::string& why) override;
  void close() override;
  bool is_open() const override { return open_; }
  int16_t read_key() override;
  void wait(int16_t ms) override;

 private:
  bool create_window(std::string& why);
  void handle(const SDL_Event& e);
  void deliver(const KeyCodes& k);
  void handle_pointer(const SDL_Event& e);
  bool present();
  int changed_areas(SDL_Rect* areas);
  void toggle_fullscreen();
  void save_picture();
  void restore_title(int64_t now);
  [[noreturn]] void quit();

  SDL_Window* window_ = nullptr;
  bool open_ = false;
  KeyQueue keys_;
  DesktopKeys key_reader_;
  pointer::Gesture gesture_;
  bool reading_ = false;  // read_key waits for an event, with no key queued
  Placement shown_at_;    // where the last present put the picture
  Pacing pacing_{kWindowPace};
  int64_t title_until_ns_ = 0;  // while a picture's note is in the title: when it goes
  bool needs_full_present_ = true;
  SDL_Surface* last_surface_ = nullptr;
  int last_w_ = 0, last_h_ = 0;
  std::vector<uint8_t> shown_;  // the framebuffer as the window shows it
};

bool SdlDisplay::open(std::string& why) {
  if (window_)
    SDL_ShowWindow(window_);  // opened again after close: the hidden window comes back
  else if (!create_window(why))
    return false;
  if (options().trace) start_sdl_trace();
  SDL_StartTextInput();
  keys_.clear();
  needs_full_present_ = true;
  pacing_.restart();
  open_ = true;
  return true;
}

bool SdlDisplay::create_window(std::string& why) {
  // The window is a software framebuffer: SDL's default on X11 goes through OpenGL, which without
  // a GPU costs a software rasteriser's worth of CPU for every frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Only the drivers that can show a window on this system's display are tried (see
  // display_choice.h); SDL's own error for a failed probe names no display.
  const DisplayEnvironment env = display_environment();
  std::vector<std::string> built_in;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) built_in.push_back(SDL_GetVideoDriver(i));
  const std::string drivers = drivers_to_try(built_in, env);
  if (drivers.empty()) {
    why = no_display_reason(env);
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = no_display_reason(env);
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

// F12 keeps a picture of the screen: the framebuffer as it is, never drawn on, written beside a
// 4x copy for printing; the title says where for a few seconds.
void SdlDisplay::save_picture() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const PicturePaths paths = picture_paths(pictures_folder(), local, [](const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
  });
  std::string error;
  const bool saved = write_screen_png(paths.exact, framebuffer(), 1, error) &&
                     write_screen_png(paths.print, framebuffer(), kPrintScale, error);
  if (!saved) std::fprintf(stderr, "curvana: %s\n", error.c_str());
  SDL_SetWindowTitle(window_, picture_title(saved, paths.exact).c_str());
  title_until_ns_ = now_ns() + kTitleNoteNs;
}

void SdlDisplay::restore_title(int64_t now) {
  if (title_until_ns_ == 0 || now < title_until_ns_) return;
  SDL_SetWindowTitle(window_, "Curvana");
  title_until_ns_ = 0;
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
      const Key key = sdl_key(e.key.keysym.sym, e.key.keysym.scancode);
      const Modifiers mods = sdl_modifiers(e.key.keysym.mod);
      // The keys the window keeps for itself; every other press goes to the program.
      switch (window_key(key, mods)) {
        case WindowKey::kFullScreen:
          if (!e.key.repeat) toggle_fullscreen();
          return;
        case WindowKey::kPicture:
          if (!e.key.repeat) save_picture();  // a held key keeps one picture
          return;
        case WindowKey::kNone:
          break;
      }
      deliver(key_reader_.key_down(key, mods, (e.key.keysym.mod & KMOD_RALT) != 0));
      break;
    }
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

void SdlDisplay::deliver(const KeyCodes& k) {
  if (k.count == 1) keys_.push(k.code[0]);
  if (k.count == 2) keys_.push_extended(k.code[1]);
  if (k.count > 0) pace_observer().key_arrived();
}

// Mouse buttons through the click policy into the type-ahead buffer. SDL reports the first finger
// on a touch screen as the left button too; the others only as fingers, which spoil the click.
void SdlDisplay::handle_pointer(const SDL_Event& e) {
  if (e.type == SDL_FINGERDOWN) {
    if (SDL_GetNumTouchFingers(e.tfinger.touchId) > 1) gesture_.spoil();
    return;
  }
  // Window points as the last present placed the picture; the margins show no screen pixel.
  auto at = [this](int x, int y) { return screen_at(shown_at_, x, y); };
  if (e.type == SDL_MOUSEMOTION) {
    for (int b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b)
      if (e.motion.state & SDL_BUTTON(b)) gesture_.move(b, at(e.motion.x, e.motion.y));
    return;
  }
  const auto p = at(e.button.x, e.button.y);
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    gesture_.down(e.button.button, p, e.button.button == SDL_BUTTON_LEFT);
    return;
  }
  Point pressed;
  if (!gesture_.up(e.button.button, p, &pressed)) return;
  auto strokes = pointer::click_strokes(framebuffer(), pressed, *p, reading_ && keys_.empty());
  if (pointer::queue(strokes, keys_) > 0) pace_observer().key_arrived();
}

int SdlDisplay::changed_areas(SDL_Rect* areas) {
  Area found[kMaxAreas];
  int count = platform::changed_areas(framebuffer(), shown_.data(), found);
  for (int i = 0; i < count; ++i)
    areas[i] = SDL_Rect{found[i].x, found[i].y, found[i].w, found[i].h};
  return count;
}

// Shows the framebuffer on the window; returns false when the window already showed it.
bool SdlDisplay::present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  // A new or resized surface starts blank.
  if (surface != last_surface_ || surface->w != last_w_ || surface->h != last_h_) {
    needs_full_present_ = true;
    last_surface_ = surface, last_w_ = surface->w, last_h_ = surface->h;
  }
  bool drawn = take_dirty();
  if (!drawn && !needs_full_present_) return false;
  const sdl::Placement where = sdl::place(surface->w, surface->h);
  if (where.w == 0) return false;
  shown_at_.x = where.x, shown_at_.y = where.y, shown_at_.w = where.w, shown_at_.h = where.h;

  SDL_Rect areas[kMaxRects];
  int count = 0;
  if (!needs_full_present_) {
    count = changed_areas(areas);
    if (count == 0) return false;  // drawn over with the same pixels
  }
  uint32_t colours[16];
  sdl::map_palette(surface->format, colours);
  const uint8_t* fb = framebuffer();
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (needs_full_present_) {
    // Everything: the margins black, the whole screen converted.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    sdl::convert(fb, SDL_Rect{0, 0, kWidth, kHeight}, where, colours, surface);
    shown_.assign(fb, fb + kWidth * kHeight);
  } else {
    for (int i = 0; i < count; ++i) areas[i] = sdl::convert(fb, areas[i], where, colours, surface);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (needs_full_present_)
    SDL_UpdateWindowSurface(window_);
  else
    SDL_UpdateWindowSurfaceRects(window_, areas, count);
  needs_full_present_ = false;
  return true;
}

int16_t SdlDisplay::read_key() {
  pace_observer().key_wanted();
  for (;;) {
    if (!keys_.empty()) return keys_.pop();
    pace_observer().frame_shown(present());
    SDL_Event e;
    reading_ = true;
    if (title_until_ns_ == 0) {
      if (SDL_WaitEvent(&e)) handle(e);
    } else {
      // A picture's note is in the title: wake up in time to take it away.
      const int64_t now = now_ns();
      const int64_t left_ms = now < title_until_ns_ ? (title_until_ns_ - now) / 1000000 + 1 : 0;
      if (SDL_WaitEventTimeout(&e, static_cast<int>(left_ms))) handle(e);
      restore_title(now_ns());
    }
    reading_ = false;
  }
}

void SdlDisplay::wait(int16_t ms) {
  pace_observer().waited(ms);
  // While the program is busy the window is looked after once a frame: its events are handled (a
  // close ends the program, keys go to the type-ahead buffer) and what was drawn is presented.
  // Once a frame, not once a step: pumping the window system's events costs several system calls.
  pacing_.wait(ms, now_ns, sleep_until, [this] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    present();
    restore_title(now_ns());
  });
}

}  // namespace

Display& default_display() {
  static SdlDisplay window;
  return window;
}

}  // namespace platform
