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
      if (std::memcmp(now, was, kWidth) == 0) continue;
      for (int tx = 0; tx < kTilesX; ++tx)
        if (!tile[tx] && std::memcmp(now + tx * kTile, was + tx * kTile, kTile) != 0)
          tile[tx] = any = true;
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
