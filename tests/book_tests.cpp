// The equation book's commands on the real menu loop: "Novo", "Editar", "Apagar", "Anterior",
// "Próximo" and "Limpar", read back from the store and the board.
#include <cstring>

#include "support/book_helpers.h"

namespace {

using book::panel_empty;
using book::panel_x;
using book::panel_y;
using book::red_caption;
using book::Script;
using book::slot_text;

// Texts built on first use: namespace-scope objects of another file may not be ready before.
const std::string& instruction() {
  static const std::string text =
      cp850("Digite a equação e tecle <ENTER> para confirmar ou <ESC> para cancelar.");
  return text;
}
const std::string& apagar_question() {
  static const std::string text = cp850("Deseja apagar a equação atual? <S>im <N>ão");
  return text;
}

// Pixels the program never draws itself, so a test can tell whether an area was drawn again:
// a magenta mark on the status line (which `status` erases) and one near the bottom right
// corner of each panel (which only a fresh `caixa` of that panel removes).
void mark_status_line() {
  for (int16_t x = 604; x <= 611; ++x) putpixel(x, 455, 13);
}
bool status_line_marked() {
  return count_colour(604, 455, 611, 455, 13) == 8;
}
void mark_panels() {
  for (int k = 1; k <= 6; ++k)
    putpixel(static_cast<int16_t>(panel_x(k) + 190), static_cast<int16_t>(panel_y(k) + 170), 13);
}
bool panel_marked(int k) {
  return platform::pixel_at(panel_x(k) + 190, panel_y(k) + 170) == 13;
}

// The equation text of panel k as the analysis draws it, in light blue at the field's place.
std::string panel_equation(int k, size_t cells) {
  return read_text(book::field_x(k), book::field_y(k), cells, 9);
}
// Line n of panel k: -1 is the kind label (dark grey), 1 to 4 the result lines (blue).
std::string panel_line(int k, int n, size_t cells) {
  return read_text(book::field_x(k), book::field_y(k) + 20 * n, cells, n < 0 ? 8 : 1);
}

// What a command does to a mark put on the status line before it runs.
enum class StatusLine { left_alone, rewritten };

// A run in which the program must leave the screen exactly as it was when key `at` was about
// to be read, as seen when key `after` is about to be read. With a status line mark the command
// must either keep it (it does not touch the status line) or erase it (it writes the status
// line again, with the same message).
class Book : public book::BookTest {
 protected:
  void expect_unchanged_between(uint64_t at, uint64_t after, StatusLine mark) {
    at_key(at, [this, mark] {
      if (mark == StatusLine::left_alone) mark_status_line();
      before_ = snapshot();
      if (mark == StatusLine::rewritten) mark_status_line();
    });
    at_key(after, [this] { diff_ = compare_screens(before_, snapshot(), "unchanged"); });
  }
  std::vector<uint8_t> before_;
  std::string diff_ = "never compared";
};

Script four_equations() {
  Script s;
  s.novo("x=1").novo("x<-4=0").novo("2x+4=0").novo("(x-2)<+(y+3)<=16");
  return s;
}

// ---- Novo ----

using Novo = Book;

TEST_F(Novo, typical_run_stores_the_equation_in_slot_one_as_the_current_one) {
  Script s;
  s.novo();
  at_key(s.here(), [] {
    EXPECT_EQ(book::status_line(), instruction());
    EXPECT_EQ(red_caption(), 1);
  });
  ASSERT_TRUE(run(s.type("x<-4=0").enter()));
  char expected[TAMEQ + 1] = "x\xFD-4=0";
  EXPECT_EQ(std::memcmp(eq1, expected, TAMEQ + 1), 0);
  EXPECT_EQ(teq, 1);
  EXPECT_EQ(eq, 1);
  EXPECT_EQ(red_caption(), 1);
  EXPECT_TRUE(book::other_captions_blue());
  EXPECT_EQ(book::status_line(), book::idle_message());
  // Prompt and field are gone: the panel was cleared before the analysis.
  EXPECT_EQ(count_colour(20, 100, 200, 107, 0), 0);
  EXPECT_EQ(count_colour(20, 120, 200, 140, 15), 0);
  EXPECT_EQ(read_text(31, 37, 4, 4), "Novo");
}

TEST_F(Novo, typical_run_shows_the_two_roots_in_panel_one) {
  Script s;
  ASSERT_TRUE(run(s.novo("x<-4=0")));
  EXPECT_EQ(panel_line(1, -1, 8), cp850("2º Grau:"));
  EXPECT_EQ(panel_equation(1, 6), cp850("x²-4=0"));
  EXPECT_EQ(panel_line(1, 1, 21), cp850("A equação possui duas"));
  EXPECT_EQ(panel_line(1, 2, 7), cp850("raízes:"));
  EXPECT_EQ(panel_line(1, 3, 8), "x'=+2.00");
  EXPECT_EQ(panel_line(1, 4, 9), "x''=-2.00");
}

TEST_F(Novo, opens_after_the_stored_ones_whatever_equation_is_current) {
  Script s = four_equations();
  s.anterior().anterior().novo();
  at_key(s.here(), [] {
    EXPECT_EQ(teq, 5);
    EXPECT_EQ(eq, 5);
    EXPECT_EQ(red_caption(), 5);
    EXPECT_TRUE(book::other_captions_blue());
    EXPECT_EQ(read_text(230, 290, 17, 0), cp850("Digite a equação:"));
    EXPECT_EQ(platform::pixel_at(230, 310), 8);   // the field's dark top left corner
    EXPECT_EQ(platform::pixel_at(410, 330), 15);  // and its white bottom right one
    EXPECT_EQ(book::field_text_of_panel(5), "");
  });
  at_key(s.here() - 1, [] { EXPECT_EQ(eq, 2); });
  ASSERT_TRUE(run(s.type("y=2").enter()));
  EXPECT_EQ(teq, 5);
  EXPECT_EQ(eq, 5);
  EXPECT_EQ(red_caption(), 5);
  EXPECT_EQ(slot_text(5), "y=2");
  EXPECT_EQ(slot_text(1), "x=1");
  EXPECT_EQ(slot_text(2), cp850("x²-4=0"));
  EXPECT_EQ(slot_text(3), "2x+4=0");
  EXPECT_EQ(slot_text(4), cp850("(x-2)²+(y+3)²=16"));
}

TEST_F(Novo, with_six_stored_only_restores_the_idle_message) {
  Script s = four_equations();
  s.novo("y=5").novo("y=6");
  uint64_t at = s.here();
  s.novo();  // "Novo" is highlighted already: this is its Enter alone
  expect_unchanged_between(at, s.here(), StatusLine::rewritten);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(diff_, "");
  EXPECT_EQ(teq, 6);
  EXPECT_EQ(eq, 6);
  EXPECT_EQ(slot_text(6), "y=6");
}

TEST_F(Novo, cancelled_leaves_the_red_caption_on_an_empty_panel) {
  Script s;
  s.novo("x=1").novo().type("x=3").esc();
  ASSERT_TRUE(run(s));
  EXPECT_EQ(teq, 1);
  EXPECT_EQ(eq, 2);
  EXPECT_TRUE(panel_empty(2));
  EXPECT_EQ(red_caption(), 2);
  EXPECT_TRUE(book::other_captions_blue());
  EXPECT_EQ(book::status_line(), book::idle_message());
  // The dropped slot keeps what was typed; it lies above teq and no longer counts.
  EXPECT_EQ(slot_text(2), "x=3");
  EXPECT_EQ(slot_text(1), "x=1");
}

TEST_F(Novo, cancelled_then_editar_and_apagar_do_nothing_until_a_stored_one_is_selected) {
  Script s;
  s.novo("x=1").novo().type("x=3").esc();
  at_key(s.here(), [] {
    mark_status_line();
    mark_panels();
  });
  s.editar().apagar();
  at_key(s.here(), [] {
    EXPECT_TRUE(status_line_marked());  // neither command wrote the status line
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(panel_marked(k)) << k;
    EXPECT_EQ(red_caption(), 2);
    EXPECT_EQ(teq, 1);
    EXPECT_EQ(eq, 2);
  });
  // "Anterior" selects equation 1 and "Editar" opens it with its text.
  s.anterior().editar();
  at_key(s.here(), [] { EXPECT_EQ(book::field_text_of_panel(1), "x=1"); });
  ASSERT_TRUE(run(s));
  EXPECT_EQ(eq, 1);
}

// ---- Editar ----

using Editar = Book;

TEST_F(Editar, with_nothing_stored_changes_nothing_not_even_the_status_line) {
  Script s;
  s.command(2);
  expect_unchanged_between(s.here() - 1, s.here(), StatusLine::left_alone);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(diff_, "");
  EXPECT_EQ(teq, 0);
  EXPECT_EQ(eq, 1);
}

TEST_F(Editar, confirmed_changes_only_the_current_slot) {
  Script s;
  s.novo("x=1").novo("x=2").novo("x=3").anterior().editar();
  at_key(s.here(), [] {
    EXPECT_EQ(red_caption(), 2);
    EXPECT_TRUE(book::other_captions_blue());
    EXPECT_EQ(book::status_line(), instruction());
    EXPECT_EQ(read_text(230, 100, 17, 0), cp850("Digite a equação:"));
    EXPECT_EQ(book::field_text_of_panel(2), "x=2");
  });
  ASSERT_TRUE(run(s.backspace().type("<").enter()));
  EXPECT_EQ(slot_text(1), "x=1");
  EXPECT_EQ(slot_text(2), cp850("x=²"));
  EXPECT_EQ(slot_text(3), "x=3");
  EXPECT_EQ(teq, 3);
  EXPECT_EQ(eq, 2);
  EXPECT_EQ(red_caption(), 2);
  EXPECT_EQ(book::status_line(), book::idle_message());
}

TEST_F(Editar, confirmed_shows_the_new_text_and_analysis) {
  Script s;
  ASSERT_TRUE(run(s.novo("x<+1=0").editar().backspace(6).type("2x+4=0").enter()));
  EXPECT_EQ(panel_line(1, -1, 8), cp850("1º Grau:"));
  EXPECT_EQ(panel_equation(1, 7), "2x+4=0 ");
  EXPECT_EQ(panel_line(1, 1, 11), "Raiz: -2.00");
  EXPECT_EQ(panel_line(1, 2, 8), "        ");
}

TEST_F(Editar, cancelled_shows_exactly_the_old_equation_and_analysis_again) {
  Script s;
  s.novo("x=1").novo("x<-4=0").command(2);
  uint64_t at = s.here() - 1;  // the Enter of "Editar"
  s.backspace(3).type("1234").esc();
  expect_unchanged_between(at, s.here(), StatusLine::rewritten);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(diff_, "");
  EXPECT_EQ(slot_text(2), cp850("x²-4=0"));
  EXPECT_EQ(teq, 2);
  EXPECT_EQ(eq, 2);
}

// ---- Apagar ----

using Apagar = Book;

TEST_F(Apagar, erasing_2_of_4_moves_the_later_equations_down) {
  Script s = four_equations();
  s.anterior().anterior().apagar();
  at_key(s.here(), [] {
    EXPECT_EQ(book::status_line(), apagar_question());
    EXPECT_EQ(teq, 4);
  });
  ASSERT_TRUE(run(s.type("S")));
  EXPECT_EQ(teq, 3);
  EXPECT_EQ(eq, 2);
  EXPECT_EQ(slot_text(1), "x=1");
  EXPECT_EQ(slot_text(2), "2x+4=0");
  EXPECT_EQ(slot_text(3), cp850("(x-2)²+(y+3)²=16"));
  EXPECT_EQ(slot_text(4), cp850("(x-2)²+(y+3)²=16"));  // above teq now: left as it was
  EXPECT_TRUE(panel_empty(4));
  EXPECT_EQ(red_caption(), 2);
  EXPECT_TRUE(book::other_captions_blue());
  EXPECT_EQ(book::status_line(), book::idle_message());
}

TEST_F(Apagar, erasing_redraws_only_the_panels_from_the_erased_one_to_the_last) {
  Script s = four_equations();
  s.anterior().anterior().apagar();
  at_key(s.here(), [] { mark_panels(); });
  ASSERT_TRUE(run(s.type("s")));
  EXPECT_TRUE(panel_marked(1));
  EXPECT_FALSE(panel_marked(2));
  EXPECT_FALSE(panel_marked(3));
  EXPECT_FALSE(panel_marked(4));
  EXPECT_TRUE(panel_marked(5));
  EXPECT_TRUE(panel_marked(6));
}

TEST_F(Apagar, erasing_2_of_4_shows_the_moved_equations_with_their_analyses) {
  Script s = four_equations();
  ASSERT_TRUE(run(s.anterior().anterior().apagar().type("S")));
  EXPECT_EQ(panel_equation(1, 3), "x=1");
  EXPECT_EQ(panel_line(2, -1, 8), cp850("1º Grau:"));
  EXPECT_EQ(panel_equation(2, 7), "2x+4=0 ");
  EXPECT_EQ(panel_line(2, 1, 11), "Raiz: -2.00");
  EXPECT_EQ(panel_line(3, -1, 15), cp850("Circunferência:"));
  EXPECT_EQ(panel_equation(3, 16), cp850("(x-2)²+(y+3)²=16"));
  EXPECT_EQ(panel_line(3, 1, 22), "Centro: C(+2.00,-3.00)");
  EXPECT_EQ(panel_line(3, 2, 10), "Raio: 4.00");
}

TEST_F(Apagar, erasing_the_only_equation_empties_the_book) {
  Script s;
  ASSERT_TRUE(run(s.novo("x=1").apagar().type("S")));
  EXPECT_EQ(teq, 0);
  EXPECT_EQ(eq, 1);
  EXPECT_TRUE(panel_empty(1));
  EXPECT_EQ(red_caption(), 1);
  EXPECT_EQ(book::status_line(), book::idle_message());
}

TEST_F(Apagar, erasing_the_last_of_three_leaves_editar_and_apagar_with_nothing_to_do) {
  Script s;
  s.novo("x=1").novo("x=2").novo("x=3").apagar().type("S");
  uint64_t erased = s.here();
  s.editar().apagar();
  at_key(erased, [] {
    EXPECT_EQ(teq, 2);
    EXPECT_EQ(eq, 3);
    EXPECT_TRUE(panel_empty(3));
    EXPECT_EQ(red_caption(), 3);
    mark_status_line();
    mark_panels();
  });
  ASSERT_TRUE(run(s));
  EXPECT_TRUE(status_line_marked());  // neither asked nor restored anything
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(panel_marked(k)) << k;
  EXPECT_EQ(teq, 2);
  EXPECT_EQ(eq, 3);
  EXPECT_EQ(slot_text(1), "x=1");
  EXPECT_EQ(slot_text(2), "x=2");
}

TEST_F(Apagar, with_nothing_stored_asks_nothing) {
  Script s;
  s.command(3);
  expect_unchanged_between(s.here() - 1, s.here(), StatusLine::left_alone);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(diff_, "");
  EXPECT_EQ(teq, 0);
}

// The question takes key codes as delivered: S or s (and so Delete, 0 then 83) answers yes,
// N or n no, and every other code is ignored while the question stays up.
TEST_F(Apagar, the_question_waits_for_an_answer_and_a_no_changes_nothing) {
  struct Case {
    const char* what;
    Keys answer;
    bool erased;
  } cases[] = {
      {"S", keys::text("S"), true},
      {"s", keys::text("s"), true},
      {"Delete", keys::DEL, true},
      {"N", keys::text("N"), false},
      {"n", keys::text("n"), false},
      {"ignored keys, then n",
       keys::ESC + keys::ENTER + keys::text("xy1 ") + keys::UP + keys::F(2) + keys::text("n"),
       false},
      {"ignored keys, then S", keys::ESC + keys::ENTER + keys::BACKSPACE + keys::text("S"), true},
  };
  // The screen just before the Enter of "Apagar": a no must come back to exactly this.
  Script before;
  before.novo("x=1").novo("x=2").anterior().command(3);
  ASSERT_TRUE(run_fresh(Keys(before.keys().begin(), before.keys().end() - 1)));
  const std::vector<uint8_t> asked = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every key but the last leaves the question waiting.
    ASSERT_TRUE(run_fresh(before.keys() + Keys(c.answer.begin(), c.answer.end() - 1)));
    EXPECT_EQ(book::status_line(), apagar_question());
    EXPECT_EQ(teq, 2);

    ASSERT_TRUE(run_fresh(before.keys() + c.answer));
    EXPECT_EQ(teq, c.erased ? 1 : 2);
    EXPECT_EQ(eq, 1);
    EXPECT_EQ(slot_text(1), c.erased ? "x=2" : "x=1");
    EXPECT_EQ(book::status_line(), book::idle_message());
    if (!c.erased) {
      EXPECT_EQ(compare_screens(asked, snapshot(), "apagar_no"), "");
    }
  }
}

