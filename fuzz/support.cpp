// What the fuzzers share.
#include "support.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "FUNCTION.h"
#include "platform/library/font.h"
#include "platform/library/graphics.h"
#include "platform/host/screen_listeners.h"

namespace fuzzing {

const char kAlphabet[] = "0123456789+-=()xycst\xFD";
const size_t kAlphabetSize = sizeof kAlphabet - 1;

bool in_alphabet(unsigned char ch) {
  return ch != 0 && std::memchr(kAlphabet, ch, kAlphabetSize) != nullptr;
}

const char kIdleMessage[] = "Selecione uma op\x87\xC6o no menu e tecle <ENTER>.";
const char kEditorMessage[] =
    "Digite a equa\x87\xC6o e tecle <ENTER> para confirmar ou <ESC> para cancelar.";
const char kEraseQuestion[] = "Deseja apagar a equa\x87\xC6o atual? <S>im <N>\xC6o";
const char kClearQuestion[] =
    "Deseja limpar todas as equa\x87\xE4"
    "es? <S>im <N>\xC6o";
const char kPlotHint[] = "Tecle <ESC> para retornar.";

bool every_check = false;

void fail(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::fputs("fuzz check failed: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
  std::abort();
}

namespace {

uint8_t at(int x, int y) {
  return platform::framebuffer()[y * platform::kWidth + x];
}

bool on_screen(int x, int y) {
  return x >= 0 && y >= 0 && x < platform::kWidth && y < platform::kHeight;
}

}  // namespace

bool shows_text(int x, int y, const char* text, size_t n, int colour) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* glyph = platform::font8x8[static_cast<unsigned char>(text[i])];
    int cell = x + 8 * static_cast<int>(i);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        int px = cell + col, py = y + row;
        if (!on_screen(px, py)) continue;
        bool set = glyph[row] & (0x80 >> col);
        if ((at(px, py) == colour) != set) return false;
      }
  }
  return true;
}

bool shows_text(int x, int y, const std::string& text, int colour) {
  return shows_text(x, y, text.data(), text.size(), colour);
}

bool free_of(int x1, int y1, int x2, int y2, int colour) {
  for (int y = std::max(0, y1); y <= std::min(platform::kHeight - 1, y2); ++y) {
    const uint8_t* row = platform::framebuffer() + y * platform::kWidth;
    for (int x = std::max(0, x1); x <= std::min(platform::kWidth - 1, x2); ++x)
      if (row[x] == colour) return false;
  }
  return true;
}

namespace {

uint64_t cell_bits(const unsigned char rows[8]) {
  uint64_t bits = 0;
  for (int row = 0; row < 8; ++row) bits = bits << 8 | rows[row];
  return bits;
}

// Glyph bits to byte; the space wins among empty glyphs, otherwise the lowest byte from 0x21.
const std::unordered_map<uint64_t, char>& glyph_index() {
  static const std::unordered_map<uint64_t, char> index = [] {
    std::unordered_map<uint64_t, char> m;
    m.emplace(cell_bits(platform::font8x8[0x20]), ' ');
    for (int g = 0x21; g < 256; ++g)
      m.emplace(cell_bits(platform::font8x8[g]), static_cast<char>(g));
    return m;
  }();
  return index;
}

}  // namespace

std::string read_cells(int x, int y, size_t cells, int colour) {
  std::string out;
  for (size_t i = 0; i < cells; ++i) {
    unsigned char rows[8] = {};
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (platform::pixel_at(x + 8 * static_cast<int>(i) + col, y + row) == colour)
          rows[row] |= static_cast<unsigned char>(0x80 >> col);
    auto found = glyph_index().find(cell_bits(rows));
    out.push_back(found == glyph_index().end() ? '?' : found->second);
  }
  return out;
}

bool shows_inf_or_nan(const std::string& line) {
  std::string lower;
  for (char ch : line) lower.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch);
  return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
}

std::string slot_text(int16_t n) {
  const char* s = slot(n);
  return std::string(s, strnlen(s, TAMEQ));
}

Panel panel(int16_t k) {
  Panel p;
  p.x1 = 10 + 210 * ((k - 1) % 3);
  p.y1 = 60 + 190 * ((k - 1) / 3);
  p.x2 = p.x1 + 200;
  p.y2 = p.y1 + 180;
  p.text_x = p.x1 + 10;
  p.text_y = p.y1 + 60;
  p.caption_x = p.x1 + 62;
  p.caption_y = p.y1 + 8;
  return p;
}

std::string caption(int16_t k) {
  return std::string("Equa\x87\xC6o ") + static_cast<char>('0' + k);
}

namespace {

struct Count {
  const char* name;
  uint64_t value;
};
Count counts[8];
int used = 0;

void write_counts() {
  const char* path = std::getenv("CURVANA_FUZZ_STATS");
  if (!path || used == 0) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    for (int i = 0; i < used; ++i)
      std::fprintf(f, "%s%s %llu", i ? " " : "", counts[i].name,
                   static_cast<unsigned long long>(counts[i].value));
    std::fputc('\n', f);
    std::fclose(f);
  }
}

}  // namespace

void tally(const char* name, uint64_t n) {
  for (int i = 0; i < used; ++i)
    if (std::strcmp(counts[i].name, name) == 0) {
      counts[i].value += n;
      return;
    }
  if (used == 0) std::atexit(write_counts);
  if (used < 8) counts[used++] = {name, n};
}

void reset_program() {
  platform::install_screen_listeners();  // once: the screen readers are watched as in the program
  for (int16_t k = 1; k <= 6; ++k) std::memset(slot(k), 0, TAMEQ + 1);
  teq = 0;
  eq = 0;
  a = b = c = r = 0;
  platform::reset_graphics();
}

uint64_t step_bound(int16_t type, float pa, float pb, float pr) {
  (void)pb;
  // The sweep variable is a float stepped by 0.001: for |x| below 32768 one step advances it by
  // at least 2^-10 (the sum is rounded to the float grid), so a distance D takes at most
  // 1024 * D steps. One per cent and a few steps are added for the ends.
  auto steps_for = [](double distance) {
    return static_cast<uint64_t>(std::ceil(1.01 * 1024.0 * distance)) + 16;
  };
  const uint64_t width_sweep = steps_for(16.0);  // x from 0 to 16: lines and every trig curve
  switch (type) {
    case 2:
      // The arms leave the band |y| < 12 once a * (x - vertex)^2 has grown by 24; with some
      // room for the rounding of the vertex. An x^2 coefficient of 0 has no vertex: whatever is
      // drawn then may take at most one sweep of the width.
      if (pa == 0 || !std::isfinite(pa)) return width_sweep;
      return steps_for(std::sqrt(25.0 / std::fabs(static_cast<double>(pa))));
    case 3:
      // From a - r to a + r; a radius that is not a number has no points to sweep.
      if (!std::isfinite(pr) || pr < 0) return width_sweep;
      return steps_for(2.0 * pr);
    default:
      return width_sweep;
  }
}

uint64_t store_step_bound(int16_t count) {
  uint64_t total = 0;
  for (int16_t k = 1; k <= count && k <= 6; ++k) {
    char copy[TAMEQ + 1] = {};
    std::memcpy(copy, slot(k), TAMEQ);
    float pa, pb, pc, pr;
    int16_t type = calcula(&pa, &pb, &pc, &pr, copy);
    total += step_bound(type, pa, pb, pr);
  }
  return total;
}

}  // namespace fuzzing
