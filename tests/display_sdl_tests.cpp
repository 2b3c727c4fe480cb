// The desktop window's presents: after any sequence of drawing, the window's pixels are the
// framebuffer at the window's placement, whether a present sent the whole screen or only the
// tiles that changed. Runs on SDL's memory-only "dummy" video driver, asked for by name, so the
// window surface can be read back without a display; and on a private Xvfb of each depth, where
// the window surface has the X visual's own pixel format.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/library/console.h"
#include "platform/host/display.h"
#include "platform/desktop/display_sdl.h"
#include "platform/library/graphics.h"
#include "platform/host/options.h"
#include "platform/present/placement.h"
#include "platform/present/scaler.h"
#include "support/child_process.h"
#include "support/watchdog.h"

namespace {

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override { open_window("dummy"); }
  void open_window(const char* video_driver) {
    setenv("SDL_VIDEODRIVER", video_driver, 1);
    platform::set_display(&platform::default_display());
    platform::reset_graphics();
    int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), 0);
    for (Uint32 id = 1; id < 64 && !window_; ++id) window_ = SDL_GetWindowFromID(id);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    closegraph();
    platform::set_display(nullptr);
  }

  // The display presents before it waits for a key: a key event queued here makes that happen
  // now, and comes back as its code.
  static void let_it_present() {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "\xC3\xA7");  // ç, code page 850 byte 0x87
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_EQ(getch_of_a_queued_key(), 0x87);
  }

  // getch of a key just queued returns at once. Should the key have been dropped (as by a
  // type-ahead buffer that counts strokes already read and thinks itself full), getch would wait
  // for good: the test ends after a few seconds instead, saying why.
  static int16_t getch_of_a_queued_key() {
    std::mutex m;
    std::condition_variable returned;
    bool done = false;
    std::thread guard([&] {
      std::unique_lock<std::mutex> lock(m);
      if (!returned.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
        std::fprintf(stderr,
                     "getch has not returned 10 s after a key was queued for it: the window "
                     "dropped the key (a type-ahead buffer that thinks itself full?)\n");
        std::_Exit(1);
      }
    });
    const int16_t code = getch();
    {
      std::lock_guard<std::mutex> lock(m);
      done = true;
    }
    returned.notify_one();
    guard.join();
    return code;
  }

  // Every pixel of the window (its surface, or what its renderer shows) against the whole
  // framebuffer converted afresh at the placement (x, y, w, h), black outside it, each colour as
  // the window's pixel format holds it. Returns "" or the first difference.
  std::string compare(int x, int y, int w, int h) {
    SDL_Surface* s = nullptr;
    SDL_Surface* shown = nullptr;  // the renderer's output, read back
    if (SDL_Renderer* renderer = SDL_GetRenderer(window_)) {
      int rw = 0, rh = 0;
      SDL_GetRendererOutputSize(renderer, &rw, &rh);
      shown = SDL_CreateRGBSurfaceWithFormat(0, rw, rh, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!shown || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown->pixels,
                                         shown->pitch) != 0)
        return std::string("the renderer cannot be read back: ") + SDL_GetError();
      s = shown;
    } else {
      s = SDL_GetWindowSurface(window_);
    }
    if (!s) return "no window surface";
    std::string found = compare_surface(s, x, y, w, h);
    if (shown) SDL_FreeSurface(shown);
    return found;
  }
  std::string compare_surface(SDL_Surface* s, int x, int y, int w, int h) {
    platform::Placement where = platform::place(s->w, s->h, platform::options().whole_scale);
    if (where.x != x || where.y != y || where.w != w || where.h != h)
      return "placed at " + std::to_string(where.x) + ", " + std::to_string(where.y) + " size " +
             std::to_string(where.w) + "x" + std::to_string(where.h);
    platform::Scaler fresh;
    fresh.place(where);
    std::vector<uint32_t> want(static_cast<size_t>(s->w) * s->h, 0);
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = platform::palette_rgb(i);
    fresh.convert(platform::framebuffer(), platform::Rect{0, 0, 640, 480}, colours, want.data(),
                  s->w);
    // Each colour as the format keeps it (5 or 6 bits a channel at 15 and 16 bits).
    for (uint32_t& rgb : want) {
      Uint8 r, g, b;
      SDL_GetRGB(SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF),
                 s->format, &r, &g, &b);
      rgb = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }
    const int bpp = s->format->BytesPerPixel;
    for (int py = 0; py < s->h; ++py) {
      for (int px = 0; px < s->w; ++px) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, static_cast<uint8_t*>(s->pixels) + py * s->pitch + px * bpp, bpp);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        uint32_t got = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
        if (got != want[static_cast<size_t>(py) * s->w + px]) {
          char text[128];
          std::snprintf(text, sizeof text, "window pixel (%d, %d) is %06X, expected %06X", px, py,
                        got, want[static_cast<size_t>(py) * s->w + px]);
          return text;
        }
      }
    }
    return "";
  }

  // Draws a run of random bars, lines, pixels and texts, checking the window after each.
  void draw_and_check(unsigned seed, int steps, int x, int y, int w, int h) {
    std::mt19937 random(seed);
    auto coord = [&](int limit) { return static_cast<int16_t>(random() % (limit + 40)) - 20; };
    for (int step = 0; step < steps; ++step) {
      int16_t colour = static_cast<int16_t>(random() % 16);
      switch (random() % 5) {
        case 0:
          setfillstyle(1, colour);
          bar(coord(640), coord(480), coord(640), coord(480));
          break;
        case 1:
          setcolor(colour);
          line(coord(640), coord(480), coord(640), coord(480));
          break;
        case 2:
          for (int i = 0; i < 40; ++i) putpixel(coord(640), coord(480), colour);
          break;
        case 3:
          setcolor(colour);
          outtextxy(coord(640), coord(480), "Equa\x87\xC6o x\xFD-4=0 \xDB");
          break;
        case 4:  // the same pixels drawn again: nothing to send, the window stays right
          putpixel(100, 100, static_cast<int16_t>(platform::pixel_at(100, 100)));
          break;
      }
      let_it_present();
      std::string diff = compare(x, y, w, h);
      ASSERT_EQ(diff, "") << "after step " << step << " of seed " << seed;
    }
  }

  SDL_Window* window_ = nullptr;
};

