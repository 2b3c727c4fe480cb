// Recognition: the classifier calcula, its counters and the coefficients it reads.
#include <cmath>
#include <cstring>

#include "support/fixture.h"

namespace {

struct Case {
  const char* text;  // UTF-8; ² becomes the squared sign
  int16_t code;
  float pa, pb, pc, pr;
};

// Runs calcula on `text` with all four outputs holding other values first.
int16_t classify(const std::string& text, float out[4]) {
  out[0] = 11.5f, out[1] = -7.25f, out[2] = 3.0f, out[3] = 99.0f;
  return calcula(&out[0], &out[1], &out[2], &out[3], text.c_str());
}

// Compares bit for bit where it matters: NaN equals NaN, and -0 is not +0.
void expect_values(const Case& k, const float out[4]) {
  const float want[4] = {k.pa, k.pb, k.pc, k.pr};
  const char* names[4] = {"pa", "pb", "pc", "pr"};
  for (int i = 0; i < 4; ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(out[i])) << k.text << ": " << names[i] << " = " << out[i];
    } else {
      EXPECT_EQ(out[i], want[i]) << k.text << ": " << names[i];
      EXPECT_EQ(std::signbit(out[i]), std::signbit(want[i])) << k.text << ": sign of " << names[i];
    }
  }
}

void check(const Case& k) {
  float out[4];
  EXPECT_EQ(classify(cp850(k.text), out), k.code) << k.text;
  expect_values(k, out);
}

const float NaN = std::nanf("");

TEST(calcula, reads_every_kind_in_its_written_form_and_clears_the_registers_first) {
  const Case cases[] = {
      {"2x+4=0", 1, 2, 4, 0, 0},
      {"x=5", 1, 1, -5, 0, 0},
      {"-x+3=-1", 1, -1, 4, 0, 0},
      {"3x-6=+3", 1, 3, -9, 0, 0},
      {"-5x=10", 1, -5, -10, 0, 0},
      {"+x-1=0", 1, 1, -1, 0, 0},
      {"x²-4=0", 2, 1, 0, -4, 0},
      {"2x²+3x-5=0", 2, 2, 3, -5, 0},
      {"x²-2x+1=0", 2, 1, -2, 1, 0},
      {"-x²+x=0", 2, -1, 1, 0, 0},
      {"x²+2x=3", 2, 1, 2, -3, 0},
      {"x²-x=-6", 2, 1, -1, 6, 0},
      {"3x²=27", 2, 3, 0, -27, 0},
      {"x²+x+x=0", 2, 1, 0, 0, 0},
      {"x²+1+2x=0", 2, 1, 1, 0, 0},
      {"2x+x²=0", 2, 2, 0, 0, 0},
      {"(x-2)²+(y+1)²=9", 3, 2, -1, 0, 3},
      {"(x+1)²+y²=4", 3, -1, 0, 0, 2},
      {"x²+(y-3)²=16", 3, 0, 3, 0, 4},
      {"x²+y²=25", 3, 0, 0, 0, 5},
      {"x²+y²=2", 3, 0, 0, 0, 1.4142135f},
      {"4x²+4y²=16", 3, 0, 0, 0, 4},
      {"y²+x²=16", 3, 0, 0, 0, 4},
      {"x²+y²=0", 3, 0, 0, 0, 0},
      {"x²+y²=-4", 3, 0, 0, 0, NaN},
      {"2+3s", 4, 0, 0, 0, 0},
      {"sc", 4, 0, 0, 0, 0},
      {"x²+c", 5, 0, 0, 0, 0},
      {"t", 6, 0, 0, 0, 0},
      {"2-3t", 6, 0, 0, 0, 0},
  };
  for (const Case& k : cases) check(k);
}

TEST(calcula, reads_the_forms_that_are_not_written_the_usual_way_by_the_same_steps) {
  const Case cases[] = {
      // The x term is read right after the sign behind the squared sign.
      {"x²+3+x=0", 2, 1, 3, 0, 0},
      {"x²-x-2=0", 2, 1, -1, -2, 0},
      {"-3x²-12x+7=-2", 2, -3, -12, 9, 0},
      // Coefficients before x² or y² of a circle are not read; letters decide before ².
      {"9x²+y²=1", 3, 0, 0, 0, 1},
      {"2x²+x²=4", 3, 0, 0, 0, 2},
      {"x²+s", 4, 0, 0, 0, 0},
      {"(x-5)²+(y-5)²=-1", 3, 5, 5, 0, NaN},
  };
  for (const Case& k : cases) check(k);
}

