// The board: captions, Anterior and Próximo, and Limpar, driven through the menu loop.
#include <cstring>

#include "support/book_helpers.h"
#include "support/fixture.h"

namespace {

using book::red_caption;

// From "Novo" to "Próximo", Enter. Built when a test runs: the key constants live in another
// file, whose namespace-scope objects may not be initialised yet while this file's are.
Keys proximo_from_novo() {
  return keys::menu(1, 5);
}

using Board = CurvanaTest;

TEST_F(Board, proximo_and_anterior_cycle_through_all_six_panels_stored_or_not) {
  std::vector<uint8_t> unused;
  Keys script = proximo_from_novo();                          // eq 2
  for (int i = 0; i < 5; ++i) script = script + keys::ENTER;  // eq 3, 4, 5, 6, 1
  ASSERT_TRUE(run(script));
  EXPECT_EQ(eq, 1);
  EXPECT_EQ(red_caption(), 1);
  EXPECT_EQ(teq, 0);
  // The status line is untouched and no panel is redrawn.
  EXPECT_EQ(read_text(20, 452, 44, 1), cp850("Selecione uma opção no menu e tecle <ENTER>."));
}

TEST_F(Board, anterior_on_the_first_panel_selects_the_sixth) {
  ASSERT_TRUE(run(keys::menu(1, 4)));
  EXPECT_EQ(eq, 6);
  EXPECT_EQ(red_caption(), 6);
  ASSERT_TRUE(run(keys::ENTER));
}

TEST_F(Board, limpar_asks_even_with_nothing_stored_and_no_keeps_everything) {
  const Keys to_limpar = keys::menu(1, 6);
  // While the question waits, Escape and Enter do not answer it.
  std::vector<std::string> asked;
  screen.on_key = [&] {
    if (screen.keys_read() >= to_limpar.size()) asked.push_back(read_text(20, 452, 44, 1));
  };
  std::vector<uint8_t> before;
  capture_before_key(to_limpar.size() - 1, &before);
  ASSERT_TRUE(run(to_limpar + keys::ESC + keys::ENTER + keys::text("n")));
  const std::string question = cp850("Deseja limpar todas as equações? <S>im <N>ão");
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0], question);
  EXPECT_EQ(asked[2], question);
  EXPECT_EQ(asked[3], cp850("Selecione uma opção no menu e tecle <ENTER>."));
  EXPECT_EQ(teq, 0);
  EXPECT_EQ(eq, 1);
  // Answered no, the screen is as it was before the command.
  EXPECT_EQ(compare_screens(before, snapshot(), "limpar_no"), "");
}

TEST_F(Board, limpar_answered_yes_empties_the_book_and_marks_the_first_panel) {
  // Select panel 3, store two texts behind the program's back, then clear.
  std::strcpy(eq1, "x=1");
  std::strcpy(eq2, "x=2");
  Keys script = keys::menu(1, 5) + keys::ENTER + keys::DOWN + keys::ENTER + keys::text("S");
  screen.on_key = [] {
    if (teq == 0 && eq == 3) teq = 2;  // two equations stored once panel 3 is current
  };
  ASSERT_TRUE(run(script));
  EXPECT_EQ(teq, 0);
  EXPECT_EQ(eq, 1);
  EXPECT_EQ(red_caption(), 1);
  EXPECT_EQ(read_text(20, 452, 44, 1), cp850("Selecione uma opção no menu e tecle <ENTER>."));
  // The texts stay in their slots; only the count says they are gone.
  EXPECT_STREQ(eq1, "x=1");
}

}  // namespace
