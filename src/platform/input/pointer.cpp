// Clicks and taps on the screen as key codes, decided from the screen the program shows.
#include "platform/input/pointer.h"

#include <algorithm>

#include <cstdlib>

#include <string>
#include <string_view>

#include "platform/library/font.h"       // Required for: font8x8
#include "platform/library/graphics.h"   // Required for: kWidth, kHeight
#include "platform/view/program_view.h"  // Required for: the menu, the status line, the hint

namespace platform::pointer {

namespace {

namespace view = program_view;
constexpr uint8_t kBlue = view::kLabelColour, kRed = view::kCurrentColour,
                  kLightGrey = view::kBoxColour, kWhite = view::kHintColour;

uint8_t at(const uint8_t* fb, int x, int y) {
  return fb[y * kWidth + x];
}

bool glyph_bit(unsigned char c, int col, int row) {
  return (font8x8[c][row] & (0x80 >> col)) != 0;
}

// The one colour of the text's glyph pixels when they all have it and every other pixel of its
// cells is the background; -1 otherwise. The cells lie inside the screen.
int text_colour(const uint8_t* fb, int x, int y, std::string_view text, uint8_t background) {
  int colour = -1;
  for (size_t i = 0; i < text.size(); ++i)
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
  const view::TextLine status = view::status_line();
  std::string line(view::idle_message());
  line.resize(std::max<size_t>(line.size(), status.cells), ' ');
  return text_colour(fb, status.x, status.y, line, kLightGrey) == kBlue;
}

// Every glyph pixel of the hint is white. Only its glyph pixels are drawn, over the curves, so
// the pixels between them may be anything.
bool hint_shown(const uint8_t* fb) {
  const std::string_view hint = view::hint();
  const view::TextLine where = view::hint_line();
  for (size_t i = 0; i < hint.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph_bit(static_cast<unsigned char>(hint[i]), col, row) &&
            at(fb, where.x + 8 * static_cast<int>(i) + col, where.y + row) != kWhite)
          return false;
  return true;
}

}  // namespace

int menu_button_at(Point p) {
  for (int i = 1; i <= view::kMenuItems; ++i)
    if (view::menu_item(i).box.holds(p.x, p.y)) return i;
  return 0;
}

int highlight_shown(const uint8_t* fb) {
  int red = 0;
  for (int i = 1; i <= view::kMenuItems; ++i) {
    const view::MenuItem& item = view::menu_item(i);
    int colour = text_colour(fb, item.label_x, item.label_y, item.label, kLightGrey);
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

int route_pointer(Gesture& gesture, PointerEvent event, int id, std::optional<Point> p,
                  bool primary, const uint8_t* framebuffer, bool reading, KeyQueue& keys) {
  Point pressed;
  switch (event) {
    case PointerEvent::kDown:
      gesture.down(id, p, primary);
      return 0;
    case PointerEvent::kMove:
      gesture.move(id, p);
      return 0;
    case PointerEvent::kUp:
      if (!gesture.up(id, p, &pressed)) return 0;
      return queue(click_strokes(framebuffer, pressed, *p, reading && keys.empty()), keys);
    case PointerEvent::kCancel:
      gesture.cancel(id);
      return 0;
  }
  return 0;
}

}  // namespace platform::pointer
