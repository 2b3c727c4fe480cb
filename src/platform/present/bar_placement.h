// Where the page's own controls go beside the picture: never over it. In a margin the picture
// leaves when one can hold them, else the picture gives up the room they need.
#pragma once

#include "platform/present/placement.h"

namespace platform {

// The size of the controls laid out one way, in device pixels; {0, 0} when they cannot be laid
// out that way at all.
struct BarShape {
  int w = 0, h = 0;
};

struct PageLayout {
  Placement picture;    // in the space, as place() gives it
  Rect bar;             // in the space; never overlaps the picture
  bool beside = false;  // the bar is the column beside the picture, else the row above it
};

// The picture and the controls in a space of space_w x space_h device pixels. `column` is the
// controls stacked (for the margin beside the picture), `row` the controls side by side and
// wrapped within the space's width (for the margin above it). In order of preference:
//   1. the column in a side margin as wide as it, the picture as large as without controls;
//   2. the row in the margin above the picture, the picture as large as without controls;
//   3. the space made smaller by the column's width or the row's height, whichever leaves the
//      larger picture (the row when they tie).
// The picture stays centred in the space while the margin opposite the bar is as wide; else
// it is centred in what the bar leaves. The bar touches the picture: the column just right of
// it, level with its top; the row just above it, flush with its right edge (both kept inside
// the space). With no room for either, the bar is empty and the picture takes the whole space.
PageLayout place_with_bar(int space_w, int space_h, bool whole_scale, BarShape column,
                          BarShape row);

}  // namespace platform
