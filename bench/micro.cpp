// Drawing primitives on the scripted display, and the conversion of the framebuffer into a window
// surface, timed with Google Benchmark to show where the time of a frame goes.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "FUNCTION.h"
#include "platform/display.h"
#include "platform/display_script.h"
#include "platform/display_sdl.h"
#include "platform/graphics.h"
#include "platform/placement.h"
#include "platform/scaler.h"

int curvana_main();  // the program's main, compiled for the benchmarks under this name

namespace {

void open_scripted(platform::ScriptedDisplay& d) {
  platform::set_display(&d);
  platform::reset_graphics();
  int16_t driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
}

void BM_putpixel(benchmark::State& state) {
  platform::ScriptedDisplay d;
  open_scripted(d);
  int16_t x = 0, y = 0;
  for (auto _ : state) {
    putpixel(x, y, 12);
    if (++x == 640) x = 0, y = static_cast<int16_t>(y == 479 ? 0 : y + 1);
  }
  benchmark::DoNotOptimize(platform::framebuffer());
}
BENCHMARK(BM_putpixel);

void BM_bar_full_screen(benchmark::State& state) {
  platform::ScriptedDisplay d;
  open_scripted(d);
  int16_t colour = 0;
  for (auto _ : state) {
    setfillstyle(1, colour);
    bar(0, 0, 639, 479);
    colour = static_cast<int16_t>((colour + 1) & 15);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_bar_full_screen);

void BM_outtextxy_74_characters(benchmark::State& state) {
  platform::ScriptedDisplay d;
  open_scripted(d);
  // 74 cells fill the status line; letters, digits and code page 850 accents.
  const char text[] =
      "Selecione uma op\x87\xC6o no menu e tecle <ENTER>. x\xFD-4=0 (x-2)\xFD+(y+1)\xFD=9 2+3c-5";
  static_assert(sizeof text - 1 == 74, "a line of 74 characters");
  setcolor(1);
  for (auto _ : state) {
    outtextxy(10, 452, text);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_outtextxy_74_characters);

// The real main from start-up to "Sair": the main screen pass (frame, title, eight buttons, the
// board and the status line), one menu key and the label pass it causes, then closegraph.
void BM_main_screen_pass(benchmark::State& state) {
  for (auto _ : state) {
    platform::ScriptedDisplay d({0, 75, 13});  // Left onto "Sair", Enter
    platform::set_display(&d);
    platform::reset_graphics();
    benchmark::DoNotOptimize(curvana_main());
  }
}
BENCHMARK(BM_main_screen_pass);

// One framebuffer-to-window-surface conversion, the work of a full present, on a window of the
// given size: at whole-number scales 1 and 2 (640x480, 1280x960) and at fractions (1024x768:
// 1.6; 1920x1080: 2.25; 1366x768: 1.6); and the conversion of one 16x16 tile, the unit of a
// partial present, at scale 2 and at 1.6.
void BM_convert(benchmark::State& state) {
  const int space_w = static_cast<int>(state.range(0)), space_h = static_cast<int>(state.range(1));
  const int tile = static_cast<int>(state.range(2));
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, space_w, space_h, 32, SDL_PIXELFORMAT_RGB888);
  platform::ScriptedDisplay d;
  open_scripted(d);
  for (int16_t y = 0; y < 480; ++y)
    for (int16_t x = 0; x < 640; ++x) putpixel(x, y, static_cast<int16_t>((x / 8 + y / 8) & 15));
  platform::Scaler scaler;
  scaler.place(platform::place(space_w, space_h, false));
  uint32_t colours[16];
  platform::sdl::map_palette(surface->format, colours);
  const platform::Rect area =
      tile ? platform::Rect{320, 240, tile, tile} : platform::Rect{0, 0, 640, 480};
  const platform::Rect written = scaler.affected(area);
  for (auto _ : state) {
    scaler.convert(platform::framebuffer(), area, colours, static_cast<uint32_t*>(surface->pixels),
                   surface->pitch / 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * written.w * written.h * 4);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_convert)
    ->ArgNames({"w", "h", "tile"})
    ->Args({640, 480, 0})
    ->Args({1280, 960, 0})
    ->Args({1024, 768, 0})
    ->Args({1366, 768, 0})
    ->Args({1920, 1080, 0})
    ->Args({1280, 960, 16})
    ->Args({1024, 768, 16});

}  // namespace

BENCHMARK_MAIN();
