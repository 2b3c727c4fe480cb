// The framebuffer in device pixels at a placement (platform/scaler.h).
#include "platform/scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics.h"

namespace platform {

// Positions along the axis are counted in units of 1/(device * screen): screen pixel s spans
// [s * device, (s + 1) * device) and device pixel d spans [d * screen, (d + 1) * screen), all in
// integers so that the tables are exact.
void Scaler::Axis::build(int device, int screen) {
  first.assign(device, 0), count.assign(device, 0), offset.assign(device, 0);
  weight.clear();
  begin.assign(screen, device), end.assign(screen, 0);
  for (int d = 0; d < device; ++d) {
    const long long a = 1LL * d * screen, b = a + screen;
    const int lo = static_cast<int>(a / device), hi = static_cast<int>((b - 1) / device);
    offset[d] = static_cast<int>(weight.size());
    int pure = -1;
    if (device >= screen) {
      // The device pixel holding a screen pixel's centre (s + 1/2) * device shows it alone.
      for (int s = lo; s <= hi && pure < 0; ++s)
        if (2 * a <= (2LL * s + 1) * device && (2LL * s + 1) * device < 2 * b) pure = s;
    }
    if (pure >= 0 || lo == hi) {
      first[d] = pure >= 0 ? pure : lo, count[d] = 1;
      weight.push_back(256);
    } else {
      // Area weights, rounded on their running sum so that they add up to exactly 256.
      first[d] = lo, count[d] = hi - lo + 1;
      int given = 0;
      for (int s = lo; s <= hi; ++s) {
        const long long upto = std::min(b, (s + 1LL) * device) - a;  // covered up to this one
        const int total = static_cast<int>((upto * 256 + screen / 2) / screen);
        weight.push_back(static_cast<uint16_t>(total - given));
        given = total;
      }
    }
    for (int i = 0; i < count[d]; ++i) {
      if (weight[offset[d] + i] == 0) continue;
      const int s = first[d] + i;
      begin[s] = std::min(begin[s], d), end[s] = std::max(end[s], d + 1);
    }
  }
}

void Scaler::place(const Placement& where) {
  if (built_ && where == where_) return;
  where_ = where;
  built_ = true;
  if (where.empty()) return;
  x_.build(where.w, kWidth);
  y_.build(where.h, kHeight);
}

Rect Scaler::affected(const Rect& area) const {
  if (where_.empty() || area.w <= 0 || area.h <= 0) return Rect{};
  int x0 = where_.w, x1 = 0, y0 = where_.h, y1 = 0;
  for (int s = area.x; s < area.x + area.w; ++s)
    x0 = std::min(x0, x_.begin[s]), x1 = std::max(x1, x_.end[s]);
  for (int s = area.y; s < area.y + area.h; ++s)
    y0 = std::min(y0, y_.begin[s]), y1 = std::max(y1, y_.end[s]);
  if (x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{where_.x + x0, where_.y + y0, x1 - x0, y1 - y0};
}

Rect Scaler::convert(const uint8_t* fb, const Rect& area, const uint32_t palette[16], uint32_t* out,
                     int pitch) const {
  const Rect r = affected(area);
  if (r.w == 0) return r;
  uint32_t colours[16];  // a local copy: the stores to `out` cannot alias it
  std::memcpy(colours, palette, sizeof colours);
  const int dx0 = r.x - where_.x, dx1 = dx0 + r.w;
  const int dy0 = r.y - where_.y, dy1 = dy0 + r.h;
  const uint32_t* last_row = nullptr;
  int last_source = -1;  // the screen row of the last pure device row
  for (int dy = dy0; dy < dy1; ++dy) {
    uint32_t* row = out + static_cast<long>(where_.y + dy) * pitch + where_.x;
    if (y_.count[dy] == 1) {
      const int source = y_.first[dy];
      if (source == last_source) {  // the scale repeats the row
        std::memcpy(row + dx0, last_row + dx0, static_cast<size_t>(r.w) * sizeof(uint32_t));
        continue;
      }
      const uint8_t* src = fb + source * kWidth;
      for (int dx = dx0; dx < dx1; ++dx) {
        if (x_.count[dx] == 1) {
          row[dx] = colours[src[x_.first[dx]] & 15];
          continue;
        }
        uint32_t sum[4] = {};
        for (int i = 0; i < x_.count[dx]; ++i) {
          const uint32_t c = colours[src[x_.first[dx] + i] & 15], w = x_.weight[x_.offset[dx] + i];
          for (int lane = 0; lane < 4; ++lane) sum[lane] += w * (c >> (8 * lane) & 255);
        }
        row[dx] = (sum[0] + 128) >> 8 | ((sum[1] + 128) >> 8) << 8 | ((sum[2] + 128) >> 8) << 16 |
                  ((sum[3] + 128) >> 8) << 24;
      }
      last_row = row;
      last_source = source;
      continue;
    }
    last_source = -1;
    for (int dx = dx0; dx < dx1; ++dx) {
      uint32_t sum[4] = {};
      for (int j = 0; j < y_.count[dy]; ++j) {
        const uint8_t* src = fb + (y_.first[dy] + j) * kWidth;
        const uint32_t wy = y_.weight[y_.offset[dy] + j];
        for (int i = 0; i < x_.count[dx]; ++i) {
          const uint32_t c = colours[src[x_.first[dx] + i] & 15];
          const uint32_t w = wy * x_.weight[x_.offset[dx] + i];
          for (int lane = 0; lane < 4; ++lane) sum[lane] += w * (c >> (8 * lane) & 255);
        }
      }
      row[dx] = (sum[0] + 32768) >> 16 | ((sum[1] + 32768) >> 16) << 8 |
                ((sum[2] + 32768) >> 16) << 16 | ((sum[3] + 32768) >> 16) << 24;
    }
  }
  return r;
}

}  // namespace platform
