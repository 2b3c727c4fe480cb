// Analysis: the panel that mostra draws for each kind of equation.
#include <cstring>

#include "support/fixture.h"

namespace {

// The six rows of a panel, from the kind label down to the fourth result line.
enum Row { LABEL, TEXT, LINE1, LINE2, LINE3, LINE4 };
constexpr int kRows = 6;
constexpr int kColour[kRows] = {8, 9, 1, 1, 1, 1};

int panel_x(int k) {
  return 10 + 210 * ((k - 1) % 3);
}
int panel_y(int k) {
  return 60 + 190 * ((k - 1) / 3);
}

struct Panel {
  int16_t k;
  const char* text;             // UTF-8, stored as code page 850
  const char* rows[kRows - 1];  // expected LABEL, LINE1 .. LINE4 (UTF-8; "" for none)
};

class MostraTest : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    EXPECT_TRUE(run({}));  // the main screen with the empty board
  }

  // Stores `text` in slot k and draws its panel as the callers do: a fresh box, then mostra.
  void show(int16_t k, const std::string& text) {
    std::memset(slot(k), 0, TAMEQ + 1);
    std::memcpy(slot(k), text.data(), text.size());
    if (teq < k) teq = k;
    eq = k;
    caixa(static_cast<int16_t>(panel_x(k)), static_cast<int16_t>(panel_y(k)),
          static_cast<int16_t>(panel_x(k) + 200), static_cast<int16_t>(panel_y(k) + 180));
    mostra();
  }

  // Every row of panel k holds exactly its expected text in its colour, and nothing in the
  // other two text colours.
  void expect_panel(const Panel& p) {
    const int x = panel_x(p.k) + 10, y = panel_y(p.k) + 60;
    std::string want[kRows] = {cp850(p.rows[0]), cp850(p.text),    cp850(p.rows[1]),
                               cp850(p.rows[2]), cp850(p.rows[3]), cp850(p.rows[4])};
    for (int row = 0; row < kRows; ++row) {
      const int top = y + 20 * (row - 1);
      const size_t cells = std::max<size_t>(23, want[row].size());
      for (int colour : {1, 8, 9}) {
        // Other colours are checked inside the box only: its right edge is dark grey.
        const size_t n = colour == kColour[row] ? cells : 23;
        std::string expected(n, ' ');
        if (colour == kColour[row]) expected.replace(0, want[row].size(), want[row]);
        EXPECT_EQ(read_text(x, top, n, colour), expected)
            << p.text << " in panel " << p.k << ", row at y=" << top << ", colour " << colour;
      }
    }
  }
};

TEST_F(MostraTest, second_degree_shows_the_number_of_roots_in_words_and_the_roots) {
  const Panel cases[] = {
      {1, "x²-4=0", {"2º Grau:", "A equação possui duas", "raízes:", "x'=+2.00", "x''=-2.00"}},
      {1, "x²-4x+4=0", {"2º Grau:", "A equação possui uma", "raíz:", "x=+2.00", ""}},
      {1, "x²+1=0", {"2º Grau:", "A equação não possui", "raízes.", "", ""}},
      // x' always takes +√d: for a < 0 it is the smaller root.
      {1, "-x²+4=0", {"2º Grau:", "A equação possui duas", "raízes:", "x'=-2.00", "x''=+2.00"}},
      // 99 999 996 is stored in d as 100 000 000, whose root is exactly 10 000.
      {1,
       "x²+10000x+1=0",
       {"2º Grau:", "A equação possui duas", "raízes:", "x'=+0.00", "x''=-10000.00"}},
      {1, "x²=0", {"2º Grau:", "A equação possui uma", "raíz:", "x=+0.00", ""}},
      {1, "x²+x-1=0", {"2º Grau:", "A equação possui duas", "raízes:", "x'=+0.62", "x''=-1.62"}},
      {1, "2x²+3x-5=0", {"2º Grau:", "A equação possui duas", "raízes:", "x'=+1.00", "x''=-2.50"}},
  };
  for (const Panel& p : cases) {
    show(p.k, cp850(p.text));
    expect_panel(p);
  }
}

TEST_F(MostraTest, first_degree_shows_the_root_of_the_negated_constant_over_a) {
  const Panel cases[] = {
      {1, "2x+4=0", {"1º Grau:", "Raiz: -2.00", "", "", ""}},
      {1, "x=0", {"1º Grau:", "Raiz: -0.00", "", "", ""}},  // −0 / 1 keeps its sign
      {1, "-x=0", {"1º Grau:", "Raiz: +0.00", "", "", ""}},
      {1, "3x+1=0", {"1º Grau:", "Raiz: -0.33", "", "", ""}},
      {1, "x=-32768", {"1º Grau:", "Raiz: +32768.00", "", "", ""}},  // "=-" adds -32768
  };
  for (const Panel& p : cases) {
    show(p.k, cp850(p.text));
    expect_panel(p);
  }
}