TEST_F(Apagar, a_following_novo_starts_empty_in_the_slot_the_erasure_freed) {
  Script s;
  s.novo("x=1").novo("x=2").novo("x+33=4").anterior().apagar().type("S").novo();
  at_key(s.here(), [] {
    EXPECT_EQ(eq, 3);
    EXPECT_EQ(red_caption(), 3);
    EXPECT_EQ(book::field_text_of_panel(3), "");
    EXPECT_EQ(slot_text(3), "x+33=4");  // the moved-away text, not shown
  });
  ASSERT_TRUE(run(s.type("y=1").enter()));
  char expected[TAMEQ + 1] = "y=1";
  EXPECT_EQ(std::memcmp(eq3, expected, TAMEQ + 1), 0);
  EXPECT_EQ(slot_text(2), "x+33=4");
  EXPECT_EQ(teq, 3);
}

// ---- Anterior, Próximo and Limpar with equations stored ----

using BoardWithEquations = Book;

TEST_F(BoardWithEquations, anterior_and_proximo_cycle_through_stored_and_empty_panels) {
  Script s;
  s.novo("x=1").novo("x=2");
  int expected_eq = 2;
  std::vector<std::string> failures;
  auto step = [&](bool next) {
    next ? s.proximo() : s.anterior();
    expected_eq = next ? expected_eq % 6 + 1 : (expected_eq + 4) % 6 + 1;
    at_key(s.here(), [&failures, want = expected_eq, index = s.here()] {
      if (eq != want || red_caption() != want || !book::other_captions_blue())
        failures.push_back("after key " + std::to_string(index) + ": eq " + std::to_string(eq) +
                           ", red caption " + std::to_string(red_caption()) + ", wanted " +
                           std::to_string(want));
    });
  };
  for (int i = 0; i < 7; ++i) step(true);   // 3, 4, 5, 6, past 6 back to 1, 2, 3
  for (int i = 0; i < 8; ++i) step(false);  // 2, 1, past 1 back to 6, 5, 4, 3, 2, 1
  ASSERT_TRUE(run(s));
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(eq, 1);
  EXPECT_EQ(teq, 2);
}

