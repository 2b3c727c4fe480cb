// The code page 850 8x8 font, converted into the program when it is built.
#pragma once

namespace platform {
// One glyph per byte value, eight rows from the top, the leftmost pixel in the high bit.
extern const unsigned char font8x8[256][8];
}  // namespace platform
