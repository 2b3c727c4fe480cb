// The present path both displays share: from the framebuffer to 32-bit device pixels on a target
// (the window surface, a staging copy for a texture, the page's canvas), sending the whole
// target, nothing, or only the tiles that changed since the last present.
//
// A display calls present() when it shows the screen and then sends the areas it returns its own
// way (SDL_UpdateWindowSurfaceRects, a texture upload, the canvas's putImageData). What it decides
// itself: when to present (it passes whether anything was drawn), the target and the picture's
// placement on it, and the order of the colour bytes its pixels use.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/present/damage.h"     // Required for: kMaxAreas
#include "platform/present/placement.h"  // Required for: Rect, Placement
#include "platform/present/scaler.h"

namespace platform {

// Where a target's 32-bit pixels keep each colour: the bit shift of red, green and blue and the
// bits always set (an opaque alpha). SDL's surfaces say it in their format; the canvas's ImageData
// is red, green, blue, alpha in memory order, which on little-endian WebAssembly is kCanvasOrder.
struct PixelOrder {
  int red_shift = 16, green_shift = 8, blue_shift = 0;
  uint32_t opaque = 0xFF000000u;

  uint32_t pixel(uint32_t rgb) const {
    return opaque | ((rgb >> 16) & 0xFF) << red_shift | ((rgb >> 8) & 0xFF) << green_shift |
           (rgb & 0xFF) << blue_shift;
  }
};
inline constexpr PixelOrder kArgbOrder{16, 8, 0, 0xFF000000u};  // SDL_PIXELFORMAT_ARGB8888
inline constexpr PixelOrder kCanvasOrder{0, 8, 16, 0xFF000000u};

// What a present writes to.
struct Target {
  // Identity: a target with another id or size than the last one is new and blank, and gets
  // everything (SDL makes a new window surface on a resize; a texture is made anew).
  const void* id = nullptr;
  int w = 0, h = 0;  // device pixels
  // Rows `pitch` pixels apart. None: the path's own buffer of w x h pixels (see pixels()), for a
  // display that copies from it (a texture, the canvas, a surface of a format the path cannot
  // write).
  uint32_t* pixels = nullptr;
  int pitch = 0;
  PixelOrder order = kArgbOrder;
};

// What a present wrote: device rectangles of the target, to send.
struct Presented {
  int count = 0;            // 0: nothing to send
  bool everything = false;  // the whole target (its margins black), as one area
  Rect areas[kMaxAreas];
};

class PresentPath {
 public:
  // The next present writes everything, as on a target that lost its pixels (a window exposed,
  // the page's canvas placed anew).
  void invalidate() { everything_ = true; }

  // Shows `screen` (kWidth x kHeight palette indices) at `where` on the target. Presents when
  // something was `drawn` or the target must be written anew (new, resized, placed elsewhere, or
  // invalidated): then everything; otherwise the tiles that differ from the copy last shown (none
  // when drawn over with the same pixels). Nothing when `where` is empty; the target then still
  // owes everything.
  Presented present(const uint8_t* screen, bool drawn, const Target& target,
                    const Placement& where) {
    return present_composed([screen] { return screen; }, drawn, target, where);
  }
  // The same for a display that composes what it shows (the explorer's cursor, a note over the
  // picture): `compose()` gives the screen, and is called only when there is something to present.
  template <typename Compose>
  Presented present_composed(Compose&& compose, bool drawn, const Target& target,
                             const Placement& where) {
    if (!due(drawn, target, where)) return Presented{};
    return write(compose(), target, where);
  }

  // Where the last present put the picture (where pointer positions map from).
  const Placement& placement() const { return scaler_.placement(); }
  // The path's own buffer, for a target given without pixels; rows are its width apart.
  const uint32_t* pixels() const { return own_.data(); }

 private:
  bool due(bool drawn, const Target& target, const Placement& where);
  Presented write(const uint8_t* screen, const Target& target, const Placement& where);

  bool everything_ = true;
  const void* id_ = nullptr;
  int w_ = 0, h_ = 0;
  Scaler scaler_;
  std::vector<uint8_t> shown_;  // the framebuffer as the target shows it
  std::vector<uint32_t> own_;
};

}  // namespace platform