TEST_F(BoardWithEquations, moving_the_selection_redraws_no_panel_and_leaves_the_status_line) {
  Script s;
  s.novo("x=1").proximo();
  at_key(s.here() - 1, [] {
    mark_status_line();
    mark_panels();
  });
  ASSERT_TRUE(run(s.anterior()));
  EXPECT_TRUE(status_line_marked());
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(panel_marked(k)) << k;
  EXPECT_EQ(eq, 1);
}

TEST_F(BoardWithEquations,
       limpar_answered_yes_empties_every_panel_and_the_next_novo_goes_to_slot_one) {
  Script s;
  s.novo("x=1").novo("x=2").novo("x=3").anterior().limpar().type("s");
  at_key(s.here(), [] {
    EXPECT_EQ(teq, 0);
    EXPECT_EQ(eq, 1);
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(panel_empty(k)) << k;
    EXPECT_EQ(red_caption(), 1);
    EXPECT_TRUE(book::other_captions_blue());
    EXPECT_EQ(book::status_line(), book::idle_message());
  });
  s.novo();
  at_key(s.here(), [] { EXPECT_EQ(book::field_text_of_panel(1), ""); });
  ASSERT_TRUE(run(s.type("y=7").enter()));
  EXPECT_EQ(slot_text(1), "y=7");
  EXPECT_EQ(slot_text(2), "x=2");  // clearing leaves the texts; they lie above teq
  EXPECT_EQ(teq, 1);
  EXPECT_EQ(eq, 1);
}

