// The raised box, the status line and the yes/no question.
#include "support/fixture.h"

namespace {

class Widgets : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    setfillstyle(1, 7);
    bar(10, 440, 630, 470);
  }
};

TEST_F(Widgets, caixa_wipes_its_face_with_light_top_left_and_dark_bottom_right_edges) {
  setcolor(4);
  outtextxy(20, 20, "texto antigo");
  caixa(10, 10, 200, 60);
  EXPECT_EQ(count_colour(11, 11, 199, 59, 7), 189 * 49);
  // The right edge, drawn last, takes the top right corner; the bottom edge the bottom left.
  EXPECT_EQ(count_colour(10, 10, 200, 10, 15), 190);
  EXPECT_EQ(count_colour(10, 10, 10, 59, 15), 50);
  EXPECT_EQ(count_colour(10, 60, 200, 60, 8), 191);
  EXPECT_EQ(count_colour(200, 10, 200, 60, 8), 51);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 4), 0);
}

TEST_F(Widgets, a_shorter_status_message_fully_replaces_a_longer_one) {
  status(cp850("Digite a equação e tecle <ENTER> para confirmar ou <ESC> para cancelar.").c_str());
  status("Curto");
  EXPECT_EQ(read_text(20, 452, 74, 1), std::string("Curto").append(69, ' '));
  // The erased strip is light grey, 74 cells wide, and nothing of the old message is left.
  EXPECT_EQ(count_colour(20, 452, 611, 459, 7) + count_colour(20, 452, 611, 459, 1), 592 * 8);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 1), count_colour(20, 452, 59, 459, 1));
}

TEST_F(Widgets, pergunta_answers_only_s_and_n_in_either_case) {
  struct Case {
    Keys keys;
    int16_t answer;
    size_t left;
  } cases[] = {
      {keys::text("s"), 1, 0},
      {keys::text("S"), 1, 0},
      {keys::text("n"), 0, 0},
      {keys::text("N"), 0, 0},
      {keys::ESC + keys::ENTER + keys::text("xq ") + keys::text("n"), 0, 0},
      {keys::text("sn"), 1, 1},
      // Codes are taken as delivered: Delete is 0 and then 83, which is "S".
      {keys::DEL, 1, 0},
      {keys::UP + keys::text("N"), 0, 0},
  };
  for (const Case& c : cases) {
    platform::ScriptedDisplay answers(c.keys);
    std::string unused;
    answers.open(unused);
    platform::set_display(&answers);
    EXPECT_EQ(pergunta("Pergunta?"), c.answer) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(answers.keys_left(), c.left);
    EXPECT_EQ(read_text(20, 452, 9, 1), "Pergunta?");
  }
}

TEST_F(Widgets, pergunta_keeps_waiting_through_escape_and_enter) {
  screen.add_keys(keys::ESC + keys::ENTER + keys::ESC);
  EXPECT_THROW(pergunta("Sim ou n\xC6o?"), platform::ScriptedDisplay::Ended);
  EXPECT_EQ(screen.keys_read(), 3u);
}

}  // namespace
