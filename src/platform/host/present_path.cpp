// The displays' shared present path (platform/host/present_path.h).
#include "platform/host/present_path.h"

#include <algorithm>

#include "platform/library/graphics.h"  // Required for: kWidth, kHeight, palette_rgb

namespace platform {

namespace {

// Paints the target outside the picture's rectangle with `black`.
void fill_margins(uint32_t* out, int pitch, int w, int h, const Placement& where, uint32_t black) {
  for (int y = 0; y < h; ++y) {
    uint32_t* row = out + static_cast<size_t>(y) * pitch;
    if (y < where.y || y >= where.y + where.h) {
      std::fill(row, row + w, black);
      continue;
    }
    // The clamps keep both fills inside the row. With w = 800, where.x = 80 and where.w = 640,
    // columns 0 to 79 and 720 to 799 turn black.
    std::fill(row, row + std::clamp(where.x, 0, w), black);
    std::fill(row + std::clamp(where.x + where.w, 0, w), row + w, black);
  }
}

}  // namespace

// Notes a new target at once but leaves `everything_` set until write() clears it, so a present
// skipped for an empty placement is still owed in full.
bool PresentPath::due(bool drawn, const Target& target, const Placement& where) {
  if (target.id != id_ || target.w != w_ || target.h != h_) {
    everything_ = true;  // a new or resized target starts blank
    id_ = target.id, w_ = target.w, h_ = target.h;
  }
  // The scaler still holds the placement of the last write, since only write() moves it.
  if (where != scaler_.placement()) everything_ = true;
  return (drawn || everything_) && !where.empty();
}

Presented PresentPath::write(const uint8_t* screen, const Target& target, const Placement& where) {
  Presented out;
  scaler_.place(where);

  Rect areas[kMaxAreas];
  int count = 0;
  if (!everything_) {
    // `shown_` is filled by now: `everything_` starts true, and only the full write below, which
    // assigns the copy, clears it.
    count = changed_areas(screen, shown_.data(), areas);
    if (count == 0) return out;  // drawn over with the same pixels
  }
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = target.order.pixel(palette_rgb(i));
  uint32_t* pixels = target.pixels;
  int pitch = target.pitch;
  if (!pixels) {
    // At an unchanged size this keeps the earlier pixels, which a partial write relies on.
    own_.resize(static_cast<size_t>(target.w) * target.h);
    pixels = own_.data(), pitch = target.w;
  }
  if (everything_) {
    fill_margins(pixels, pitch, target.w, target.h, where, target.order.pixel(0));
    scaler_.convert(screen, Rect{0, 0, kWidth, kHeight}, colours, pixels, pitch);
    shown_.assign(screen, screen + kWidth * kHeight);
    everything_ = false;
    out.everything = true;
    out.areas[0] = Rect{0, 0, target.w, target.h};
    out.count = 1;
    return out;
  }
  // The areas go in as framebuffer pixels and come back as device rectangles; the margins stay as
  // the last full write left them.
  for (int i = 0; i < count; ++i)
    out.areas[i] = scaler_.convert(screen, areas[i], colours, pixels, pitch);
  out.count = count;
  return out;
}

}  // namespace platform
