// The changed areas of the screen in whole tiles, shared by the displays (see damage.h).
#include "platform/present/damage.h"

#include <algorithm>
#include <cstring>

#include "platform/library/graphics.h"

namespace platform {

namespace {
constexpr int kTile = kDamageTile;
constexpr int kTilesX = kWidth / kTile, kTilesY = kHeight / kTile;
static_assert(kTilesX * kTile == kWidth && kTilesY * kTile == kHeight, "whole tiles");
static_assert(kTile % 8 == 0, "rows and tiles are whole 64-bit words");

// Whether the `n` bytes (a multiple of 8) at `a` and `b` are the same, eight at a time with no
// early exit, which compilers vectorise. Every present compares the whole screen, and the page's
// C library compares a byte at a time: with its memcmp the comparing alone took about 1 % of a
// core while a plot presents some 20 frames a second, in Firefox and Chromium alike.
bool same(const uint8_t* a, const uint8_t* b, int n) {
  uint64_t differ = 0;
  for (int i = 0; i < n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    differ |= x ^ y;
  }
  return differ == 0;
}
}  // namespace

int changed_areas(const uint8_t* fb, uint8_t* shown, Rect* areas) {
  int count = 0;
  bool overflow = false;
  int left = kWidth, top = kHeight, right = 0, bottom = 0;  // bounding box
  for (int ty = 0; ty < kTilesY; ++ty) {
    bool tile[kTilesX] = {};
    bool any = false;
    for (int y = ty * kTile; y < (ty + 1) * kTile; ++y) {
      const uint8_t* now = fb + y * kWidth;
      const uint8_t* was = shown + y * kWidth;
      if (same(now, was, kWidth)) continue;
      for (int tx = 0; tx < kTilesX; ++tx)
        if (!tile[tx] && !same(now + tx * kTile, was + tx * kTile, kTile)) tile[tx] = any = true;
    }
    for (int tx = 0; any && tx < kTilesX;) {
      if (!tile[tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < kTilesX && tile[end]) ++end;
      Rect r{tx * kTile, ty * kTile, (end - tx) * kTile, kTile};
      tx = end;
      for (int y = r.y; y < r.y + r.h; ++y)
        std::memcpy(shown + y * kWidth + r.x, fb + y * kWidth + r.x, r.w);
      left = std::min(left, r.x), right = std::max(right, r.x + r.w);
      top = std::min(top, r.y), bottom = r.y + r.h;
      if (overflow) continue;
      bool joined = false;
      for (int i = 0; i < count && !joined; ++i)
        if (areas[i].x == r.x && areas[i].w == r.w && areas[i].y + areas[i].h == r.y)
          areas[i].h += kTile, joined = true;
      if (joined) continue;
      if (count == kMaxAreas)
        overflow = true;
      else
        areas[count++] = r;
    }
  }
  if (overflow) {
    areas[0] = Rect{left, top, right - left, bottom - top};
    count = 1;
  }
  return count;
}

}  // namespace platform
