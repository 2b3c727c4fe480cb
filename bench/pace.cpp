// Pacing driver for the benchmarks: plots through the real window and the real delay and reports
// how many paced steps it made, the wall time they took and the CPU time the process spent.
//
//   curvana-pace pixels STEPS       a sine swept outwards like the plotters, STEPS delay(1) calls
//   curvana-pace plot EQUATION...   the equations (UTF-8, "²" for the squared sign) stored in
//                                   slots 1 to 6 and drawn by visgraf, the plot screen's own code
//   curvana-pace --trace ...        either of them with the audio trace on (SDL's audio device)
//
// Output, one line: steps=N ms=M wall_ns=W cpu_ns=C framebuffer=PATH driver=NAME window=WxH
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FUNCTION.h"
#include "clock.h"
#include "GRAFICOS.h"
#include "platform/library/console.h"
#include "platform/host/display.h"
#include "platform/library/graphics.h"
#include "platform/input/keymap.h"
#include "platform/host/options.h"
#include "platform/host/screen_listeners.h"

namespace {

// The desktop window with every delay counted on the way through.
class CountingDisplay final : public platform::Display {
 public:
  bool open(std::string& why) override { return real_.open(why); }
  void close() override { real_.close(); }
  bool is_open() const override { return real_.is_open(); }
  int16_t read_key() override { return real_.read_key(); }
  void wait(int16_t ms) override {
    ++steps;
    total_ms += static_cast<uint64_t>(ms);
    real_.wait(ms);
  }
  uint64_t steps = 0, total_ms = 0;

 private:
  platform::Display& real_ = platform::default_display();
};

// Like the sine plotters: a point at x and one at -x, then one millisecond.
void sweep_pixels(long steps) {
  float x = 0;
  for (long i = 0; i < steps; ++i) {
    double s = std::sin(static_cast<double>(x));
    putpixel(static_cast<int16_t>(20 * x + 320), static_cast<int16_t>(240 - 60 * s), 12);
    putpixel(static_cast<int16_t>(320 - 20 * x), static_cast<int16_t>(240 + 60 * s), 12);
    x = static_cast<float>(x + 0.001);
    delay(1);
  }
}

// Which way the window reaches the screen: SDL keeps a renderer texture behind the window surface
// when it takes the accelerated path, and writes to the window system's framebuffer otherwise.
SDL_Window* the_window() {
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}
const char* framebuffer_path(SDL_Window* w) {
  if (!w) return "none";
  return SDL_GetWindowData(w, "_SDL_WindowTextureData") ? "renderer-texture" : "window-system";
}

}  // namespace

int main(int argc, char** argv) {
  platform::install_screen_listeners();  // the drawing is watched as in the program
  if (argc > 1 && std::strcmp(argv[1], "--trace") == 0) {
    platform::options().trace = true;
    argv[1] = argv[0];
    --argc, ++argv;
  }
  if (argc < 3 || (std::strcmp(argv[1], "pixels") != 0 && std::strcmp(argv[1], "plot") != 0)) {
    std::fprintf(stderr, "usage: %s pixels STEPS | %s plot EQUATION...\n", argv[0], argv[0]);
    return 2;
  }
  const bool pixels = std::strcmp(argv[1], "pixels") == 0;
  if (!pixels) {
    if (argc - 2 > 6) {
      std::fprintf(stderr, "at most six equations\n");
      return 2;
    }
    for (int i = 2; i < argc; ++i) {
      char* s = slot(static_cast<int16_t>(i - 1));
      int n = 0;
      platform::cp850_from_utf8(argv[i], [&](uint8_t byte) {
        if (n < TAMEQ) s[n++] = static_cast<char>(byte);
      });
      s[n] = 0;
    }
    teq = static_cast<int16_t>(argc - 2);
    eq = 1;
  }

  CountingDisplay counting;
  platform::set_display(&counting);
  int16_t driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != 0) {
    std::fprintf(stderr, "curvana-pace: %s\n", grapherrormsg(-2));
    return 1;
  }
  setbkcolor(0);
  cleardevice();

  uint64_t wall0 = now_ns(), cpu0 = cpu_ns();
  if (pixels)
    sweep_pixels(std::atol(argv[2]));
  else
    visgraf(teq);
  uint64_t wall = now_ns() - wall0, cpu = cpu_ns() - cpu0;

  SDL_Window* w = the_window();
  int ww = 0, wh = 0;
  if (w) SDL_GetWindowSize(w, &ww, &wh);
  std::printf("steps=%llu ms=%llu wall_ns=%llu cpu_ns=%llu framebuffer=%s driver=%s window=%dx%d\n",
              static_cast<unsigned long long>(counting.steps),
              static_cast<unsigned long long>(counting.total_ms),
              static_cast<unsigned long long>(wall), static_cast<unsigned long long>(cpu),
              framebuffer_path(w), SDL_GetCurrentVideoDriver(), ww, wh);
  closegraph();
  return 0;
}
