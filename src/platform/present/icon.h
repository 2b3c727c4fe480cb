// The program's icon: a small plot screen, the black field in a raised light grey frame with
// white axes, a green parabola and a red circle, drawn at any size in the program's palette.
// Plain C++, no framebuffer: the build's icon files (tools/icongen.cpp) and the window's own
// icons (display_sdl.cpp) are the same pixels.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// The sizes the window carries and the build installs.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The stroke of the axes, the curves and the frame at `size`: one pixel up to 35, then a pixel
// more every 24, so that every size draws whole, even strokes.
int icon_stroke(int size);

// `size` x `size` palette indices, row by row.
std::vector<uint8_t> icon_pixels(int size);

}  // namespace platform