TEST_F(DesktopWindow, shows_the_framebuffer_after_every_partial_present) {
  setbkcolor(0);
  cleardevice();
  let_it_present();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  ASSERT_EQ(w % platform::kWidth, 0);
  ASSERT_EQ(h, w / platform::kWidth * platform::kHeight);
  draw_and_check(1, 60, 0, 0, w, h);
}

// A private Xvfb whose screen has `depth` bits, on a display it picks itself (-displayfd).
class XServer {
 public:
  bool start(int depth, std::string* why) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    const bool started =
        server_.start({"Xvfb", "-displayfd", std::to_string(pipe_ends[1]), "-screen", "0",
                       "1280x1024x" + std::to_string(depth), "-nolisten", "tcp"},
                      testing_support::environment_with("CURVANA_XVFB", "1"), why);
    close(pipe_ends[1]);
    std::string number;
    testing_support::Waiting waiting("Xvfb to name its display");
    pollfd ready{pipe_ends[0], POLLIN, 0};
    char c = 0;
    while (started && number.find('\n') == std::string::npos && poll(&ready, 1, 20000) == 1 &&
           read(pipe_ends[0], &c, 1) == 1)
      number += c;
    close(pipe_ends[0]);
    if (number.find('\n') == std::string::npos) {
      if (started) *why = "Xvfb named no display within 20 s";
      return false;
    }
    display = ":" + number.substr(0, number.find('\n'));
    return true;
  }
  std::string display;

 private:
  testing_support::ChildProcess server_;
};

// The window on an X screen of each depth SDL's window surface serves: 15 and 16 bits (two bytes
// a pixel, what the scaler writes converted by SDL), 24 bits (four bytes, written directly), and
// 30 bits (a renderer and a streaming texture): the changed areas of every partial present land
// where they belong.
class DesktopWindowAtDepth : public DesktopWindow, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    // The window is hidden at the end, never destroyed (see SdlDisplay::close): it stays on the
    // display it was made on for the life of the process, as CTest gives each test.
    if (SDL_WasInit(SDL_INIT_VIDEO))
      GTEST_SKIP() << "a window was made earlier in this process: run each test alone";
    std::string why;
    ASSERT_TRUE(x_.start(GetParam(), &why)) << why;
    setenv("DISPLAY", x_.display.c_str(), 1);
    open_window("x11");
  }
  void TearDown() override {
    if (window_) DesktopWindow::TearDown();
    unsetenv("DISPLAY");
  }
  XServer x_;
};

