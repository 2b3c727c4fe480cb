// Text fuzzer: arbitrary and alphabet texts in the equation store, through calcula, mostra, the
// plotters, the trigonometric readers and visgraf.
//
// Input: a control byte, then the text under test, then the texts of the other slots separated
// by '|'. Control bits 0-1 choose the mode: 0 up to 20 raw bytes in the slot (zeros included),
// 1 a text over the editor's alphabet (other bytes are mapped onto it), 2 exactly 20 alphabet
// characters in every slot, 3 exactly 20 raw bytes in the slot beside five 20-character
// alphabet texts. Bits 2-4 choose the slot (1 to 6). The text is read and shown; some inputs
// also plot it on its own and with visgraf over slots 1 to that slot.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FUNCTION.h"
#include "GRAFICOS.h"
#include "platform/host/display.h"
#include "platform/script/display_script.h"
#include "platform/library/graphics.h"
#include "support.h"

using namespace fuzzing;

namespace {

constexpr size_t kSlotBytes = TAMEQ + 1;

// Bytes left behind a text's terminator: letters and signs that would change the kind or the
// numbers of any reading that went past the end of the text.
const char kNoise[] = "sct=\xFDx(+9";

uint32_t bits_of(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

bool same_bits(float x, float y) {
  return bits_of(x) == bits_of(y);
}

bool whole_in(float v, double limit) {
  return std::isfinite(v) && std::trunc(v) == v && std::fabs(v) <= limit;
}

char onto_alphabet(unsigned char ch) {
  if (in_alphabet(ch)) return static_cast<char>(ch);
  return kAlphabet[ch % kAlphabetSize];
}

// Writes `text` (at most 20 bytes, zeros allowed) into slot n, noise behind its terminator.
void put_slot(int16_t n, const std::string& text) {
  char* s = slot(n);
  size_t len = std::min(text.size(), static_cast<size_t>(TAMEQ));
  std::memcpy(s, text.data(), len);
  if (len < TAMEQ) {
    s[len] = '\0';
    for (size_t i = len + 1; i < TAMEQ; ++i) s[i] = kNoise[i % (sizeof kNoise - 1)];
  }
  s[TAMEQ] = '\0';  // the slot's own terminator byte
}

std::string alphabet_text(const std::string& bytes, bool exactly_twenty) {
  std::string out;
  for (unsigned char ch : bytes) out.push_back(onto_alphabet(ch));
  if (exactly_twenty) {
    const std::string filler = "x\xFD-2x+1=0(y-1)\xFD+3s";
    while (out.size() < TAMEQ) out.push_back(filler[out.size() % filler.size()]);
  }
  if (out.size() > TAMEQ) out.resize(TAMEQ);
  return out;
}

struct Store {
  char bytes[6][kSlotBytes];
};

Store store_now() {
  Store s;
  for (int16_t k = 1; k <= 6; ++k) std::memcpy(s.bytes[k - 1], slot(k), kSlotBytes);
  return s;
}

void expect_store(const Store& before, const char* after_what) {
  for (int16_t k = 1; k <= 6; ++k)
    if (std::memcmp(before.bytes[k - 1], slot(k), kSlotBytes) != 0)
      fail("%s changed slot %d", after_what, k);
}

// The kind the counts of the text give: the letters first, then the squared signs.
int16_t kind_of(const std::string& text) {
  if (text.find('s') != std::string::npos) return 4;
  if (text.find('c') != std::string::npos) return 5;
  if (text.find('t') != std::string::npos) return 6;
  size_t squares = 0;
  for (char ch : text) squares += ch == '\xFD';
  return squares == 0 ? 1 : squares == 1 ? 2 : 3;
}

const char* kind_label(int16_t type) {
  switch (type) {
    case 1:
      return "1\xA7 Grau:";
    case 2:
      return "2\xA7 Grau:";
    case 3:
      return "Circunfer\x88ncia:";
    case 4:
      return "Sen\xA2ide:";
    case 5:
      return "Co-sen\xA2ide:";
    default:
      return "Tangent\xA2ide:";
  }
}

struct Reading {
  int16_t type;
  float pa, pb, pc, pr;
};

// calcula on `p` with its four outputs between guard floats that it must not touch.
Reading read_guarded(const char* p, const char* where) {
  const float kUnwritten = -1234.5f;
  const uint32_t kGuard = 0x7FC5A5A5u;
  float cells[9];
  for (int i = 0; i < 9; i += 2) std::memcpy(&cells[i], &kGuard, sizeof kGuard);
  for (int i = 1; i < 9; i += 2) cells[i] = kUnwritten;
  Reading out;
  out.type = calcula(&cells[1], &cells[3], &cells[5], &cells[7], p);
  for (int i = 0; i < 9; i += 2)
    if (bits_of(cells[i]) != kGuard) fail("calcula (%s) wrote beside its outputs", where);
  for (int i = 1; i < 9; i += 2)
    if (same_bits(cells[i], kUnwritten))
      fail("calcula (%s) left output %d unwritten", where, i / 2);
  out.pa = cells[1], out.pb = cells[3], out.pc = cells[5], out.pr = cells[7];
  return out;
}

void check_reading(const Reading& got, const std::string& text) {
  if (got.type < 1 || got.type > 6) fail("calcula gave type code %d", got.type);
  int16_t expected = kind_of(text);
  if (got.type != expected) fail("calcula gave type %d, the counts give %d", got.type, expected);
  if (got.type >= 4) {
    if (got.pa != 0 || got.pb != 0 || got.pc != 0 || got.pr != 0 || std::signbit(got.pa) ||
        std::signbit(got.pb) || std::signbit(got.pc) || std::signbit(got.pr))
      fail("calcula left non-zero outputs for a trigonometric text");
    return;
  }
  // Coefficients are 16-bit numbers or the difference of two; the radius is the root of one.
  if (!whole_in(got.pa, 65536) || !whole_in(got.pb, 65536) || !whole_in(got.pc, 65536))
    fail("calcula gave coefficients %g %g %g", got.pa, got.pb, got.pc);
  if (got.type == 3) {
    if (got.pc != 0) fail("calcula gave c = %g for a circle", got.pc);
    if (!std::isnan(got.pr) && !(got.pr >= 0 && got.pr < 182))
      fail("calcula gave radius %g", got.pr);
  } else if (got.pr != 0) {
    fail("calcula gave r = %g for type %d", got.pr, got.type);
  }
}

platform::ScriptedDisplay& display() {
  static platform::ScriptedDisplay screen;
  return screen;
}

// Counts the plot steps from here on and aborts as soon as they pass `bound`.
struct StepLimit {
  uint64_t steps = 0;
  uint64_t bound;
  const char* what;
  StepLimit(uint64_t limit, const char* plot) : bound(limit), what(plot) {
    display().on_wait = [this] {
      if (++steps > bound)
        fail("%s does not end: more than %llu steps", what, static_cast<unsigned long long>(bound));
    };
  }
  ~StepLimit() { display().on_wait = nullptr; }
};

void check_mostra(int16_t n, const Reading& expected, const std::string& text) {
  Panel p = panel(n);
  caixa(static_cast<int16_t>(p.x1), static_cast<int16_t>(p.y1), static_cast<int16_t>(p.x2),
        static_cast<int16_t>(p.y2));
  Store before = store_now();
  eq = n;
  teq = 6;
  a = b = c = r = 99.5f;
  mostra();
  if (eq != n || teq != 6) fail("mostra changed eq or teq (%d, %d)", eq, teq);
  expect_store(before, "mostra");
  if (!same_bits(a, expected.pa) || !same_bits(b, expected.pb) || !same_bits(c, expected.pc) ||
      !same_bits(r, expected.pr))
    fail("mostra left registers %g %g %g %g, calcula gives %g %g %g %g", a, b, c, r, expected.pa,
         expected.pb, expected.pc, expected.pr);
  if (!shows_text(p.text_x, p.text_y, text, 9)) fail("the panel does not show the text as stored");
  if (!shows_text(p.text_x, p.text_y - 20, std::string(kind_label(expected.type)), 8))
    fail("the panel does not show the label of type %d", expected.type);
  const size_t cells = static_cast<size_t>((platform::kWidth - p.text_x) / 8);
  std::string lines[5];
  for (int line = 1; line <= 4; ++line) {
    std::string& shown = lines[line];
    shown = read_cells(p.text_x, p.text_y + 20 * line, cells, 1);
    if (shows_inf_or_nan(shown)) fail("result line %d shows \"%s\"", line, shown.c_str());
    shown.erase(shown.find_last_not_of(' ') + 1);
  }
  // The centre line is shown whole (its 30 characters fit on the screen from the first two
  // panel columns): "Centro: C(" and two signed numbers with two decimals, then ")".
  if (expected.type == 3 && p.text_x + 8 * 30 <= platform::kWidth) {
    static const std::regex centre(R"(Centro: C\([+-]\d+\.\d\d,[+-]\d+\.\d\d\))");
    if (!std::regex_match(lines[1], centre))
      fail("the centre line shows \"%s\" for %g, %g", lines[1].c_str(), expected.pa, expected.pb);
  }
}

// The text's own curve, drawn by its plotter (or reader) alone.
void check_own_plot(const Reading& got, const char* exact) {
  Store before = store_now();
  const float kSentinel = 777.25f;
  a = b = c = r = kSentinel;
  float pa = got.pa, pb = got.pb, pc = got.pc, pr = got.pr;
  std::vector<uint8_t> screen_before(
      platform::framebuffer(), platform::framebuffer() + platform::kWidth * platform::kHeight);
  {
    StepLimit limit(step_bound(got.type, got.pa, got.pb, got.pr), "the plot of one text");
    switch (got.type) {
      case 1:
        grau1(&pa, &pb);
        break;
      case 2:
        grau2(&pa, &pb, &pc);
        break;
      case 3:
        circunferencia(&pa, &pb, &pr);
        break;
      case 4:
        sen(exact);
        break;
      case 5:
        cos(exact);
        break;
      default:
        tan(exact);
        break;
    }
  }
  expect_store(before, "a plot");
  if (!same_bits(pa, got.pa) || !same_bits(pb, got.pb) || !same_bits(pc, got.pc) ||
      !same_bits(pr, got.pr))
    fail("a plotter wrote to its inputs");
  if (!same_bits(c, kSentinel) || !same_bits(r, kSentinel)) fail("a plot changed c or r");
  if (got.type <= 3 && (!same_bits(a, kSentinel) || !same_bits(b, kSentinel)))
    fail("a plot of type %d changed a or b", got.type);
  if (got.type >= 4 && (!whole_in(a, 32768) || !whole_in(b, 32768)))
    fail("a trigonometric reader left a = %g, b = %g", a, b);

  // Curves that lie wholly off the screen leave it as it was: no far-off point may wrap back.
  bool off_screen = false;
  if (got.type == 1) off_screen = std::fabs(pb) - 16.1 * std::fabs(pa) > 13;
  // A parabola is tested first at its vertex: one well outside the band |y| < 12 draws nothing.
  // The vertex comes from a discriminant rounded to a float, hence the margin.
  if (got.type == 2 && pa != 0) {
    const double d = static_cast<double>(pb) * pb - 4.0 * pa * pc;
    const double vertex = -d / (4.0 * pa), slack = (std::fabs(d) * 0x1p-22) / std::fabs(4.0 * pa);
    off_screen = std::fabs(vertex) > 13 + slack;
  }
  if (got.type == 3 && std::isfinite(pr))
    off_screen = std::fabs(pa) - pr > 17 || std::fabs(pb) - pr > 13;
  // The plus and minus forms (|b| other than 1) draw y = m + l f(x) with m, l cut from a, b.
  if ((got.type == 4 || got.type == 5) && std::fabs(b) != 1)
    off_screen = std::fabs(std::trunc(a)) - std::fabs(std::trunc(b)) > 13;
  if (off_screen &&
      std::memcmp(screen_before.data(), platform::framebuffer(), screen_before.size()) != 0)
    fail("a curve that lies off the screen drew on it (type %d, %g %g %g %g)", got.type, got.pa,
         got.pb, got.pc, got.pr);
}

void check_visgraf(int16_t count) {
  Store before = store_now();
  const float kSentinel = 555.75f;
  a = b = c = r = kSentinel;
  teq = count;
  eq = 3;
  bool trig = false;
  for (int16_t k = 1; k <= count; ++k) {
    float pa, pb, pc, pr;
    char copy[kSlotBytes] = {};
    std::memcpy(copy, slot(k), TAMEQ);
    trig = trig || calcula(&pa, &pb, &pc, &pr, copy) >= 4;
  }
  {
    StepLimit limit(store_step_bound(count), "visgraf");
    visgraf(count);
  }
  expect_store(before, "visgraf");
  if (teq != count || eq != 3) fail("visgraf changed teq or eq");
  if (!same_bits(c, kSentinel) || !same_bits(r, kSentinel)) fail("visgraf changed c or r");
  if (!trig && (!same_bits(a, kSentinel) || !same_bits(b, kSentinel)))
    fail("visgraf changed a or b with no trigonometric equation stored");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  reset_program();
  platform::set_display(&display());

  const uint8_t control = data[0];
  const int mode = control & 3;
  const int16_t target = static_cast<int16_t>((control >> 2 & 7) % 6 + 1);
  // Plots take far longer than the rest: while fuzzing, a hash of the whole input (FNV-1a) picks
  // one input in 16 for the text's own plot and one in 64 for visgraf, so that mutants of a
  // plotting input plot no more often than any other; a replay plots every input both ways.
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  const bool plot_own = every_check || hash % 16 == 0;
  const bool plot_all = every_check || hash % 64 == 1;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The text under test, as the slot will hold it.
  std::string raw;
  if (mode == 0 || mode == 3) {
    raw = rest.substr(0, TAMEQ);
    rest.erase(0, raw.size());
    if (mode == 3) {  // twenty bytes, none of them the terminator
      raw.resize(TAMEQ, 'x');
      for (char& ch : raw)
        if (ch == '\0') ch = '\xFD';
    }
  } else {
    size_t bar = rest.find('|');
    raw = alphabet_text(rest.substr(0, bar), mode == 2);
    rest.erase(0, bar == std::string::npos ? rest.size() : bar);
  }
  if (!rest.empty() && rest[0] == '|') rest.erase(0, 1);
  std::vector<std::string> others;
  for (size_t from = 0; from < rest.size();) {
    size_t bar = std::min(rest.find('|', from), rest.size());
    others.push_back(alphabet_text(rest.substr(from, bar - from), mode >= 2));
    from = bar + 1;
  }
  for (int16_t k = 1, next = 0; k <= 6; ++k) {
    if (k == target) continue;
    std::string text = next < static_cast<int>(others.size()) ? others[next] : "";
    ++next;
    if (text.empty() && mode >= 2) text = alphabet_text("", true);
    put_slot(k, text);
  }
  put_slot(target, raw);
  const std::string text = slot_text(target);

  // calcula on a copy of exactly the text and its terminator, so that ASan sees any read past it.
  std::unique_ptr<char[]> exact(new char[text.size() + 1]);
  std::memcpy(exact.get(), text.data(), text.size());
  exact[text.size()] = '\0';
  Store before = store_now();
  Reading got = read_guarded(exact.get(), "exact copy");
  check_reading(got, text);
  // The same on the slot, with noise behind the terminator: only the text may count.
  Reading in_slot = read_guarded(slot(target), "slot");
  if (in_slot.type != got.type || !same_bits(in_slot.pa, got.pa) ||
      !same_bits(in_slot.pb, got.pb) || !same_bits(in_slot.pc, got.pc) ||
      !same_bits(in_slot.pr, got.pr))
    fail("calcula reads more than the text: the slot gives other results than its text");
  expect_store(before, "calcula");

  check_mostra(target, got, text);
  tally("texts");
  if (plot_own) check_own_plot(got, exact.get()), tally("plots");
  if (plot_all) check_visgraf(target), tally("screens");
  return 0;
}