TEST_F(BoardWithEquations, limpar_answered_no_changes_nothing) {
  Script s;
  s.novo("x=1").novo("x=2").anterior().command(6);
  uint64_t at = s.here() - 1;
  s.type("N");
  expect_unchanged_between(at, s.here(), StatusLine::rewritten);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(diff_, "");
  EXPECT_EQ(teq, 2);
  EXPECT_EQ(eq, 1);
}

// ---- The menu highlight ----

TEST_F(Book, the_highlight_stays_on_the_command_just_run) {
  struct Case {
    int entry;
    Keys after;  // the keys that end the command
  } cases[] = {
      {1, keys::text("1") + keys::ESC},
      {2, keys::ESC},
      {3, keys::text("n")},
      {4, {}},
      {5, {}},
      {6, keys::text("N")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kMenuLabels[c.entry]);
    Script s;
    s.novo("x=1").command(c.entry).add(c.after);
    ASSERT_TRUE(run_fresh(s.keys()));
    EXPECT_EQ(menu_highlight(), c.entry);
    for (int i = 1; i <= 8; ++i) {
      if (i == c.entry) continue;
      EXPECT_EQ(read_text(kMenuLabelX[i], 37, std::string(kMenuLabels[i]).size(), 1),
                kMenuLabels[i]);
    }
    EXPECT_EQ(book::status_line(), book::idle_message());
  }
}

}  // namespace
