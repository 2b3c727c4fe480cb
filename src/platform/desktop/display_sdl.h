// The desktop display's SDL side, in two files: display_sdl.cpp moves events and pixels,
// window_sdl.cpp looks after the window itself. Also what the window needs of SDL's pixel
// formats to show the scaled framebuffer (see platform/present/scaler.h), which the benchmarks
// time.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "platform/host/full_screen.h"
#include "platform/host/present_path.h"  // Required for: PixelOrder
#include "platform/host/title_note.h"
#include "platform/present/window_fit.h"  // Required for: Size

namespace platform::sdl {

// The 16 palette colours in the surface's pixel format.
void map_palette(const SDL_PixelFormat* format, uint32_t colours[16]);

// Where a format of four 8-bit channels keeps each colour (see lanes_of_bytes).
PixelOrder pixel_order(const SDL_PixelFormat* format);

// True when the format is 32 bits of four 8-bit channels, which the scaler writes directly;
// any other format goes through a 32-bit copy converted by SDL.
bool lanes_of_bytes(const SDL_PixelFormat* format);

// The desktop's window (window_sdl.cpp): opened on the display drivers that can show it, at its
// first size; fitted once its frame is known; full screen; its icons, title and start-up
// notification; the picture F12 keeps and its note.
class Window {
 public:
  // Opens the window, shown, with a way to show pictures on it: its surface, or where SDL has
  // none for the X visual, a renderer (`renderer()`).
  bool create(std::string& why);
  SDL_Window* get() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The renderer's streaming texture of w x h pixels, made anew for another size; null when SDL
  // cannot make one.
  SDL_Texture* texture(int w, int h);

  // A window event came: the first window's frame may now be known.
  void framed();
  void toggle_full_screen();
  // F12: the picture of the screen, its note shown from the time `now_ns` gives once written.
  void save_picture(int64_t (*now_ns)());
  // The note, over the picture while it is shown; expire() puts the title back.
  const TitleNote& note() const { return note_; }
  const uint8_t* with_note(const uint8_t* screen) { return note_.over(screen); }
  bool expire_note(int64_t now_ns);
  // The first frame is on the window: the launcher's start-up notification is over.
  void first_frame_shown();

 private:
  void set_icons();
  bool show_on_renderer(std::string& why);
  void refit_to_screen(const Rect& r, const Frame& f);

  SDL_Window* window_ = nullptr;
  // Where the window surface cannot serve (an X screen of depth 8 or 30: SDL knows no pixel
  // format for its visual) the picture goes through a renderer and a streaming texture instead.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0, texture_h_ = 0;
  FullScreenMemory full_screen_;
  TitleNote note_;
  std::string startup_id_;      // the launcher's start-up notification, told complete once shown
  bool frame_pending_ = false;  // the first window awaits its frame (framed)
  Rect usable_;                 // the usable screen when the window opened
};

}  // namespace platform::sdl
