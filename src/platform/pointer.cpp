// Clicks and taps on the screen as key codes, decided from the screen the program shows.
#include "platform/pointer.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>

#include "platform/font.h"      // Required for: font8x8
#include "platform/graphics.h"  // Required for: kWidth, kHeight

namespace platform::pointer {

namespace {

// The menu as the main screen draws it: button boxes (corners inclusive) and labels on row 37,
// in code page 850.
struct Button {
  int x1, y1, x2, y2;
  int label_x;
  const char* label;
};
constexpr int kLabelY = 37;
const Button kMenu[9] = {
    {0, 0, 0, 0, 0, nullptr},
    {10, 30, 85, 50, 31, "Novo"},
    {87, 30, 170, 50, 106, "Editar"},
    {172, 30, 248, 50, 188, "Apagar"},
    {250, 30, 326, 50, 258, "Anterior"},
    {328, 30, 406, 50, 341, "Pr\xA2ximo"},
    {408, 30, 480, 50, 422, "Limpar"},
    {482, 30, 556, 50, 489,
     "Gr\xA0"
     "ficos"},
    {558, 30, 630, 50, 578, "Sair"},
};

constexpr uint8_t kBlue = 1, kRed = 4, kLightGrey = 7, kWhite = 15;

// The status line: 74 cells from (20, 452), wiped light grey before every message.
constexpr int kStatusX = 20, kStatusY = 452, kStatusCells = 74;
const char kIdleMessage[] = "Selecione uma op\x87\xC6o no menu e tecle <ENTER>.";
// The hint of the finished plot screen.
constexpr int kHintX = 5, kHintY = 470;
const char kHint[] = "Tecle <ESC> para retornar.";

uint8_t at(const uint8_t* fb, int x, int y) {
  return fb[y * kWidth + x];
}

bool glyph_bit(unsigned char c, int col, int row) {
  return (font8x8[c][row] & (0x80 >> col)) != 0;
}

// The one colour of the text's glyph pixels when they all have it and every other pixel of its
// cells is the background; -1 otherwise. The cells lie inside the screen.
int text_colour(const uint8_t* fb, int x, int y, const char* text, uint8_t background) {
  int colour = -1;
  for (int i = 0; text[i]; ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        uint8_t p = at(fb, x + 8 * i + col, y + row);
        if (!glyph_bit(static_cast<unsigned char>(text[i]), col, row)) {
          if (p != background) return -1;
        } else if (colour < 0) {
          colour = p;
        } else if (p != colour) {
          return -1;
        }
      }
  return colour;
}

// The status line shows exactly the idle message: blue glyphs on the light grey strip, the rest
// of the strip bare. A longer message would be wiped first, so any other text fails this.
bool idle_message_shown(const uint8_t* fb) {
  static_assert(sizeof kIdleMessage - 1 <= kStatusCells);
  char line[kStatusCells + 1];
  std::memset(line, ' ', kStatusCells);
  std::memcpy(line, kIdleMessage, sizeof kIdleMessage - 1);
  line[kStatusCells] = 0;
  return text_colour(fb, kStatusX, kStatusY, line, kLightGrey) == kBlue;
}

// Every glyph pixel of the hint is white. Only its glyph pixels are drawn, over the curves, so
// the pixels between them may be anything.
bool hint_shown(const uint8_t* fb) {
  for (int i = 0; kHint[i]; ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph_bit(static_cast<unsigned char>(kHint[i]), col, row) &&
            at(fb, kHintX + 8 * i + col, kHintY + row) != kWhite)
          return false;
  return true;
}

}  // namespace

int menu_button_at(Point p) {
  for (int i = 1; i <= 8; ++i)
    if (p.x >= kMenu[i].x1 && p.x <= kMenu[i].x2 && p.y >= kMenu[i].y1 && p.y <= kMenu[i].y2)
      return i;
  return 0;
}

int highlight_shown(const uint8_t* fb) {
  int red = 0;
  for (int i = 1; i <= 8; ++i) {
    int colour = text_colour(fb, kMenu[i].label_x, kLabelY, kMenu[i].label, kLightGrey);
    if (colour == kRed && red == 0)
      red = i;
    else if (colour != kBlue)
      return 0;
  }
  return red;
}

Waiting waiting_at(const uint8_t* fb) {
  if (hint_shown(fb)) return Waiting::plot_done;
  // The idle message is on the status line whenever the menu loop reads a key, and only then:
  // the editor and the questions write their own line before they read.
  if (idle_message_shown(fb) && highlight_shown(fb) != 0) return Waiting::menu;
  return Waiting::other;
}

std::optional<Point> pointer_at(const Placement& where, int device_x, int device_y) {
  if (where.empty()) return std::nullopt;
  const int x = std::clamp(device_x, where.x, where.x + where.w - 1);
  const int y = std::clamp(device_y, where.y, where.y + where.h - 1);
  return screen_at(where, x, y);
}

Strokes click_strokes(const uint8_t* fb, Point down, Point up, bool waits) {
  Strokes s;
  if (!waits) return s;
  switch (waiting_at(fb)) {
    case Waiting::plot_done:
      s.stroke[s.count++] = plain(27);
      break;
    case Waiting::menu: {
      const int target = menu_button_at(down);
      if (target == 0 || menu_button_at(up) != target) break;
      // The loop moves forward (Right, Down) and back (Left, Up) one entry a stroke and wraps at
      // both ends, so the shorter way round takes at most four arrows; of two equal ways (four
      // apart) the forward one, as the menu reads left to right.
      const int forward = (target - highlight_shown(fb) + 8) % 8;
      const bool ahead = forward <= 4;
      for (int i = 0; i < (ahead ? forward : 8 - forward); ++i)
        s.stroke[s.count++] = extended(ahead ? scan::kRight : scan::kLeft);
      s.stroke[s.count++] = plain(13);
      break;
    }
    case Waiting::other:
      break;
  }
  return s;
}

bool Gesture::forget(int id) {
  for (int i = 0; i < count_; ++i)
    if (ids_[i] == id) {
      ids_[i] = ids_[--count_];
      return true;
    }
  return false;
}

int queue(const Strokes& strokes, KeyQueue& keys) {
  int n = 0;
  for (int i = 0; i < strokes.count; ++i) {
    n += keys.push(strokes.stroke[i]);
  }
  return n;
}

void Gesture::down(int id, std::optional<Point> p, bool primary) {
  if (!p) return cancel(id);
  // A pointer that is down already missed its release (it went up outside the window, say):
  // every earlier press is forgotten and this one starts afresh.
  if (forget(id)) count_ = 0;
  if (count_ == 0) {
    first_ = id;
    start_ = *p;
    spoiled_ = !primary;
  } else {
    spoiled_ = true;  // a second finger or button: a pinch, or a chord of buttons
  }
  if (count_ < kMaxPointers) ids_[count_++] = id;
}

void Gesture::move(int id, std::optional<Point> p) {
  if (id != first_) return;
  if (!p || std::abs(p->x - start_.x) > kSlop || std::abs(p->y - start_.y) > kSlop) spoiled_ = true;
}

bool Gesture::up(int id, std::optional<Point> p, Point* pressed) {
  if (!forget(id)) return false;  // its press was not seen
  move(id, p);
  const bool click = id == first_ && count_ == 0 && !spoiled_;
  if (count_ > 0) spoiled_ = true;  // the others' releases click nothing
  if (click && pressed) *pressed = start_;
  return click;
}

void Gesture::cancel(int id) {
  forget(id);
  spoiled_ = true;
}

}  // namespace platform::pointer
