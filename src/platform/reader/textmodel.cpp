// The text model of the screen (platform/reader/textmodel.h).
#include "platform/reader/textmodel.h"

#include <algorithm>
#include <cstdlib>

#include "platform/library/font.h"

namespace platform {

namespace {

constexpr uint8_t kFullBlock = 0xDB;

bool glyph_bit(uint8_t byte, int col, int row) {
  return (font8x8[byte][row] & (0x80 >> col)) != 0;
}

bool blank_glyph(uint8_t byte) {
  for (int row = 0; row < 8; ++row)
    if (font8x8[byte][row]) return false;
  return true;
}

bool overlaps(const TextCell& c, int left, int top, int right, int bottom) {
  return c.x <= right && c.x + 7 >= left && c.y <= bottom && c.y + 7 >= top;
}

}  // namespace

void TextModel::mark(const TextCell& c) {
  for (int by = std::max(0, c.y >> 3); by <= std::min(kHeight / 8 - 1, (c.y + 7) >> 3); ++by)
    for (int bx = std::max(0, c.x >> 3); bx <= std::min(kWidth / 8 - 1, (c.x + 7) >> 3); ++bx)
      occupied_[by][bx] = true;
}

// Forgets the blocks of the area that no cell overlaps any more.
void TextModel::unmark_area(int left, int top, int right, int bottom) {
  for (int by = std::max(0, top >> 3); by <= std::min(kHeight / 8 - 1, bottom >> 3); ++by)
    for (int bx = std::max(0, left >> 3); bx <= std::min(kWidth / 8 - 1, right >> 3); ++bx)
      occupied_[by][bx] = false;
  for (const TextCell& c : cells_)
    if (c.x + 7 >= left - 8 && c.x <= right + 8 && c.y + 7 >= top - 8 && c.y <= bottom + 8) mark(c);
}

bool TextModel::readable(const TextCell& c) const {
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      const int x = c.x + col, y = c.y + row;
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      const bool lit = pixel_at(x, y) == c.colour;
      if (glyph_bit(c.byte, col, row)) {
        if (!lit) return false;
        continue;
      }
      if (!lit) continue;
      // A pixel of the cell's colour where its glyph is blank is fine only as part of another
      // cell's glyph (the editor draws its characters 7 pixels apart, overlapping a column).
      bool explained = false;
      for (const TextCell& o : cells_)
        if (&o != &c && o.colour == c.colour && x >= o.x && x < o.x + 8 && y >= o.y &&
            y < o.y + 8 && glyph_bit(o.byte, x - o.x, y - o.y)) {
          explained = true;
          break;
        }
      if (!explained) return false;
    }
  return true;
}

void TextModel::recheck(int left, int top, int right, int bottom, bool by_text) {
  struct Area {
    int left, top, right, bottom;
  };
  std::vector<Area> todo{{left, top, right, bottom}};
  bool first = true;
  while (!todo.empty()) {
    const Area a = todo.back();
    todo.pop_back();
    const bool todo_from_removal = !first;
    first = false;
    dead_.assign(cells_.size(), 0);
    bool any = false;
    for (size_t i = 0; i < cells_.size(); ++i) {
      const TextCell& c = cells_[i];
      if (!overlaps(c, a.left, a.top, a.right, a.bottom)) continue;
      // A blank cell (a space) has no pixels to spoil; it stays between the words of its text
      // and goes once anything but text is drawn over it.
      const bool painted_over = blank_glyph(c.byte) && !by_text && !todo_from_removal;
      if (!painted_over && readable(c)) continue;
      dead_[i] = 1;
      any = true;
      // What is left of its glyph may now stand in a neighbour's box.
      todo.push_back(Area{c.x, c.y, c.x + 7, c.y + 7});
    }
    if (!any) continue;
    size_t out = 0;
    for (size_t i = 0; i < cells_.size(); ++i)
      if (!dead_[i]) cells_[out++] = cells_[i];
    cells_.resize(out);
    unmark_area(a.left, a.top, a.right, a.bottom);
    ++revision_;
  }
}

void TextModel::set_active(bool on) {
  active_ = true;
  cleared();
  active_ = on;
}

void TextModel::cleared() {
  if (!active_) return;
  cells_.clear();
  curves_.clear();
  steps_.reset();
  for (auto& row : occupied_)
    for (bool& b : row) b = false;
  ++revision_;
}

void TextModel::filled(int left, int top, int right, int bottom) {
  if (!active_) return;
  for (int by = std::max(0, top >> 3); by <= std::min(kHeight / 8 - 1, bottom >> 3); ++by)
    for (int bx = std::max(0, left >> 3); bx <= std::min(kWidth / 8 - 1, right >> 3); ++bx)
      if (occupied_[by][bx]) {
        recheck(left, top, right, bottom, false);
        return;
      }
}

void TextModel::pixel_over_text(int x, int y) {
  // Most pixels drawn over a cell's box leave it as readable as before (a curve crossing blank
  // parts of a label in another colour); the whole check runs only when this pixel spoils one.
  const uint8_t colour = pixel_at(x, y);
  for (const TextCell& c : cells_) {
    if (x < c.x || x >= c.x + 8 || y < c.y || y >= c.y + 8) continue;
    const bool set = glyph_bit(c.byte, x - c.x, y - c.y), lit = colour == c.colour;
    if (blank_glyph(c.byte) || set != lit) {
      recheck(x, y, x, y, false);
      return;
    }
  }
}

void TextModel::text(int x, int y, uint8_t colour, const unsigned char* bytes) {
  if (!active_) return;
  int end = x;
  for (int cell = x; *bytes; ++bytes, cell += 8) {
    if (cell >= kWidth) break;
    end = cell + 7;
    // Cells wholly off the screen show nothing, and the full block is paint, not text; a cell
    // cut by the edge keeps what it shows.
    if (cell + 8 <= 0 || y + 8 <= 0 || y >= kHeight || *bytes == kFullBlock) continue;
    // A cell drawn at the very place of another takes its place.
    std::erase_if(cells_, [&](const TextCell& c) { return c.x == cell && c.y == y; });
    TextCell c{static_cast<int16_t>(cell), static_cast<int16_t>(y), colour, *bytes};
    cells_.push_back(c);
    mark(c);
  }
  ++revision_;
  // Everything the text touched, itself included, is read again from the screen: the new
  // glyphs may have spoilt older ones, and lines or leftovers may stand in the new cells.
  recheck(x - 7, y - 7, end + 7, y + 14, true);
}

void TextModel::curve_begun(uint8_t colour) {
  curves_.push_back(colour);
  ++revision_;
}

TextModel screen_text;

}  // namespace platform
