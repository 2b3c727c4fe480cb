// The trigonometric readers sen, cos and tan: the numbers they read into a and b and the curve
// they have plotted.
#include <cstring>
#include <memory>
#include <string>

#include "GRAFICOS.h"
#include "support/fixture.h"
#include "support/plot_steps.h"

namespace {

using Readers = CurvanaTest;

enum Form { plus, minus, product };

struct Reader {
  char letter;
  void (*read)(const char*);
  void (*forms[2])(float*, float*);  // plus, minus
  void (*product)(float*);
};
const Reader kReaders[] = {
    {'c', cos, {cmais, cmenos}, cvezes},
    {'s', sen, {smais, smenos}, svezes},
    {'t', tan, {tmais, tmenos}, tvezes},
};

// The text in a heap block of exactly its size, so that the sanitized build catches any read
// before its first byte or beyond its terminator.
std::unique_ptr<char[]> exact_copy(const std::string& text) {
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

struct Case {
  const char* text;  // written with "c"; the same text with "s" and "t" reads the same
  float a, b;
  Form form;
};

void check_reading(platform::ScriptedDisplay& screen, const Case& k) {
  for (const Reader& reader : kReaders) {
    std::string text = k.text;
    for (char& ch : text)
      if (ch == 'c') ch = reader.letter;
    SCOPED_TRACE(text);
    auto copy = exact_copy(text);
    a = 77, b = 99;
    uint64_t steps = plot_whole(screen, [&] { reader.read(copy.get()); });
    std::vector<uint8_t> drawn = snapshot();
    EXPECT_EQ(a, k.a);
    EXPECT_EQ(b, k.b);
    EXPECT_EQ(steps, 15998u);  // exactly one plotter ran

    // The curve is the one that the plotter of the expected form draws from these numbers.
    float n = k.a, o = k.b;
    plot_whole(screen, [&] {
      if (k.form == product)
        reader.product(&n);
      else
        reader.forms[k.form](&n, &o);
    });
    EXPECT_EQ(compare_screens(snapshot(), drawn, "reader_" + text), "");
  }
}

}  // namespace

TEST_F(Readers, read_the_written_forms) {
  const Case cases[] = {
      {"c", 1, 1, product},   {"+c", 1, 1, product},    {"-c", -1, 1, product},
      {"2c", 2, -1, product}, {"23c", 23, -1, product}, {"-23c", -23, -1, product},
      {"2+c", 2, 1, plus},    {"2-c", 2, -1, minus},    {"2+3c", 2, 3, plus},
      {"2-3c", 2, -3, minus}, {"+2+3c", 2, 3, plus},    {"-2-3c", -2, -3, minus},
      {"+2+c", 2, 1, plus},   {"-2-c", -2, -1, minus},  {"12+3c", 12, 3, plus},
      {"5c", 5, -1, product}, {"3c", 3, -1, product},
  };
  for (const Case& k : cases) check_reading(screen, k);
}

TEST_F(Readers, read_other_shapes_by_the_same_steps) {
  const Case cases[] = {
      // The leading sign stands two places before the letter.
      {"+2c", 2, 2, plus},
      {"-2c", -2, -2, minus},
      // A two-digit factor after the operator: two places before the letter stands a digit.
      {"2+34c", 2, -1, product},
      {"-2+34c", -2, -1, product},
      // Letter first: nothing after the operator is read.
      {"c+3", 1, 1, plus},
      {"c-3", 1, 1, minus},
      // Numbers wrap in 16 bits; a text of the full 20 characters is read up to its end.
      {"40000+3c", -25536, 3, plus},
      {"12345678901234567+3c", 19335, 3, plus},
      {"-32768-9c", -32768, -9, minus},
  };
  for (const Case& k : cases) check_reading(screen, k);
}

TEST_F(Readers, plot_the_curve_of_the_text) {
  // y = 2 − 3·cos x starts at (320, 260); y = 5·sin x at the origin; y = 2 + tan x at row 200.
  struct Drawn {
    const char* text;
    Pixel first;
  } cases[] = {{"2-3c", {320, 260, 10}}, {"5s", {320, 240, 12}}, {"2+t", {320, 200, 9}}};
  for (const Drawn& d : cases) {
    auto copy = exact_copy(d.text);
    const char* text = copy.get();
    PlotRun run = record_plot(screen,
                              [&] {
                                if (std::strchr(d.text, 's'))
                                  sen(text);
                                else if (std::strchr(d.text, 'c'))
                                  cos(text);
                                else
                                  tan(text);
                              },
                              {1});
    EXPECT_EQ(run.drawn[1], Pixels{d.first}) << d.text;
  }
}