TEST_P(DesktopWindowAtDepth, shows_the_framebuffer_after_every_partial_present) {
  setbkcolor(0);
  cleardevice();
  let_it_present();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_Surface* surface = SDL_GetRenderer(window_) ? nullptr : SDL_GetWindowSurface(window_);
  std::printf("depth %d: a %dx%d window, %s\n", GetParam(), w, h,
              surface ? SDL_GetPixelFormatName(surface->format->format) : "through a renderer");
  draw_and_check(2, 40, 0, 0, w, h);
}

INSTANTIATE_TEST_SUITE_P(Depths, DesktopWindowAtDepth, ::testing::Values(15, 16, 24, 30),
                         [](const auto& info) { return std::to_string(info.param) + "_bits"; });

TEST_F(DesktopWindow, presents_while_delay_waits) {
  setbkcolor(0);
  cleardevice();
  let_it_present();
  setfillstyle(1, 14);
  bar(300, 200, 340, 230);
  putpixel(5, 5, 12);
  // A wait longer than a frame looks after the window at least once, even when the running
  // deadline has fallen behind by up to its resynchronisation limit.
  delay(150);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(compare(0, 0, w, h), "");
}

TEST_F(DesktopWindow, places_the_screen_at_a_whole_scale_or_a_fraction_after_a_resize) {
  struct Size {
    int window_w, window_h;  // the resized window
    bool whole_scale;        // the option
    int x, y, w, h;          // where the screen must land on it
  };
  const Size sizes[] = {
      {1280, 960, false, 0, 0, 1280, 960},     // scale 2
      {1400, 1000, false, 33, 0, 1333, 1000},  // filled: the height limits
      {1400, 1000, true, 60, 20, 1280, 960},   // scale 2 asked for, centred on black
      {1920, 1440, false, 0, 0, 1920, 1440},   // scale 3
      {1024, 768, false, 0, 0, 1024, 768},     // 1.6
      {700, 500, false, 17, 0, 666, 500},
      {700, 500, true, 30, 10, 640, 480},  // scale 1, centred
      {500, 400, false, 0, 12, 500, 375},  // smaller than the screen: the aspect kept
      {400, 480, true, 0, 90, 400, 300},
  };
  // The window keeps text whole (scale 1 at least); below that only the placement is tried.
  int min_w = 0, min_h = 0;
  SDL_GetWindowMinimumSize(window_, &min_w, &min_h);
  EXPECT_EQ(min_w, 640);
  EXPECT_EQ(min_h, 480);
  SDL_SetWindowMinimumSize(window_, 100, 100);
  unsigned seed = 10;
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.window_w) + "x" + std::to_string(s.window_h) +
                 (s.whole_scale ? " whole" : ""));
    platform::options().whole_scale = s.whole_scale;
    SDL_SetWindowSize(window_, s.window_w, s.window_h);
    let_it_present();
    EXPECT_EQ(compare(s.x, s.y, s.w, s.h), "");
    draw_and_check(seed++, 12, s.x, s.y, s.w, s.h);
  }
  platform::options().whole_scale = false;
}

TEST_F(DesktopWindow, holding_f11_or_alt_enter_toggles_full_screen_once_per_press) {
  auto full_screen = [this] {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  };
  auto key = [this](Uint32 type, SDL_Keycode sym, Uint16 mod, bool repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  struct Hold {
    const char* what;
    SDL_Keycode sym;
    Uint16 mod;
  };
  const Hold holds[] = {{"F11", SDLK_F11, KMOD_NONE},
                        {"Alt+Enter", SDLK_RETURN, KMOD_LALT},
                        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT},
                        {"F11 with Num Lock on", SDLK_F11, KMOD_NUM}};
  ASSERT_FALSE(full_screen());
  for (const Hold& h : holds) {
    const bool before = full_screen();
    // A press and the key's repeats while it is held: five, so that acting on each would leave
    // the window as it was.
    key(SDL_KEYDOWN, h.sym, h.mod, false);
    for (int i = 0; i < 5; ++i) key(SDL_KEYDOWN, h.sym, h.mod, true);
    key(SDL_KEYUP, h.sym, h.mod, false);
    // The window handles them in order before the next key; none of them reaches the program.
    let_it_present();
    EXPECT_NE(full_screen(), before)
        << "holding " << h.what << " (a press and five repeats) toggles full screen once";
  }
}

