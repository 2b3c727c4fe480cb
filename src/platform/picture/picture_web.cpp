// The page's picture control reads the screen here: the framebuffer and its palette, exactly.
#include <emscripten.h>

#include <cstdint>

#include "platform/library/graphics.h"

extern "C" {

// The 640x480 palette indices, one byte a pixel, row by row.
EMSCRIPTEN_KEEPALIVE const uint8_t* curvana_framebuffer() {
  return platform::framebuffer();
}

// Palette colour `index` as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE uint32_t curvana_palette_rgb(int index) {
  return platform::palette_rgb(index & 15);
}
}
