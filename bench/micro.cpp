// Drawing primitives on the scripted display, and the conversion of the framebuffer into a window
// surface, timed with Google Benchmark to show where the time of a frame goes.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "FUNCTION.h"
#include "GRAFICOS.h"
#include "platform/host/display.h"
#include "platform/script/display_script.h"
#include "platform/desktop/display_sdl.h"
#include "platform/library/graphics.h"
#include "platform/present/placement.h"
#include "platform/present/scaler.h"
#include "platform/host/screen_listeners.h"
#include "platform/reader/textmodel.h"

int curvana_main();  // the program's main, compiled for the benchmarks under this name

namespace {
// The text model and the other watchers of the drawing, as in the program.
[[maybe_unused]] const bool listening = (platform::install_screen_listeners(), true);
}  // namespace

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

// putpixel with the screen's text model switched off (0) and on (1), over the plot screen with
// its axis labels, sweeping every pixel of the screen: most pixels lie away from text and cost
// the model one look-up; those in a label's 8x8 blocks are checked against it (a curve drawn
// over a label takes it out of the model, so the sweep draws in the labels' own colour where
// their glyphs are lit, leaving them whole).
void BM_putpixel_over_labels(benchmark::State& state) {
  platform::ScriptedDisplay d;
  open_scripted(d);
  platform::text_model().set_active(state.range(0) != 0);
  cleardevice();
  eixos();
  std::vector<uint8_t> screen(platform::framebuffer(), platform::framebuffer() + 640 * 480);
  int16_t x = 0, y = 0;
  for (auto _ : state) {
    putpixel(x, y, screen[y * 640 + x]);
    if (++x == 640) x = 0, y = static_cast<int16_t>(y == 479 ? 0 : y + 1);
  }
  state.counters["cells"] = static_cast<double>(platform::text_model().cells().size());
  platform::text_model().set_active(true);
}
BENCHMARK(BM_putpixel_over_labels)->ArgName("model")->Arg(0)->Arg(1);

// The six example equations typed (plot:0) and then plotted (plot:1: about 80 000 steps, each
// waiting on the scripted display's virtual clock), with the model off (0) and on (1).
void BM_plot_six_equations(benchmark::State& state) {
  std::vector<int16_t> keys;
  for (const char* e : {"x<-4x+3=0", "2x+4=0", "(x-1)<+(y+2)<=9", "5s", "2+3c", "t"}) {
    keys.push_back(13);
    for (const char* p = e; *p; ++p) keys.push_back(*p);
    keys.push_back(13);
  }
  // Up twice onto "Gráficos", Enter (plot:1); without them (plot:0) the typing alone.
  if (state.range(1))
    for (int16_t k : {0, 72, 0, 72, 13}) keys.push_back(k);
  platform::text_model().set_active(state.range(0) != 0);
  for (auto _ : state) {
    platform::ScriptedDisplay d(keys);  // the run ends at the plot screen's wait for Escape
    platform::set_display(&d);
    platform::reset_graphics();
    try {
      curvana_main();
    } catch (const platform::ScriptedDisplay::Ended&) {
    }
  }
  platform::text_model().set_active(true);
}
BENCHMARK(BM_plot_six_equations)
    ->ArgNames({"model", "plot"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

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
