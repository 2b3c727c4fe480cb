// Turns the framebuffer into device pixels at a placement, for both displays: nearest-neighbour
// at a whole-number scale, and at a fraction a resampling that stays sharp and even.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/present/placement.h"

namespace platform {

// At a fraction each device pixel is the area average of the screen pixels it covers, except
// that the device pixel holding a screen pixel's centre shows that pixel alone. So every screen
// pixel keeps one device pixel of its exact colour (lines and text stay crisp), and the blended
// device pixels at the seams spread the fraction evenly instead of doubling one pixel in every
// few, the way nearest-neighbour does. From scale 2 up the rule is plain area averaging. Below
// scale 1 it is plain area averaging too: there every device pixel shows several screen pixels,
// and averaging keeps thin lines visible where picking one would drop them.
class Scaler {
 public:
  // Takes the placement (rebuilding the tables only when it changed).
  void place(const Placement& where);
  const Placement& placement() const { return where_; }

  // The device rectangle, in the space's coordinates, whose pixels depend on the screen
  // rectangle `area` (a fraction blends a seam pixel with its neighbour outside the area).
  Rect affected(const Rect& area) const;

  // Writes the device pixels of affected(area) into `out`, whose pixel (0, 0) is the space's and
  // whose rows are `pitch` pixels apart; returns that rectangle. `palette` holds the 16 colours
  // as 32-bit pixels of four 8-bit channels in any order: blends mix each byte on its own.
  Rect convert(const uint8_t* framebuffer, const Rect& area, const uint32_t palette[16],
               uint32_t* out, int pitch) const;

 private:
  // One axis: for each device pixel, the screen pixels it shows (from `first`, `count` of them)
  // with their weights out of 256; for each screen pixel, the device pixels that show it.
  struct Axis {
    std::vector<int> first, count, offset;  // per device pixel; offset into weight
    std::vector<uint16_t> weight;
    std::vector<int> begin, end;  // per screen pixel: device pixels [begin, end)
    void build(int device, int screen);
  };

  // The most screen pixels one device pixel shows along an axis: below scale 1/64 the space is
  // too small to show anything, and place() gives none.
  static constexpr int kMaxTaps = 66;

  void resample_row(const uint8_t* src, const uint32_t* colours, int dx0, int dx1,
                    uint32_t* row) const;
  const uint32_t* across(const uint8_t* fb, const uint32_t* colours, int source, int keep, int dx0,
                         int dx1) const;

  Placement where_{};
  bool built_ = false;
  Axis x_, y_;
  // Two screen rows resampled across, for the seams between them (scratch of convert).
  mutable std::vector<uint32_t> scratch_[2];
  mutable int cached_row_[2] = {-1, -1};
};

}  // namespace platform
