// The equation line editor, driven through "Novo" and "Editar" of the real menu loop.
#include <cstring>

#include "support/book_helpers.h"

namespace {

using book::field_text_of_panel;
using book::slot_text;
using Editor = book::BookTest;

// Texts built on first use: namespace-scope objects of another file may not be ready before.
const std::string& instruction() {
  static const std::string text =
      cp850("Digite a equação e tecle <ENTER> para confirmar ou <ESC> para cancelar.");
  return text;
}

TEST_F(Editor, opens_a_sunken_white_field_under_the_prompt) {
  ASSERT_TRUE(run(keys::ENTER));  // "Novo"
  const int x = 20, y = 120;
  // Outer edges: dark top and left, white bottom and right (which draw over the corners).
  EXPECT_EQ(count_colour(x, y, x + 179, y, 8), 180);
  EXPECT_EQ(count_colour(x, y, x, y + 19, 8), 20);
  EXPECT_EQ(count_colour(x, y + 20, x + 180, y + 20, 15), 181);
  EXPECT_EQ(count_colour(x + 180, y, x + 180, y + 20, 15), 21);
  // Inner lines: dark top and left, light grey bottom and right.
  EXPECT_EQ(count_colour(x + 1, y + 1, x + 178, y + 1, 8), 178);
  EXPECT_EQ(count_colour(x + 1, y + 1, x + 1, y + 18, 8), 18);
  EXPECT_EQ(count_colour(x + 1, y + 19, x + 179, y + 19, 7), 179);
  EXPECT_EQ(count_colour(x + 179, y + 1, x + 179, y + 19, 7), 19);
  // A white face, empty for a new equation, and the panel's light grey just outside it.
  EXPECT_EQ(count_colour(x + 2, y + 2, x + 178, y + 18, 15), 177 * 17);
  EXPECT_EQ(platform::pixel_at(x + 181, y + 10), 7);
  EXPECT_EQ(platform::pixel_at(x + 10, y + 21), 7);
  EXPECT_EQ(read_text(20, 100, 17, 0), cp850("Digite a equação:"));
  EXPECT_EQ(book::red_caption(), 1);
  EXPECT_EQ(book::status_line(), instruction());
  EXPECT_EQ(instruction().size(), 71u);
}

// Each case is typed into a new equation: the field shows it at once, and Enter stores it.
TEST_F(Editor, accepts_its_alphabet_only_and_enters_the_squared_sign_for_several_keys) {
  struct Case {
    const char* what;
    Keys typed;
    std::string shown;
  } cases[] = {
      {"the typical equation", keys::text("x<-4=0"), cp850("x²-4=0")},
      {"digits", keys::text("0123456789"), "0123456789"},
      {"signs, parentheses and letters", keys::text("+-=()xycst"), "+-=()xycst"},
      {"@", keys::text("@"), "\xFD"},
      {"Ctrl+C", Keys{3}, "\xFD"},
      {"F2", keys::F(2), "\xFD"},
      {"F6", keys::F(6), "\xFD"},
      {"Ctrl+2", Keys{0, 3}, "\xFD"},
      {"F3 is the code of =", keys::F(3), "="},
      {"arrows do nothing",
       keys::text("1") + keys::UP + keys::DOWN + keys::LEFT + keys::RIGHT + keys::text("2"), "12"},
      {"refused characters",
       keys::text("XYCST .*HKMPaz,/") + Keys{9, 253, 0} + keys::F(1) + keys::text("1"), "1"},
      {"backspace removes the last character", keys::text("x2") + keys::BACKSPACE + keys::text("3"),
       "x3"},
      {"backspace on an empty text is ignored", keys::BACKSPACE + keys::BACKSPACE + keys::text("1"),
       "1"},
      {"backspace wipes its cells",
       keys::text("8888") + keys::BACKSPACE + keys::BACKSPACE + keys::BACKSPACE, "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(run_fresh(keys::ENTER + c.typed));
    EXPECT_EQ(field_text_of_panel(1), c.shown);
    EXPECT_EQ(book::status_line(), instruction());

    ASSERT_TRUE(run_fresh(keys::ENTER + c.typed + keys::ENTER));
    EXPECT_EQ(slot_text(1), c.shown);
    EXPECT_EQ(teq, 1);
    EXPECT_EQ(eq, 1);
    EXPECT_EQ(book::status_line(), book::idle_message());
  }
}

TEST_F(Editor, backspace_wipes_a_16_by_8_area_in_white) {
  Keys script = keys::ENTER + keys::text("88");
  // The removed character's cell starts at 20 + 5 + 7 = 32; two full blocks wipe 16 columns
  // from there, so marks at the far end of that area go too, and marks just past it stay.
  at_key(script.size(), [] {
    for (int16_t y = 127; y <= 134; ++y) {
      putpixel(47, y, 13);
      putpixel(48, y, 13);
    }
  });
  ASSERT_TRUE(run(script + keys::BACKSPACE));
  EXPECT_EQ(count_colour(32, 127, 47, 134, 15), 16 * 8);
  EXPECT_EQ(count_colour(48, 127, 48, 134, 13), 8);
  EXPECT_EQ(field_text_of_panel(1), "8");
  // The removed byte stays in the slot until the editor ends.
  EXPECT_EQ(eq1[1], '8');
}

TEST_F(Editor, enter_on_an_empty_text_keeps_the_editor_open) {
  book::Script script;
  script.novo().enter().enter();
  at_key(script.here(), [] {
    EXPECT_EQ(book::status_line(), instruction());
    EXPECT_EQ(teq, 1);  // the new slot is taken while the editor is open
  });
  // Once something is typed, Enter stores it.
  ASSERT_TRUE(run(script.type("1").enter()));
  EXPECT_EQ(slot_text(1), "1");
  EXPECT_EQ(book::status_line(), book::idle_message());
}

TEST_F(Editor, emptied_old_text_needs_new_input_or_escape) {
  book::Script script;
  script.novo("x=5").editar().backspace(3).enter().enter();
  at_key(script.here(), [] {
    EXPECT_EQ(book::status_line(), instruction());
    EXPECT_EQ(field_text_of_panel(1), "");
  });
  ASSERT_TRUE(run(script.esc()));
  EXPECT_EQ(slot_text(1), "x=5");
  EXPECT_EQ(book::status_line(), book::idle_message());
}

TEST_F(Editor, twenty_characters_fill_a_slot_without_touching_its_neighbours) {
  const std::string twenty = "(x-10)\xFD+(y-20)\xFD=1234";
  ASSERT_EQ(twenty.size(), 20u);
  const std::string second = "(x-10)\xFD+(y-20)\xFD=1235";
  const std::string first = "y=1+1234567890123456";
  book::Script script;
  // Slot 1 holds a short text; slot 2 gets 20 characters and a refused 21st.
  script.novo("y=1").novo().type("(x-10)<+(y-20)<=1234").type("9");
  at_key(script.here(), [&] { EXPECT_EQ(field_text_of_panel(2), twenty); });

  // Backspace then removes the 20th, and the next character takes its place.
  script.backspace().type("5").enter();
  at_key(script.here(), [&] {
    EXPECT_EQ(slot_text(2), second);
    EXPECT_EQ(slot_text(1), "y=1");
  });

  // Slot 1 filled to 20 characters in edit mode leaves slot 2 as it was.
  script.anterior().editar().type("+1234567890123456").type("7").enter();
  at_key(script.here(), [&] {
    EXPECT_EQ(slot_text(1), first);
    EXPECT_EQ(slot_text(2), second);
  });

  // Editing a 20-character text and cancelling puts back all 20 characters.
  script.editar();
  at_key(script.here(), [&] { EXPECT_EQ(field_text_of_panel(1), first); });
  ASSERT_TRUE(run(script.backspace(3).type("0").esc()));
  EXPECT_EQ(slot_text(1), first);
  EXPECT_EQ(slot_text(2), second);
  EXPECT_EQ(eq1[TAMEQ], '\0');
  EXPECT_EQ(eq2[TAMEQ], '\0');
  EXPECT_EQ(teq, 2);
  EXPECT_EQ(eq, 1);
}

TEST_F(Editor, edit_mode_shows_the_old_text_and_continues_at_its_end) {
  book::Script script;
  script.novo("x+1=0").editar();
  at_key(script.here(), [] {
    EXPECT_EQ(field_text_of_panel(1), "x+1=0");
    EXPECT_EQ(read_text(20, 100, 17, 0), cp850("Digite a equação:"));
  });
  script.backspace(2);
  at_key(script.here(), [] { EXPECT_EQ(field_text_of_panel(1), "x+1"); });
  ASSERT_TRUE(run(script.type("=5").enter()));
  EXPECT_EQ(slot_text(1), "x+1=5");
}

TEST_F(Editor, a_shorter_text_confirmed_over_a_longer_one_leaves_only_zeros_after_it) {
  book::Script script;
  ASSERT_TRUE(run(script.novo("x+10=20-3").editar().backspace(9).type("y=2").enter()));
  char expected[TAMEQ + 1] = "y=2";
  EXPECT_EQ(std::memcmp(eq1, expected, TAMEQ + 1), 0);
}

TEST_F(Editor, escape_in_edit_mode_restores_exactly_the_old_text) {
  book::Script script;
  ASSERT_TRUE(run(script.novo("x<-4=0").editar().backspace(2).type("123456789<").esc()));
  EXPECT_EQ(slot_text(1), cp850("x²-4=0"));
  EXPECT_EQ(teq, 1);
  EXPECT_EQ(eq, 1);
  EXPECT_EQ(book::status_line(), book::idle_message());
}

}  // namespace
