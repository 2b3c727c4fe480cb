// What changed on the screen since it was last shown: the framebuffer against a copy of the frame
// shown, as a few rectangles in whole tiles. Both the desktop window and the browser canvas send
// only these areas, so a frame that adds a few pixels of a curve costs a few tiles, not a screen.
#pragma once
#include <cstdint>

#include "platform/present/placement.h"  // Required for: Rect

namespace platform {

constexpr int kDamageTile = 16;  // pixels square; 640x480 is 40x30 tiles
// Beyond this many rectangles one of their bounding box is cheaper to send.
constexpr int kMaxAreas = 32;

// Compares `frame` with `shown` (both kWidth x kHeight palette indices), copies every differing
// tile into `shown` and writes the areas to send into `areas` (room for kMaxAreas); returns how
// many, 0 when nothing differs. A horizontal run of differing tiles is one rectangle, and it
// extends the rectangle above it when that spans the same columns; with more than kMaxAreas
// rectangles their bounding box is the one area.
int changed_areas(const uint8_t* frame, uint8_t* shown, Rect* areas);

}  // namespace platform
