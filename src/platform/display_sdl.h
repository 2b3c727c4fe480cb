// How the desktop window turns the framebuffer into window pixels: the placement of the screen on
// the window surface and the conversion of a rectangle of palette indices. The window uses these
// for every present; the benchmarks time them.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>

namespace platform::sdl {

// The screen's rectangle on a window surface of the given size: the largest whole-number scale
// that fits, centred on black; a surface smaller than the screen gets the nearest-neighbour
// fraction that keeps the aspect. Empty when the surface has no room at all.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
};
Placement place(int surface_w, int surface_h);

// The 16 palette colours in the surface's pixel format.
void map_palette(const SDL_PixelFormat* format, uint32_t colours[16]);

// Writes the screen rectangle `area` (in framebuffer pixels, inside the screen) to the surface,
// nearest-neighbour at the placement, and returns the rectangle of the surface it wrote.
SDL_Rect convert(const uint8_t* framebuffer, const SDL_Rect& area, const Placement& where,
                 const uint32_t palette[16], SDL_Surface* surface);

}  // namespace platform::sdl
