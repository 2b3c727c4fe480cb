// The picture's note in the window's title and over the picture, on a fake clock: four seconds,
// the wait for events that ends in time to take it away, and the screen it is drawn over.
#include "platform/host/title_note.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/library/graphics.h"

namespace {

using platform::TitleNote;
constexpr int64_t kMs = 1000000;

TEST(TitleNote, is_shown_four_seconds_and_the_wait_ends_in_time_to_take_it_away) {
  TitleNote note;
  EXPECT_FALSE(note.shown());
  EXPECT_EQ(note.wait_ms(0), -1) << "no note: wait as long as it takes";
  EXPECT_FALSE(note.expire(123 * kMs));
  const int64_t t0 = 5000 * kMs;
  note.show({"Imagem guardada"}, t0);
  ASSERT_TRUE(note.shown());
  const struct {
    int64_t at;
    int wait_ms;
  } waits[] = {{t0, 4001}, {t0 + 1, 4000}, {t0 + 3999 * kMs + 1, 1}, {t0 + 4000 * kMs, 0}};
  for (const auto& w : waits) EXPECT_EQ(note.wait_ms(w.at), w.wait_ms) << w.at - t0;
  // A wait of wait_ms() milliseconds never ends before the note is due.
  EXPECT_GE(t0 + 1 + note.wait_ms(t0 + 1) * kMs, t0 + TitleNote::kShownNs);
  EXPECT_FALSE(note.expire(t0 + 3999 * kMs));
  EXPECT_TRUE(note.shown());
  EXPECT_TRUE(note.expire(t0 + 4000 * kMs)) << "due at four seconds";
  EXPECT_FALSE(note.shown());
  EXPECT_FALSE(note.expire(t0 + 5000 * kMs)) << "taken away once";
  EXPECT_EQ(note.wait_ms(t0 + 5000 * kMs), -1);
}

TEST(TitleNote, a_second_picture_starts_the_four_seconds_again) {
  TitleNote note;
  note.show({"first"}, 0);
  note.show({"second"}, 3000 * kMs);
  EXPECT_FALSE(note.expire(4000 * kMs));
  EXPECT_TRUE(note.expire(7000 * kMs));
}

TEST(TitleNote, is_drawn_over_a_copy_of_the_screen_never_over_the_screen_itself) {
  std::vector<uint8_t> screen(platform::kWidth * platform::kHeight, 1);
  const std::vector<uint8_t> before = screen;
  TitleNote note;
  EXPECT_EQ(note.over(screen.data()), screen.data()) << "no note: the screen itself";
  note.show({"Imagem guardada em ~/Imagens"}, 0);
  const uint8_t* shown = note.over(screen.data());
  ASSERT_NE(shown, screen.data());
  EXPECT_EQ(screen, before);
  int differ = 0;
  for (size_t i = 0; i < screen.size(); ++i) differ += shown[i] != screen[i];
  EXPECT_GT(differ, 100) << "the note's box and text";
  note.expire(TitleNote::kShownNs);
  EXPECT_EQ(note.over(screen.data()), screen.data()) << "the note gone";
}

}  // namespace
