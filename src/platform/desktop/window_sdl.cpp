// The desktop's SDL window itself: its pixel formats, opening it, its first size and frame, its
// icons, full screen, and the picture F12 keeps with its note (platform/desktop/display_sdl.h).
#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/desktop/display_choice.h"
#include "platform/desktop/display_sdl.h"
#include "platform/desktop/x11_desktop.h"
#include "platform/library/graphics.h"
#include "platform/picture/picture.h"
#include "platform/present/icon.h"
#include "platform/reader/announce.h"  // Required for: the speech sink that says the note

namespace platform::sdl {

namespace {

// The window's class and the desktop entry's name, so that docks and task bars take the window
// for the application they launched (its pinned icon), not for another one.
constexpr const char* kAppId = "org.curvana.curvana";
constexpr const char* kTitle = "Curvana";

Rect rect_of(const SDL_Rect& r) {
  return Rect{r.x, r.y, r.w, r.h};
}

Rect window_rect(SDL_Window* w) {
  Rect r;
  SDL_GetWindowPosition(w, &r.x, &r.y);
  SDL_GetWindowSize(w, &r.w, &r.h);
  return r;
}

Frame frame_of(SDL_Window* w) {
  Frame f;
  SDL_GetWindowBordersSize(w, &f.top, &f.left, &f.bottom, &f.right);
  return f;
}

}  // namespace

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

bool Window::create(std::string& why) {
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
  // The first window opens sharp and whole (first_window); maximising or full screen then fill
  // the screen. Its frame is known only some time after it is mapped: see framed().
  SDL_Rect usable{0, 0, kWidth, kHeight};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{0, 0, kWidth, kHeight};
  usable_ = rect_of(usable);
  const Size first = first_window(usable_);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                             SDL_WINDOWPOS_CENTERED_DISPLAY(display), first.w, first.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinimumWindow.w, kMinimumWindow.h);
  std::string no_renderer;
  if (!SDL_GetWindowSurface(window_) && !show_on_renderer(no_renderer)) {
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
  framed();
  return true;
}

// A renderer of any kind SDL has for the window (software ones draw through the window surface
// and fail with it) and a texture it can stream to.
bool Window::show_on_renderer(std::string& why) {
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

SDL_Texture* Window::texture(int w, int h) {
  if (w == texture_w_ && h == texture_h_) return texture_;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  texture_w_ = w, texture_h_ = h;
  return texture_;
}

// The icon at every size a dock or task bar may want, from the same pixels the installed icon
// files have; SDL's own call carries one size, the largest that still loads quickly.
void Window::set_icons() {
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
// a first window too big for the usable screen with its frame is made smaller
// (frame_first_window). Done once: later sizes are the user's.
void Window::framed() {
  if (!frame_pending_) return;
  const Frame f = frame_of(window_);
  if (f.top == 0 && f.left == 0 && f.bottom == 0 && f.right == 0) return;  // not framed (yet)
  frame_pending_ = false;
  if (SDL_GetWindowFlags(window_) &
      (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
    return;
  Size size;
  SDL_GetWindowSize(window_, &size.w, &size.h);
  const FramedFirst fit = frame_first_window(size, usable_, f);
  if (!fit.resize) return;
  if (!(fit.minimum == kMinimumWindow))
    SDL_SetWindowMinimumSize(window_, fit.minimum.w, fit.minimum.h);
  SDL_SetWindowSize(window_, fit.window.w, fit.window.h);
  SDL_SetWindowPosition(window_, fit.window.x, fit.window.y);
}

void Window::toggle_full_screen() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  WindowNow now;
  now.window = window_rect(window_);
  now.full = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  now.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  now.managed = now.full || x11::has_window_manager(window_);
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0)
    now.screen = rect_of(bounds);
  const FullScreenStep step = full_screen_.toggle(now);
  switch (step.what) {
    case FullScreenStep::Do::kNothing:
      return;
    case FullScreenStep::Do::kCover:
      SDL_SetWindowPosition(window_, step.to.x, step.to.y);
      SDL_SetWindowSize(window_, step.to.w, step.to.h);
      return;
    case FullScreenStep::Do::kUncover:
      refit_to_screen(step.to, Frame{});
      return;
    case FullScreenStep::Do::kEnter:
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    case FullScreenStep::Do::kLeave:
      // SDL gives back the window's size from before; the screen may have become smaller
      // meanwhile (a projector mirrored): the window comes back whole on the screen it is on now.
      SDL_SetWindowFullscreen(window_, 0);
      if (step.maximise)
        SDL_MaximizeWindow(window_);
      else
        refit_to_screen(window_rect(window_), frame_of(window_));
      return;
  }
}

// Puts the window at `r` (its frame `f`) made whole on the usable part of the screen it is on now
// (refit_window), or at `r` itself on a screen whose bounds SDL cannot tell; only what differs
// from the window as it stands is asked of the window system.
void Window::refit_to_screen(const Rect& r, const Frame& f) {
  Rect fitted = r;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0)
    fitted = refit_window(r, rect_of(usable), f);
  const Rect now = window_rect(window_);
  if (fitted.w != now.w || fitted.h != now.h) SDL_SetWindowSize(window_, fitted.w, fitted.h);
  if (fitted.x != now.x || fitted.y != now.y) SDL_SetWindowPosition(window_, fitted.x, fitted.y);
}

// F12 keeps a picture of the screen: the framebuffer as it is, never drawn on, written beside a
// 4x copy for printing. For a few seconds the title and a note over the picture (full screen
// has no title) say where, or why not; with speech on, the note is said too.
void Window::save_picture(int64_t (*now_ns)()) {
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
  if (!result.saved)
    std::fprintf(stderr, "curvana: %s: %s\n", result.exact.c_str(), result.reason.c_str());
  SDL_SetWindowTitle(window_, picture_title(result.saved, result.exact).c_str());
  note_.show(picture_note(result), now_ns());  // from when the files are written
  if (SpeechSink* speech = default_speech_sink())
    speech->say({Announcement{picture_speech(result), true, "picture"}});
}

bool Window::expire_note(int64_t now_ns) {
  if (!note_.expire(now_ns)) return false;
  SDL_SetWindowTitle(window_, kTitle);
  return true;
}

void Window::first_frame_shown() {
  if (startup_id_.empty()) return;
  x11::startup_complete(window_, startup_id_);
  startup_id_.clear();
}

}  // namespace platform::sdl