TEST(DesktopConversion, a_rectangle_converts_exactly_as_the_whole_screen_does_there) {
  platform::reset_graphics();
  for (int16_t y = 0; y < 480; ++y)
    for (int16_t x = 0; x < 640; ++x) putpixel(x, y, static_cast<int16_t>((x * 7 + y * 3) & 15));
  for (int surface_w : {640, 1280, 1000, 333}) {
    int surface_h = surface_w * 3 / 4 + 7;
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormat(0, surface_w, surface_h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* part =
        SDL_CreateRGBSurfaceWithFormat(0, surface_w, surface_h, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(whole && part);
    ASSERT_TRUE(platform::sdl::lanes_of_bytes(whole->format));
    platform::Scaler scaler;
    scaler.place(platform::place(surface_w, surface_h, false));
    const platform::Placement& where = scaler.placement();
    uint32_t colours[16];
    platform::sdl::map_palette(whole->format, colours);
    auto pixels = [](SDL_Surface* s) { return static_cast<uint32_t*>(s->pixels); };
    scaler.convert(platform::framebuffer(), platform::Rect{0, 0, 640, 480}, colours, pixels(whole),
                   whole->pitch / 4);
    // Tiles converted one by one fill the same pixels, and each reports what it wrote: at a
    // whole scale exactly its own square, at a fraction a seam may be written twice.
    long written = 0;
    for (int ty = 0; ty < 480; ty += 16)
      for (int tx = 0; tx < 640; tx += 32) {
        platform::Rect r = scaler.convert(platform::framebuffer(), platform::Rect{tx, ty, 32, 16},
                                          colours, pixels(part), part->pitch / 4);
        written += long{r.w} * r.h;
      }
    if (where.whole)
      EXPECT_EQ(written, long{where.w} * where.h) << surface_w;
    else
      EXPECT_GE(written, long{where.w} * where.h) << surface_w;
    for (int y = 0; y < surface_h; ++y)
      ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(whole->pixels) + y * whole->pitch,
                            static_cast<uint8_t*>(part->pixels) + y * part->pitch,
                            static_cast<size_t>(surface_w) * 4),
                0)
          << "row " << y << " of a " << surface_w << "-pixel surface";
    SDL_FreeSurface(whole);
    SDL_FreeSurface(part);
  }
}

}  // namespace

namespace {

// The window's present path writes a surface of four 8-bit channels in the order its format
// gives: every palette colour, black and the alpha as SDL itself maps them, and the formats the
// path cannot write are told apart.
TEST(DesktopConversion, the_pixel_order_of_every_32_bit_format_maps_colours_as_sdl_does) {
  const struct {
    Uint32 format;
    bool lanes;
  } formats[] = {
      {SDL_PIXELFORMAT_ARGB8888, true},     {SDL_PIXELFORMAT_RGBA8888, true},
      {SDL_PIXELFORMAT_ABGR8888, true},     {SDL_PIXELFORMAT_BGRA8888, true},
      {SDL_PIXELFORMAT_RGB888, true},       {SDL_PIXELFORMAT_BGR888, true},
      {SDL_PIXELFORMAT_RGBX8888, true},     {SDL_PIXELFORMAT_BGRX8888, true},
      {SDL_PIXELFORMAT_ARGB2101010, false}, {SDL_PIXELFORMAT_RGB565, false},
      {SDL_PIXELFORMAT_RGB24, false},
  };
  for (const auto& f : formats) {
    SDL_PixelFormat* format = SDL_AllocFormat(f.format);
    ASSERT_NE(format, nullptr) << SDL_GetPixelFormatName(f.format);
    EXPECT_EQ(platform::sdl::lanes_of_bytes(format), f.lanes) << SDL_GetPixelFormatName(f.format);
    if (f.lanes) {
      uint32_t colours[16];
      platform::sdl::map_palette(format, colours);
      const platform::PixelOrder order = platform::sdl::pixel_order(format);
      for (int i = 0; i < 16; ++i)
        EXPECT_EQ(order.pixel(platform::palette_rgb(i)), colours[i])
            << SDL_GetPixelFormatName(f.format) << ", colour " << i;
      EXPECT_EQ(order.pixel(0), SDL_MapRGB(format, 0, 0, 0)) << SDL_GetPixelFormatName(f.format);
    }
    SDL_FreeFormat(format);
  }
}

}  // namespace
