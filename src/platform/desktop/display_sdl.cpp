// The desktop display: an SDL2 window showing the framebuffer filled to its size, with the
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
#include <utility>  // Required for: std::exchange
#include <vector>

#include "platform/reader/announce.h"
#include "platform/host/present_path.h"
#include "platform/input/key_route.h"
#include "platform/host/display.h"
#include "platform/desktop/display_choice.h"
#include "platform/desktop/display_sdl.h"
#include "platform/reader/explore.h"
#include "platform/library/graphics.h"
#include "platform/present/icon.h"
#include "platform/input/keymap.h"
#include "platform/library/keyqueue.h"
#include "platform/present/note.h"
#include "platform/host/options.h"
#include "platform/host/pacing.h"
#include "platform/picture/picture.h"
#include "platform/present/placement.h"
#include "platform/input/pointer.h"
#include "platform/present/scaler.h"
#include "platform/desktop/trace_sdl.h"
#include "platform/present/window_fit.h"
#include "platform/desktop/x11_desktop.h"

namespace platform {

namespace sdl {

void map_palette(const SDL_PixelFormat* format, uint32_t colours[16]) {
  for (int i = 0; i < 16; ++i) {
    uint32_t rgb = palette_rgb(i);
    colours[i] = SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
}

PixelOrder pixel_order(const SDL_PixelFormat* format) {
  return PixelOrder{format->Rshift, format->Gshift, format->Bshift, format->Amask};
}

bool lanes_of_bytes(const SDL_PixelFormat* format) {
  auto lane = [](Uint32 mask) {
    return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
  };
  return format->BytesPerPixel == 4 && lane(format->Rmask) && lane(format->Gmask) &&
         lane(format->Bmask);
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

// How long the title and the note over the picture tell where a picture went.
constexpr int64_t kTitleNoteNs = 4000000000;

// The window's class and the desktop entry's name, so that docks and task bars take the window
// for the application they launched (its pinned icon), not for another one.
constexpr const char* kAppId = "org.curvana.curvana";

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
  void toggle_fullscreen();
  void save_picture();
  void restore_title(int64_t now);
  void set_icons();
  void leave_bare_full_screen();
  void refit_to_screen(const Rect& r, const Frame& f);
  [[noreturn]] void quit();

  void fit_frame();
  bool show_on_surface();
  bool show_on_renderer(std::string& why);
  void send(const Presented& shown);

  SDL_Window* window_ = nullptr;
  // Where the window surface cannot serve (an X screen of depth 8 or 30: SDL knows no pixel
  // format for its visual) the picture goes through a renderer and a streaming texture instead.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0, texture_h_ = 0;
  bool maximised_before_full_ = false;  // restored when full screen is left
  // Full screen with no window manager to ask: the window itself covers the screen, and goes
  // back to `windowed_` (refitted to the screen as it is then) when it is left.
  bool bare_full_ = false;
  SDL_Rect windowed_{};
  std::string startup_id_;      // the launcher's start-up notification, told complete once shown
  bool frame_pending_ = false;  // the first window awaits its frame (fit_frame)
  SDL_Rect usable_{};           // the usable screen when the window opened
  bool open_ = false;
  KeyQueue keys_;
  DesktopKeys key_reader_;
  pointer::Gesture gesture_;
  bool reading_ = false;  // read_key waits for an event, with no key queued
  Pacing pacing_{kWindowPace};
  int64_t title_until_ns_ = 0;      // while a picture's note is in the title: when it goes
  std::vector<std::string> note_;   // the note shown over the picture meanwhile
  std::vector<uint8_t> composite_;  // the framebuffer with the note drawn over it
  PresentPath path_;                // the present path; where the last present put the picture
  // The explorer's cursor over the picture: the frame shown with it, and a move not yet shown.
  std::vector<uint8_t> with_cursor_ = std::vector<uint8_t>(kWidth * kHeight);
  bool cursor_moved_ = false;
};

bool SdlDisplay::open(std::string& why) {
  if (window_)
    SDL_ShowWindow(window_);  // opened again after close: the hidden window comes back
  else if (!create_window(why))
    return false;
  if (options().trace) start_sdl_trace();
  SDL_StartTextInput();
  keys_.clear();
  path_.invalidate();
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
  // The user's own setting of either variable wins.
  setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  // The X screen DISPLAY names (":0.1"): SDL's XRandR displays are the outputs of every screen
  // from screen 0 on, all at the origin, and a window goes to the first display holding its
  // position, always one of screen 0. Without XRandR SDL knows the named screen alone, whole.
  const int display = 0;
  if (x_screen_of(std::getenv("DISPLAY")) > 0) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = no_display_reason(env);
    return false;
  }
  // The first window: the largest whole-number scale that fits the usable screen, so it opens
  // sharp and whole; maximising or full screen then fill the screen. The window manager's frame
  // is known only some time after the window is mapped: fit_frame() then makes the window
  // smaller if the frame would push it off the screen.
  SDL_Rect usable{0, 0, kWidth, kHeight};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{0, 0, kWidth, kHeight};
  usable_ = usable;
  const Placement first = place(usable.w, usable.h, true);
  window_ = SDL_CreateWindow("Curvana", SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                             SDL_WINDOWPOS_CENTERED_DISPLAY(display), std::max(first.w, kWidth),
                             std::max(first.h, kHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Below scale 1 text loses rows of its glyphs: the window keeps at least 640x480.
  SDL_SetWindowMinimumSize(window_, kWidth, kHeight);
  std::string no_renderer;
  if (!show_on_surface() && !show_on_renderer(no_renderer)) {
    why = "cannot show a picture on this display: " + no_renderer;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  set_icons();
  if (const char* id = std::getenv("DESKTOP_STARTUP_ID")) {
    startup_id_ = id;
    // Not for the programs this one might start.
    unsetenv("DESKTOP_STARTUP_ID");
    x11::set_startup_id(window_, startup_id_);
  }
  SDL_ShowWindow(window_);
  frame_pending_ = true;
  fit_frame();
  return true;
}

// The icon at every size a dock or task bar may want, from the same pixels the installed icon
// files have; SDL's own call carries one size, the largest that still loads quickly.
void SdlDisplay::set_icons() {
  std::vector<x11::Icon> icons;
  for (int size : kIconSizes) {
    if (size > 128) continue;  // 256 would add a quarter of a megabyte to the window
    x11::Icon icon{size, {}};
    for (uint8_t index : icon_pixels(size)) icon.argb.push_back(0xFF000000u | palette_rgb(index));
    icons.push_back(std::move(icon));
  }
  if (x11::set_icons(window_, icons)) return;
  x11::Icon& largest = icons.back();
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(largest.argb.data(), largest.size, largest.size, 32,
                                         largest.size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

// Once the window manager has framed the window (its frame extents arrive with a window event),
// a first window too big for the usable screen with its frame is made the largest whole-number
// scale that fits with it, and centred there. Done once: later sizes are the user's.
void SdlDisplay::fit_frame() {
  if (!frame_pending_) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return;  // not framed (yet)
  frame_pending_ = false;
  if (SDL_GetWindowFlags(window_) &
      (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
    return;
  const int room_w = usable_.w - left - right, room_h = usable_.h - top - bottom;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= room_w && h <= room_h) return;
  const Placement fits = place(room_w, room_h, true);
  w = std::max(kWidth, fits.w), h = std::max(kHeight, fits.h);
  // A screen with no room even for 640x480 and its frame gets the smaller window it has room
  // for; its text then shows at the fraction that fits.
  if (w > room_w || h > room_h) {
    const Placement tight = place(room_w, room_h, false);
    w = std::max(1, tight.w), h = std::max(1, tight.h);
    SDL_SetWindowMinimumSize(window_, w, h);
  }
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowPosition(window_, usable_.x + left + (room_w - w) / 2,
                        usable_.y + top + (room_h - h) / 2);
}

// The window surface, when SDL can make one for the window's visual.
bool SdlDisplay::show_on_surface() {
  return SDL_GetWindowSurface(window_) != nullptr;
}

// A renderer of any kind SDL has for the window (software ones draw through the window surface
// and fail with it) and a texture it can stream to.
bool SdlDisplay::show_on_renderer(std::string& why) {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    why = SDL_GetError();
    return false;
  }
  SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (!probe) {
    why = SDL_GetError();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    return false;
  }
  SDL_DestroyTexture(probe);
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
  path_.invalidate();
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (bare_full_) {
    leave_bare_full_screen();
    return;
  }
  const Uint32 flags = SDL_GetWindowFlags(window_);
  const bool full = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full && !x11::has_window_manager(window_)) {
    // SDL's full screen asks a window manager for it; with none (a kiosk, a bare X session in a
    // classroom) SDL would draw a screen-sized picture in the unchanged window, cropped. The
    // window is made the screen's size at its origin instead: nothing else manages it, so it
    // covers the screen and keeps the keyboard.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return;  // the toggle does nothing
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    bare_full_ = true;
    return;
  }
  if (!full) maximised_before_full_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!full) return;
  // SDL gives back the window's size from before; a maximised window is maximised again.
  if (maximised_before_full_) {
    SDL_MaximizeWindow(window_);
    return;
  }
  // The screen may have become smaller meanwhile (a projector mirrored): the window comes back
  // whole on the screen it is on now.
  Rect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  Frame f;
  SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right);
  refit_to_screen(r, f);
}

void SdlDisplay::leave_bare_full_screen() {
  bare_full_ = false;
  refit_to_screen(Rect{windowed_.x, windowed_.y, windowed_.w, windowed_.h}, Frame{});
}

// Puts the window at `r` (its frame `f`) made whole on the usable part of the screen it is on now
// (refit_window), or at `r` itself on a screen whose bounds SDL cannot tell; only what differs
// from the window as it stands is asked of the window system.
void SdlDisplay::refit_to_screen(const Rect& r, const Frame& f) {
  Rect fitted = r;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0)
    fitted = refit_window(r, Rect{usable.x, usable.y, usable.w, usable.h}, f);
  Rect now;
  SDL_GetWindowPosition(window_, &now.x, &now.y);
  SDL_GetWindowSize(window_, &now.w, &now.h);
  if (fitted.w != now.w || fitted.h != now.h) SDL_SetWindowSize(window_, fitted.w, fitted.h);
  if (fitted.x != now.x || fitted.y != now.y) SDL_SetWindowPosition(window_, fitted.x, fitted.y);
}

// F12 keeps a picture of the screen: the framebuffer as it is, never drawn on, written beside a
// 4x copy for printing. For a few seconds the title and a note over the picture (full screen
// has no title) say where, or why not; with speech on, the note is said too.
void SdlDisplay::save_picture() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  PictureFileSystem fs;
  fs.exists = [](const std::string& path) { return access(path.c_str(), F_OK) == 0; };
  fs.writable = [](const std::string& folder) { return access(folder.c_str(), W_OK) == 0; };
  fs.write = [](const std::string& path, int scale) {
    std::string error;
    int failure = 0;
    write_screen_png(path, framebuffer(), scale, error, &failure);
    return failure;
  };
  fs.remove = [](const std::string& path) { std::remove(path.c_str()); };
  const char* home = std::getenv("HOME");
  const PictureResult result = save_picture_pair(pictures_folder(), home ? home : "", local, fs);
  note_ = picture_note(result);
  if (!result.saved)
    std::fprintf(stderr, "curvana: %s: %s\n", result.exact.c_str(), result.reason.c_str());
  SDL_SetWindowTitle(window_, picture_title(result.saved, result.exact).c_str());
  title_until_ns_ = now_ns() + kTitleNoteNs;
  path_.invalidate();
  if (SpeechSink* speech = default_speech_sink())
    speech->say({Announcement{picture_speech(result), true, "picture"}});
}

void SdlDisplay::restore_title(int64_t now) {
  if (title_until_ns_ == 0 || now < title_until_ns_) return;
  SDL_SetWindowTitle(window_, "Curvana");
  title_until_ns_ = 0;
  note_.clear();
  path_.invalidate();  // the picture without the note
  present();
}

void SdlDisplay::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit();
    case SDL_WINDOWEVENT:
      fit_frame();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED)
        path_.invalidate();
      break;
    case SDL_KEYDOWN: {
      const Key key = sdl_key(e.key.keysym.sym, e.key.keysym.scancode);
      const Modifiers mods = sdl_modifiers(e.key.keysym.mod);
      // The keys the window keeps for itself; every other press goes to the program.
      switch (route_key(Host::kWindow, KeyPress{key, mods}, [] { return true; })) {
        case KeyRoute::kFullScreen:
          if (!e.key.repeat) toggle_fullscreen();
          return;
        case KeyRoute::kPicture:
          if (!e.key.repeat) save_picture();  // a held key keeps one picture
          return;
        default:
          break;
      }
      // On the finished plot screen the explorer takes its own keys (platform/reader/explore.h).
      if (reading_ && keys_.empty() && explore::offer(key, mods, framebuffer())) {
        cursor_moved_ = true;
        return;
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
  auto at = [this](int x, int y) { return pointer::pointer_at(path_.placement(), x, y); };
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

// Shows the framebuffer on the window; returns false when the window already showed it.
bool SdlDisplay::present() {
  Target target;
  SDL_Surface* surface = nullptr;
  if (renderer_) {
    if (SDL_GetRendererOutputSize(renderer_, &target.w, &target.h) != 0) return false;
    if (target.w != texture_w_ || target.h != texture_h_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   target.w, target.h);
      texture_w_ = target.w, texture_h_ = target.h;
      path_.invalidate();
    }
    if (!texture_) return false;
    target.id = texture_;
  } else {
    surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    target.id = surface, target.w = surface->w, target.h = surface->h;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // The scaler writes a surface of four 8-bit channels itself; SDL converts from its own copy
    // into any other format (15, 16 or 24 bits).
    if (sdl::lanes_of_bytes(surface->format)) {
      target.pixels = static_cast<uint32_t*>(surface->pixels);
      target.pitch = surface->pitch / 4;
      target.order = sdl::pixel_order(surface->format);
    }
  }
  bool drawn = take_dirty();
  drawn = std::exchange(cursor_moved_, false) || drawn;
  // The picture as the program drew it, with the explorer's cursor over it when one is shown;
  // a note is drawn over a copy of that, which the window shows meanwhile.
  const Presented shown = path_.present_composed(
      [this] {
        const uint8_t* fb = explore::shown(framebuffer(), with_cursor_.data());
        if (note_.empty()) return fb;
        composite_.assign(fb, fb + kWidth * kHeight);
        draw_note(composite_.data(), note_);
        return static_cast<const uint8_t*>(composite_.data());
      },
      drawn, target, place(target.w, target.h, options().whole_scale));
  if (surface && !target.pixels) {
    for (int i = 0; i < shown.count; ++i) {
      const Rect& r = shown.areas[i];
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888,
                        path_.pixels() + static_cast<size_t>(r.y) * target.w + r.x, target.w * 4,
                        surface->format->format,
                        static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch +
                            r.x * surface->format->BytesPerPixel,
                        surface->pitch);
    }
  }
  if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (shown.count == 0) return false;
  send(shown);
  if (!startup_id_.empty()) {
    // The first frame is on the window: the launcher's start-up notification is over.
    x11::startup_complete(window_, startup_id_);
    startup_id_.clear();
  }
  return true;
}

// Sends the device rectangles written to the window: only those, on the window surface; the
// renderer shows its whole texture.
void SdlDisplay::send(const Presented& shown) {
  if (renderer_) {
    for (int i = 0; i < shown.count; ++i) {
      const Rect& r = shown.areas[i];
      const SDL_Rect rect{r.x, r.y, r.w, r.h};
      SDL_UpdateTexture(texture_, &rect,
                        path_.pixels() + static_cast<size_t>(r.y) * texture_w_ + r.x,
                        texture_w_ * 4);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return;
  }
  if (shown.everything) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  SDL_Rect rects[kMaxAreas];
  for (int i = 0; i < shown.count; ++i)
    rects[i] = SDL_Rect{shown.areas[i].x, shown.areas[i].y, shown.areas[i].w, shown.areas[i].h};
  SDL_UpdateWindowSurfaceRects(window_, rects, shown.count);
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
