// What the desktop window needs of SDL's pixel formats to show the scaled framebuffer (see
// platform/present/scaler.h): the window uses these for every present; the benchmarks time them.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/host/present_path.h"  // Required for: PixelOrder

namespace platform::sdl {

// The 16 palette colours in the surface's pixel format.
void map_palette(const SDL_PixelFormat* format, uint32_t colours[16]);

// Where a format of four 8-bit channels keeps each colour (see lanes_of_bytes).
PixelOrder pixel_order(const SDL_PixelFormat* format);

// True when the format is 32 bits of four 8-bit channels, which the scaler writes directly;
// any other format goes through a 32-bit copy converted by SDL.
bool lanes_of_bytes(const SDL_PixelFormat* format);

}  // namespace platform::sdl
