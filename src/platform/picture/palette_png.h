// The screen's pictures as PNG bytes: palette indices laid out as a palette PNG of four bits a
// pixel with the program's 16 colours as its palette. Compiled into the desktop program and into
// the page alike, so F12's files and the page's "Guardar imagem" downloads are the same bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// The `width` x `height` rectangle of palette indices at `pixels`, rows `stride` bytes apart, as
// a PNG of `scale` x `scale` pixel blocks (1: exactly the rectangle). Only the index's low four
// bits count. The chunks: IHDR, PLTE (the 16 colours), one IDAT, IEND. Empty when memory ran
// out.
std::vector<uint8_t> palette_png(const uint8_t* pixels, int width, int height, int stride,
                                 int scale);

}  // namespace platform
