// The main program: start-up, the main screen pass and the menu loop.
#include "support/fixture.h"

namespace {

using MainScreen = CurvanaTest;

TEST_F(MainScreen, draws_frame_title_buttons_board_and_status_line) {
  EXPECT_TRUE(run({}));
  // Row 0 and column 0 keep the black background; the frame is light left and top, dark right
  // and bottom.
  EXPECT_EQ(count_colour(0, 0, 639, 0, 0), 640);
  EXPECT_EQ(count_colour(0, 0, 0, 479, 0), 480);
  EXPECT_EQ(count_colour(1, 1, 639, 1, 15), 639);
  EXPECT_EQ(count_colour(1, 1, 1, 479, 15), 479);
  EXPECT_EQ(count_colour(2, 2, 638, 2, 15), 637);
  EXPECT_EQ(count_colour(639, 2, 639, 479, 8), 478);
  EXPECT_EQ(count_colour(2, 479, 639, 479, 8), 638);
  // Title bar: light blue with the title white over its black shadow, and a white line under it.
  EXPECT_EQ(platform::pixel_at(4, 4), 9);
  EXPECT_EQ(platform::pixel_at(636, 21), 9);
  EXPECT_EQ(read_text(9, 9, 7, 15), "Curvana");
  EXPECT_EQ(count_colour(3, 22, 637, 22, 15), 635);
  // Buttons: raised boxes with blue labels, the first one red.
  EXPECT_EQ(platform::pixel_at(10, 30), 15);
  EXPECT_EQ(platform::pixel_at(85, 50), 8);
  EXPECT_EQ(read_text(31, 37, 4, 4), "Novo");
  for (int i = 2; i <= 8; ++i)
    EXPECT_EQ(read_text(kMenuLabelX[i], 37, std::string(kMenuLabels[i]).size(), 1), kMenuLabels[i])
        << i;
  // Board: six empty panels, "Equação 1" red, the rest blue, the idle message.
  EXPECT_EQ(read_text(72, 68, 9, 4), cp850("Equação 1"));
  EXPECT_EQ(read_text(282, 68, 9, 1), cp850("Equação 2"));
  EXPECT_EQ(read_text(492, 258, 9, 1), cp850("Equação 6"));
  EXPECT_EQ(read_text(20, 452, 44, 1), cp850("Selecione uma opção no menu e tecle <ENTER>."));
  EXPECT_EQ(teq, 0);
  EXPECT_EQ(eq, 1);
  EXPECT_EQ(screen.opens(), 1);
}

TEST_F(MainScreen, arrows_move_the_highlight_and_wrap_round) {
  struct Case {
    Keys keys;
    int entry;
  } cases[] = {
      {{}, 1},
      {keys::DOWN, 2},
      {keys::RIGHT + keys::RIGHT, 3},
      {keys::UP, 8},
      {keys::LEFT + keys::LEFT, 7},
      {keys::UP + keys::DOWN, 1},
      {keys::DOWN + keys::DOWN + keys::DOWN + keys::DOWN + keys::DOWN + keys::DOWN + keys::DOWN +
           keys::DOWN,
       1},
      // Codes are compared as delivered: capital P, M, H, K are the arrows' scan codes.
      {keys::text("P"), 2},
      {keys::text("M"), 2},
      {keys::text("H"), 8},
      {keys::text("K"), 8},
      {keys::text("pmhk"), 1},
      {keys::text("xyz 0") + Keys{9}, 1},
  };
  for (const Case& c : cases) {
    reset_program_state();
    platform::ScriptedDisplay fresh;
    platform::set_display(&fresh);
    fresh.add_keys(c.keys);
    try {
      curvana_main();
      ADD_FAILURE() << "main returned";
    } catch (const platform::ScriptedDisplay::Ended&) {
    }
    EXPECT_EQ(menu_highlight(), c.entry) << ::testing::PrintToString(c.keys);
    platform::set_display(&screen);
  }
}

TEST_F(MainScreen, sair_closes_graphics_and_returns_zero) {
  EXPECT_FALSE(run(keys::UP + keys::ENTER));
  EXPECT_EQ(main_result, 0);
  EXPECT_FALSE(screen.is_open());
}

TEST_F(MainScreen, graficos_with_nothing_stored_changes_nothing) {
  std::vector<uint8_t> before;
  capture_before_key(4, &before);
  ASSERT_TRUE(run(keys::UP + keys::UP + keys::ENTER));
  EXPECT_EQ(compare_screens(before, snapshot(), "graficos_empty"), "");
  EXPECT_EQ(menu_highlight(), 7);
}

TEST_F(MainScreen, failed_start_prints_the_error_and_exits_with_status_one) {
  screen.fail_open("no display found");
  EXPECT_EXIT(
      {
        screen.add_keys({'x'});
        curvana_main();
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