TEST_F(MostraTest, circle_shows_centre_and_radius_and_trig_curves_only_their_name) {
  const Panel cases[] = {
      {6, "(x-2)²+(y+3)²=16", {"Circunferência:", "Centro: C(+2.00,-3.00)", "Raio: 4.00", "", ""}},
      {1, "x²+y²=9", {"Circunferência:", "Centro: C(+0.00,+0.00)", "Raio: 3.00", "", ""}},
      {2, "x²+y²=2", {"Circunferência:", "Centro: C(+0.00,+0.00)", "Raio: 1.41", "", ""}},
      // 26 characters: the line runs on past the box's right edge, unclipped.
      {1,
       "(x-100)²+(y-100)²=1",
       {"Circunferência:", "Centro: C(+100.00,+100.00)", "Raio: 1.00", "", ""}},
      {3, "2+3s", {"Senóide:", "", "", "", ""}},
      {4, "x²+c", {"Co-senóide:", "", "", "", ""}},
      {5, "2-3t", {"Tangentóide:", "", "", "", ""}},
  };
  for (const Panel& p : cases) {
    show(p.k, cp850(p.text));
    expect_panel(p);
  }
  // The long centre line crosses the box's dark right edge at x = 210.
  EXPECT_GT(count_colour(211, 140, 227, 147, 1), 0);
}

// A zero a has no root formula and a negative r² no real radius: a short line says so in
// place of the value, so no "inf" or "nan" ever reaches the panel.
TEST_F(MostraTest, zero_a_and_a_negative_r_squared_show_a_sentence_in_place_of_the_value) {
  const Panel cases[] = {
      {1, "0x+1=0", {"1º Grau:", "Raiz: indefinida (a=0)", "", "", ""}},
      {1, "0x=0", {"1º Grau:", "Raiz: indefinida (a=0)", "", "", ""}},
      {2, "y=2x+1", {"1º Grau:", "Raiz: indefinida (a=0)", "", "", ""}},
      {3, "0x²+x+1=0", {"2º Grau:", "A equação possui duas", "raízes:", "indefinidas (a=0)", ""}},
      {4, "0x²+5=0", {"2º Grau:", "A equação possui uma", "raíz:", "indefinida (a=0)", ""}},
      {5,
       "x²+y²=-4",
       {"Circunferência:", "Centro: C(+0.00,+0.00)", "Raio: indefinido (r²<0)", "", ""}},
      {6,
       "(x-1)²+(y-1)²=-9",
       {"Circunferência:", "Centro: C(+1.00,+1.00)", "Raio: indefinido (r²<0)", "", ""}},
  };
  for (const Panel& p : cases) {
    show(p.k, cp850(p.text));
    expect_panel(p);
  }
}

TEST_F(MostraTest, tela_draws_every_stored_panel_in_its_own_place) {
  const Panel cases[] = {
      {1, "2x+4=0", {"1º Grau:", "Raiz: -2.00", "", "", ""}},
      {2, "x²-4=0", {"2º Grau:", "A equação possui duas", "raízes:", "x'=+2.00", "x''=-2.00"}},
      {3, "x²+1=0", {"2º Grau:", "A equação não possui", "raízes.", "", ""}},
      {4, "c", {"Co-senóide:", "", "", "", ""}},
      {5, "x²-4x+4=0", {"2º Grau:", "A equação possui uma", "raíz:", "x=+2.00", ""}},
      {6, "(x-2)²+(y+3)²=16", {"Circunferência:", "Centro: C(+2.00,-3.00)", "Raio: 4.00", "", ""}},
  };
  for (const Panel& p : cases) std::strcpy(slot(p.k), cp850(p.text).c_str());
  teq = 6;
  eq = 2;
  tela();
  for (const Panel& p : cases) expect_panel(p);
  EXPECT_EQ(eq, 2);
  // The last panel drawn leaves the registers as calcula read slot 6.
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(b, -3.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(r, 4.0f);
}

TEST_F(MostraTest, a_full_slot_shows_only_its_own_twenty_characters) {
  // 20 characters without "=": the neighbour slot must not lend its right-hand side.
  const std::string text = cp850("x²-2x+00000000000001");
  ASSERT_EQ(text.size(), 20u);
  std::strcpy(eq2, "=9");
  show(1, text);
  EXPECT_EQ(read_text(20, 120, 22, 9), text + "  ");
  EXPECT_EQ(read_text(20, 140, 20, 1), cp850("A equação possui uma"));
  EXPECT_EQ(read_text(20, 180, 8, 1), cp850("x=+1.00 "));
}

TEST_F(MostraTest, draws_nothing_for_a_panel_number_outside_one_to_six) {
  std::strcpy(eq1, cp850("x²-4=0").c_str());
  teq = 1;
  const auto before = snapshot();
  for (int16_t n : {0, 7, -1}) {
    eq = n;
    mostra();
    EXPECT_EQ(compare_screens(before, snapshot(), "mostra-outside-" + std::to_string(n)), "")
        << "eq = " << n;
    EXPECT_EQ(eq, n);
  }
}

}  // namespace
