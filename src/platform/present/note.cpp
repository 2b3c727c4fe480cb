// Notes over the picture (platform/present/note.h).
#include "platform/present/note.h"

#include <algorithm>
#include <map>

#include "platform/library/cp850.h"
#include "platform/library/font.h"
#include "platform/library/graphics.h"

namespace platform {

// Draws lines of text in a framed box directly into a buffer of palette indices. draw_note() first
// passes each line through cp850_from_utf8(), so that one byte is one 8-pixel cell. It then sizes
// the box from the widest line, fills it and sets the glyph pixels on top.
std::string cp850_from_utf8(const std::string& text) {
  // Built on the first call by inverting utf8_from_cp850() over the upper half; ASCII needs no
  // entry.
  static const std::map<std::string, char> table = [] {
    std::map<std::string, char> t;
    for (int b = 0x80; b <= 0xFF; ++b)
      t.emplace(utf8_from_cp850(std::string(1, static_cast<char>(b))), static_cast<char>(b));
    return t;
  }();
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: 0xC3 means 2. A stray continuation byte (0x80 to
    // 0xBF) counts as 1 and becomes '?'.
    const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length == 1) {
      out += c < 0x80 ? static_cast<char>(c) : '?';
    } else {
      const auto found = table.find(text.substr(i, length));
      out += found == table.end() ? '?' : found->second;
    }
    i += length;
  }
  return out;
}

void draw_note(uint8_t* screen, const std::vector<std::string>& lines) {
  constexpr int kLeft = 8, kTop = 8, kLine = 11, kPad = 6;
  constexpr uint8_t kPaper = 1, kInk = 15, kEdge = 14;  // white on blue, a yellow frame
  std::vector<std::string> text;
  size_t widest = 0;
  for (const std::string& l : lines) {
    // The cut comes after conversion, so it counts characters: (640 - 16 - 12) / 8 = 76.
    text.push_back(cp850_from_utf8(l).substr(0, (kWidth - 2 * kLeft - 2 * kPad) / 8));
    widest = std::max(widest, text.back().size());
  }
  if (text.empty()) return;
  const int right = std::min(kWidth - 1, kLeft + 2 * kPad + static_cast<int>(widest) * 8);
  const int bottom = std::min(kHeight - 1, kTop + 2 * kPad + static_cast<int>(text.size()) * kLine);
  for (int y = kTop; y <= bottom; ++y)
    for (int x = kLeft; x <= right; ++x) {
      const bool edge = y == kTop || y == bottom || x == kLeft || x == right;
      screen[y * kWidth + x] = edge ? kEdge : kPaper;
    }
  for (size_t row = 0; row < text.size(); ++row) {
    const int y0 = kTop + kPad + static_cast<int>(row) * kLine;
    for (size_t k = 0; k < text[row].size(); ++k) {
      const unsigned char* glyph = font8x8[static_cast<unsigned char>(text[row][k])];
      const int x0 = kLeft + kPad + static_cast<int>(k) * 8;
      // Bit 7 is the leftmost pixel; clear bits leave the paper showing.
      for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx)
          if (glyph[gy] & (0x80 >> gx)) screen[(y0 + gy) * kWidth + x0 + gx] = kInk;
    }
  }
}

}  // namespace platform
