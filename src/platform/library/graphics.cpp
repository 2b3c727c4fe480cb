// The framebuffer and its drawing operations, shared by every display.
#include "platform/library/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/display.h"
#include "platform/library/font.h"
#include "platform/library/observers.h"

namespace {

// One palette number per byte, row by row. The drawing code masks colours before storing them, so
// each byte stays within 0 to 15.
uint8_t screen[platform::kHeight][platform::kWidth];
// Starts true, so the first take_dirty() reports a change even if nothing was drawn.
bool dirty = true;
int16_t result_code = 0;
std::string error_text;
// Colours are kept as passed and masked only when drawn, so notify_text gets the unmasked number.
int16_t draw_colour = 15;
int16_t fill_colour = 15;
int16_t background = 0;

// Palette numbers are 0 to 15; the library keeps the low four bits like a 16-colour adapter.
uint8_t colour_index(int16_t colour) {
  // 17 becomes 1, and -1 becomes 15.
  return static_cast<uint8_t>(colour & 15);
}

void plot(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= platform::kWidth || y >= platform::kHeight) return;
  screen[y][x] = colour;
  dirty = true;
}

constexpr uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace

void initgraph(int16_t* driver, int16_t* mode, const char* /*path: no driver file is needed*/) {
  std::string why;
  // A failed open leaves the screen, *driver and *mode untouched. A successful one clears to 0
  // whatever the background, and keeps the current colours.
  if (platform::display().open(why)) {
    result_code = 0;
    error_text.clear();
    if (driver) *driver = 9;  // a VGA adapter
    if (mode) *mode = 2;      // its 640x480 16-colour mode
    std::memset(screen, 0, sizeof screen);
    dirty = true;
    platform::notify_cleared();
  } else {
    result_code = -2;  // "graphics hardware not detected"
    error_text = why.empty() ? "graphics could not be started" : why;
  }
}

// Reading the code resets it, so a second call gives 0; keep the value to pass it to
// grapherrormsg().
int16_t graphresult() {
  int16_t code = result_code;
  result_code = 0;
  return code;
}

const char* grapherrormsg(int16_t code) {
  if (code == 0) return "No error";
  // The text belongs to the last failed initgraph(), whatever nonzero code is given. The pointer
  // is into error_text, so the next initgraph() or reset_graphics() may change what it shows.
  return error_text.empty() ? "graphics error" : error_text.c_str();
}

void closegraph() {
  platform::display().close();
}

// Pixels already drawn keep their colour; the new one shows at the next cleardevice().
void setbkcolor(int16_t colour) {
  background = colour;
}

void cleardevice() {
  std::memset(screen, colour_index(background), sizeof screen);
  dirty = true;
  platform::notify_cleared();
}

void setfillstyle(int16_t /*pattern: only the solid fill is used*/, int16_t colour) {
  fill_colour = colour;
}

void bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Corners may come in either order and both edges are filled: x from 700 to 600 becomes 600 to
  // 639, 40 bytes a row.
  int left = std::max(0, static_cast<int>(std::min(x1, x2)));
  int right = std::min(platform::kWidth - 1, static_cast<int>(std::max(x1, x2)));
  int top = std::max(0, static_cast<int>(std::min(y1, y2)));
  int bottom = std::min(platform::kHeight - 1, static_cast<int>(std::max(y1, y2)));
  if (left > right || top > bottom) return;
  uint8_t colour = colour_index(fill_colour);
  for (int y = top; y <= bottom; ++y) std::memset(&screen[y][left], colour, right - left + 1);
  dirty = true;
  platform::notify_filled(left, top, right, bottom);
}

void setcolor(int16_t colour) {
  draw_colour = colour;
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Bresenham in 32-bit arithmetic, both end points drawn; pixels off the screen are skipped.
  int x = x1, y = y1;
  // dy is held negative, so err weighs both axes. From (0,0) to (4,2), err starts at 2 and the
  // points are (0,0), (1,1), (2,1), (3,2), (4,2).
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  uint8_t colour = colour_index(draw_colour);
  for (;;) {
    plot(x, y, colour);
    if (x >= 0 && y >= 0 && x < platform::kWidth && y < platform::kHeight)
      platform::notify_line_point(x, y);
    if (x == x2 && y == y2) break;
    // Both tests use this one value, taken before err changes; when both pass, the step is
    // diagonal.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void outtextxy(int16_t x, int16_t y, const char* text) {
  uint8_t colour = colour_index(draw_colour);
  int cell = x;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, cell += 8) {
    if (cell >= platform::kWidth) break;
    // Only cells wholly off the left are skipped; at x = -4 plot() clips the first glyph to its
    // right four columns.
    if (cell + 8 <= 0) continue;
    const unsigned char* glyph = platform::font8x8[*p];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph[row] & (0x80 >> col)) plot(cell + col, y + row, colour);
  }
  platform::notify_text(x, y, draw_colour, text);
}

void putpixel(int16_t x, int16_t y, int16_t colour) {
  plot(x, y, colour_index(colour));
  // Unlike line(), this reports points off the screen too.
  platform::notify_pixel(x, y, colour);
}

int16_t getmaxx() {
  return platform::kWidth - 1;
}
int16_t getmaxy() {
  return platform::kHeight - 1;
}

namespace platform {

// This is the live screen, not a snapshot: later drawing shows through the pointer.
const uint8_t* framebuffer() {
  return &screen[0][0];
}

uint8_t pixel_at(int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return screen[y][x];
}

uint32_t palette_rgb(int index) {
  return kPalette[index & 15];
}

// Taking the flag clears it, so each change is reported to one caller only.
bool take_dirty() {
  bool was = dirty;
  dirty = false;
  return was;
}

void reset_graphics() {
  std::memset(screen, 0, sizeof screen);
  notify_cleared();
  dirty = true;
  result_code = 0;
  error_text.clear();
  draw_colour = 15;
  fill_colour = 15;
  background = 0;
}

}  // namespace platform
