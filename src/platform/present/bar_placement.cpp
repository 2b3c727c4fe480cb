// The page's controls beside the picture (platform/present/bar_placement.h).
#include "platform/present/bar_placement.h"

#include <algorithm>

namespace platform {

namespace {

long long area(const Placement& p) {
  return static_cast<long long>(p.w) * p.h;
}

// The column just right of the picture, level with its top, inside the space.
Rect column_beside(const Placement& picture, BarShape column, int space_h) {
  return Rect{picture.x + picture.w, std::clamp(picture.y, 0, space_h - column.h), column.w,
              column.h};
}

// The row just above the picture, flush with its right edge, inside the space.
Rect row_above(const Placement& picture, BarShape row, int space_w) {
  return Rect{std::clamp(picture.x + picture.w - row.w, 0, space_w - row.w), picture.y - row.h,
              row.w, row.h};
}

}  // namespace

PageLayout place_with_bar(int space_w, int space_h, bool whole_scale, BarShape column,
                          BarShape row) {
  PageLayout out;
  out.picture = place(space_w, space_h, whole_scale);
  if (out.picture.empty()) return out;
  const bool has_column = column.w > 0 && column.h > 0 && column.w < space_w && column.h <= space_h;
  const bool has_row = row.w > 0 && row.h > 0 && row.w <= space_w && row.h < space_h;
  Placement& p = out.picture;

  // 1. A side margin holds the column: the picture keeps its size, moved left only as far as
  //    the column needs.
  if (has_column && space_w - p.w >= column.w) {
    if (space_w - p.x - p.w < column.w) p.x = (space_w - column.w - p.w) / 2;
    out.bar = column_beside(p, column, space_h);
    out.beside = true;
    return out;
  }
  // 2. The margin above holds the row: the picture keeps its size, moved down as far as needed.
  if (has_row && space_h - p.h >= row.h) {
    if (p.y < row.h) p.y = row.h + (space_h - row.h - p.h) / 2;
    out.bar = row_above(p, row, space_w);
    return out;
  }
  // 3. The picture gives up the room: the smaller space that leaves it larger.
  Placement left, below;
  if (has_column) left = place(space_w - column.w, space_h, whole_scale);
  if (has_row) {
    below = place(space_w, space_h - row.h, whole_scale);
    if (!below.empty()) below.y += row.h;
  }
  if (!below.empty() && area(below) >= area(left)) {
    p = below;
    out.bar = row_above(p, row, space_w);
  } else if (!left.empty()) {
    p = left;
    out.bar = column_beside(p, column, space_h);
    out.beside = true;
  }
  return out;
}

}  // namespace platform
