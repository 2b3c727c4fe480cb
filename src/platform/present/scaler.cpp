// The framebuffer in device pixels at a placement (platform/present/scaler.h).
#include "platform/present/scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/library/graphics.h"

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
  // A space this small shows nothing (and keeps the taps of one device pixel within kMaxTaps).
  if (where_.w < kWidth / (kMaxTaps - 2) || where_.h < kHeight / (kMaxTaps - 2))
    where_ = Placement{};
  if (where_.empty()) return;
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

namespace {

// a * (256 - w) / 256 + b * w / 256 in each byte, rounded: two bytes a multiply, as no product
// (255 * 256) or sum of two reaches the next byte's bits.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t rb = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w + 0x800080u) >> 8;
  const uint32_t ag = ((a >> 8 & 0xFF00FFu) * (256 - w) + (b >> 8 & 0xFF00FFu) * w + 0x800080u);
  return (rb & 0xFF00FFu) | (ag & 0xFF00FF00u);
}

// The sum of n colours with weights out of 256 (adding up to 256), in each byte, rounded.
inline uint32_t average(const uint32_t* c, const uint16_t* w, int n) {
  uint32_t sum[4] = {};
  for (int i = 0; i < n; ++i)
    for (int lane = 0; lane < 4; ++lane) sum[lane] += w[i] * (c[i] >> (8 * lane) & 255);
  return (sum[0] + 128) >> 8 | ((sum[1] + 128) >> 8) << 8 | ((sum[2] + 128) >> 8) << 16 |
         ((sum[3] + 128) >> 8) << 24;
}

}  // namespace

void Scaler::resample_row(const uint8_t* src, const uint32_t* colours, int dx0, int dx1,
                          uint32_t* row) const {
  uint32_t taps[kMaxTaps];
  for (int dx = dx0; dx < dx1; ++dx) {
    const int n = x_.count[dx];
    const uint8_t* s = src + x_.first[dx];
    if (n == 1) {
      row[dx] = colours[s[0] & 15];
    } else if (n == 2) {
      row[dx] = mix(colours[s[0] & 15], colours[s[1] & 15], x_.weight[x_.offset[dx] + 1]);
    } else {
      for (int i = 0; i < n; ++i) taps[i] = colours[s[i] & 15];
      row[dx] = average(taps, &x_.weight[x_.offset[dx]], n);
    }
  }
}

// The screen row resampled across, from the two kept rows or made into the one not in use.
const uint32_t* Scaler::across(const uint8_t* fb, const uint32_t* colours, int source, int keep,
                               int dx0, int dx1) const {
  for (int i = 0; i < 2; ++i)
    if (cached_row_[i] == source) return scratch_[i].data();
  const int slot = cached_row_[0] == keep ? 1 : 0;
  scratch_[slot].resize(where_.w);
  resample_row(fb + source * kWidth, colours, dx0, dx1, scratch_[slot].data());
  cached_row_[slot] = source;
  return scratch_[slot].data();
}

Rect Scaler::convert(const uint8_t* fb, const Rect& area, const uint32_t palette[16], uint32_t* out,
                     int pitch) const {
  const Rect r = affected(area);
  if (r.w == 0) return r;
  uint32_t colours[16];  // a local copy: the stores to `out` cannot alias it
  std::memcpy(colours, palette, sizeof colours);
  const int dx0 = r.x - where_.x, dx1 = dx0 + r.w;
  const int dy0 = r.y - where_.y, dy1 = dy0 + r.h;
  cached_row_[0] = cached_row_[1] = -1;  // rows kept across are of this call's columns only
  const uint32_t* last_row = nullptr;
  int last_source = -1;  // the screen row of the last pure device row
  for (int dy = dy0; dy < dy1; ++dy) {
    uint32_t* row = out + static_cast<long>(where_.y + dy) * pitch + where_.x;
    const int n = y_.count[dy], first = y_.first[dy];
    if (n == 1) {
      if (first == last_source) {  // the scale repeats the row
        std::memcpy(row + dx0, last_row + dx0, static_cast<size_t>(r.w) * sizeof(uint32_t));
        continue;
      }
      resample_row(fb + first * kWidth, colours, dx0, dx1, row);
      last_row = row;
      last_source = first;
    } else if (n == 2) {
      // A seam between two screen rows: the two rows resampled across, then mixed.
      const uint32_t* a = across(fb, colours, first, first + 1, dx0, dx1);
      const uint32_t* b = across(fb, colours, first + 1, first, dx0, dx1);
      const uint32_t w = y_.weight[y_.offset[dy] + 1];
      for (int dx = dx0; dx < dx1; ++dx) row[dx] = mix(a[dx], b[dx], w);
    } else {
      // Below scale 1: several screen rows averaged.
      uint32_t taps[kMaxTaps];
      std::vector<std::vector<uint32_t>> rows(n, std::vector<uint32_t>(where_.w));
      for (int j = 0; j < n; ++j)
        resample_row(fb + (first + j) * kWidth, colours, dx0, dx1, rows[j].data());
      for (int dx = dx0; dx < dx1; ++dx) {
        for (int j = 0; j < n; ++j) taps[j] = rows[j][dx];
        row[dx] = average(taps, &y_.weight[y_.offset[dy]], n);
      }
    }
  }
  return r;
}

}  // namespace platform