TEST(calcula, numbers_and_negations_wrap_in_sixteen_bits) {
  const Case cases[] = {
      {"32767x=0", 1, 32767, 0, 0, 0},
      {"32768x=0", 1, -32768, 0, 0, 0},
      {"-32768x=0", 1, -32768, 0, 0, 0},  // -(-32768) stays -32768
      {"65536x+1=0", 1, 0, 1, 0, 0},
      {"x=40000", 1, 1, 25536, 0, 0},  // 40000 reads as -25536
      {"x-32768=0", 1, 1, -32768, 0, 0},
      {"x-32767=32767", 1, 1, -65534, 0, 0},  // B − K in float, not wrapped
      {"x+32767=-32768", 1, 1, -1, 0, 0},     // "=-" adds the number, which reads -32768
      {"x²-32768x=0", 2, 1, -32768, 0, 0},
      {"(x+32768)²+y²=1", 3, -32768, 0, 0, 1},
      {"x²+y²=32768", 3, 0, 0, 0, NaN},
  };
  for (const Case& k : cases) check(k);
}

// A scan that misses leaves its position where it began; a missing "=" means no right-hand
// side, read as 0. The type code is always that of the classification.
TEST(calcula, texts_whose_scans_miss_keep_their_type_code_and_read_the_rest_as_absent) {
  const Case cases[] = {
      {"5", 1, 5, 0, 0, 0},
      {"x", 1, 1, 0, 0, 0},
      {"2x+3", 1, 2, 3, 0, 0},
      {"y=2x+1", 1, 0, 1, 0, 0},  // "=" before the x: no right-hand side behind it
      {"+", 1, 0, 0, 0, 0},
      {"-", 1, 0, 0, 0, 0},
      {"x²+1", 2, 1, 0, 1, 0},
      {"x²-3x", 2, 1, -3, 0, 0},
      {"²", 2, 0, 0, 0, 0},
      {"(x)²+(y)²=4", 3, 0, 0, 0, 2},
      {"(x-1)²+(y)²=4", 3, 1, 0, 0, 2},
      {"(x)²+(y-1)²=9", 3, 0, 1, 0, 3},
      {"(x)²(y)²=4", 3, 0, 0, 0, 2},
      {"x²²²=1", 3, 0, 0, 0, 1},
      {"x²+y²", 3, 0, 0, 0, 0},
      {"(x-1)²+(y-2)²", 3, 1, 2, 0, 0},
      {"²²", 3, 0, 0, 0, 0},
      {"(²²-", 3, 0, 0, 0, 0},  // the sign is the last byte: nothing behind it is read
  };
  for (const Case& k : cases) check(k);
}

// A slot of exactly 20 characters is read up to its own end, never into the next slot.
TEST(calcula, a_full_slot_is_read_only_up_to_its_end) {
  const Case cases[] = {
      {"x+00000000000000001-", 1, 1, 1, 0, 0},
      {"(x²²yyyyyyyyyyyyyyy-", 3, 0, 0, 0, 0},
      {"x²+1+00000000000000-", 2, 1, 0, 1, 0},
  };
  for (const Case& k : cases) {
    std::memset(eq1, 0, sizeof eq1);
    std::string text = cp850(k.text);
    ASSERT_EQ(text.size(), 20u) << k.text;
    std::memcpy(eq1, text.data(), 20);
    std::strcpy(eq2, "=9");  // would change every result above if it were read
    float out[4] = {1, 1, 1, 1};
    EXPECT_EQ(calcula(&out[0], &out[1], &out[2], &out[3], eq1), k.code) << k.text;
    expect_values(k, out);
  }
  std::memset(eq1, 0, sizeof eq1);
  std::memset(eq2, 0, sizeof eq2);
}

TEST(calcula, the_same_text_gives_the_same_results_every_time) {
  const std::string text = cp850("(x-2)²+(y+1)²=9");
  float first[4], again[4];
  EXPECT_EQ(classify(text, first), 3);
  EXPECT_EQ(classify(text, again), 3);
  EXPECT_EQ(std::memcmp(first, again, sizeof first), 0);
}

TEST(counters, count_their_byte_from_the_given_position_to_the_end) {
  const std::string text = cp850("x²+xs-c²t+ccx");
  const char* p = text.c_str();
  EXPECT_EQ(quad(p), 2);
  EXPECT_EQ(numx(p), 3);
  EXPECT_EQ(numx(p + 2), 2);
  EXPECT_EQ(numx(p + text.size()), 0);
  EXPECT_EQ(pcos(p), 3);
  EXPECT_EQ(psen(p), 1);
  EXPECT_EQ(ptan(p), 1);
  EXPECT_EQ(ptan(p + 9), 0);
  EXPECT_EQ(quad(""), 0);
}

}  // namespace
