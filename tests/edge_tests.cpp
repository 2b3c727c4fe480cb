// Bad input at the edges, through the whole program: numbers at and past 16 bits, circles with
// no real radius or a far-off centre, a zero x² coefficient, texts whose scans miss, full slots,
// and a key held down while the program plots.
#include <SDL2/SDL.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/host/display.h"
#include "support/fixture.h"

namespace {

// Keys that type `text` (code page 850) in the editor; the squared sign is typed as "<".
Keys typed(const std::string& text) {
  Keys out;
  for (unsigned char ch : text) out.push_back(ch == 0xFD ? '<' : ch);
  return out;
}

// "Novo" for each text in turn (the highlight stays on "Novo"), then "Gráficos" and Escape.
Keys store_and_plot(const std::vector<std::string>& texts) {
  Keys script;
  for (const std::string& t : texts) script = script + keys::ENTER + typed(t) + keys::ENTER;
  return script + keys::menu(1, 7) + keys::ESC;
}

struct PanelPlace {
  int x, y;  // the equation text; the result lines lie 20 to 80 pixels below
};
PanelPlace place(int k) {
  return {10 + 210 * ((k - 1) % 3) + 10, 60 + 190 * ((k - 1) / 3) + 60};
}

// The four result lines of panel k as read from the screen, blue text, trailing spaces cut.
std::vector<std::string> result_lines(int k) {
  std::vector<std::string> out;
  for (int line = 1; line <= 4; ++line) {
    std::string s = read_text(place(k).x, place(k).y + 20 * line, 30, 1);
    s.erase(s.find_last_not_of(' ') + 1);
    out.push_back(s);
  }
  return out;
}

bool has_inf_or_nan(const std::string& s) {
  std::string lower;
  for (char ch : s)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
}

class Edges : public CurvanaTest {
 protected:
  // Runs `script` with the plot limited to `max_steps` delay calls: a plot that would go on
  // longer is cut off there, and the test fails on the count.
  bool run_with_step_limit(const Keys& script, uint64_t max_steps) {
    screen.on_wait = [this, max_steps] {
      if (screen.waits() > max_steps) throw platform::ScriptedDisplay::Ended{};
    };
    return run(script);
  }

  // Stores the texts, plots them and comes back; checks every panel before and after the plot
  // and returns the plot screen as it was when Escape was read.
  std::vector<uint8_t> store_plot_and_check(const std::vector<std::string>& texts,
                                            uint64_t max_steps) {
    std::vector<uint8_t> plot_screen, board_before;
    Keys script = store_and_plot(texts);
    capture_before_key(script.size() - 1, &plot_screen);   // at the Escape
    capture_before_key(script.size() - 2, &board_before);  // at the Enter on "Gráficos"
    EXPECT_TRUE(run_with_step_limit(script, max_steps));
    EXPECT_EQ(screen.keys_left(), 0u);
    EXPECT_LE(screen.waits(), max_steps) << "the plot did not end within its bound";
    EXPECT_EQ(teq, static_cast<int16_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      EXPECT_EQ(std::string(slot(static_cast<int16_t>(k))), texts[i]);
      EXPECT_EQ(read_text(place(k).x, place(k).y, texts[i].size(), 9), texts[i]) << "panel " << k;
      for (const std::string& line : result_lines(k))
        EXPECT_FALSE(has_inf_or_nan(line)) << "panel " << k << " shows \"" << line << "\"";
    }
    // Back from the plot screen the board is drawn again exactly as it was.
    EXPECT_EQ(compare_screens(board_before, snapshot(), "edges-board-after-plot"), "");
    return plot_screen;
  }
};

// A trigonometric curve or a line takes some 16 000 steps; ten per cent more for each.
constexpr uint64_t kSweep = 17600;

TEST_F(Edges, numbers_at_and_past_sixteen_bits_are_shown_and_plotted_without_inf_or_nan) {
  const std::vector<std::string> texts = {
      cp850("(x+32768)²+(y-99)²=1"),  // the centre's x is -(-32768)
      "32767x=32767",                 // the largest number
      "32768x+1=0",                   // reads -32768
      cp850("x²+65535x+99999=0"),     // -1 and -31073
      "99999999999999999999",         // a 20-digit run, wrapped modulo 2^32, then to 16 bits
      "-32768x-32768=0",              // -32768 negated stays -32768
  };
  store_plot_and_check(texts, 6 * kSweep);
  // The centre at -32768, far off to the left; -1/-32768, a root of almost zero.
  // The centre line runs on past the box, where panel 2, drawn after it, covers its end.
  EXPECT_EQ(result_lines(1)[0].substr(0, 20), "Centro: C(-32768.00,");
  EXPECT_EQ(result_lines(1)[1], "Raio: 1.00");
  EXPECT_EQ(result_lines(3)[0], "Raiz: +0.00");
}

TEST_F(Edges, the_centre_line_of_two_five_digit_coordinates_is_shown_whole) {
  // 30 characters: one more than a 30-byte line buffer holds with its terminator.
  const std::string text = cp850("(x-10000+-32768²²=1");
  store_plot_and_check({text}, kSweep);
  EXPECT_EQ(result_lines(1)[0], "Centro: C(+10000.00,-32768.00)");
}

TEST_F(Edges, a_circle_with_a_negative_right_hand_side_shows_no_radius_and_plots_nothing) {
  auto plot = store_plot_and_check({cp850("x²+y²=-4"), cp850("(x-1)²+(y+1)²=-32768")}, kSweep);
  for (int k : {1, 2}) EXPECT_EQ(result_lines(k)[1].rfind("Raio: ", 0), 0u) << "panel " << k;
  int circle_pixels = 0;
  for (uint8_t colour : plot) circle_pixels += colour == 11;
  EXPECT_EQ(circle_pixels, 0);
}

TEST_F(Edges, a_zero_x_squared_coefficient_is_shown_and_plotted_without_dividing_by_zero) {
  store_plot_and_check({cp850("0x²+x+1=0"), cp850("0x²+5=0"), cp850("0x²=0"), "0x+1=0"},
                       4 * kSweep);
}

TEST_F(Edges, a_circle_centred_near_the_sixteen_bit_limits_ends_its_sweep) {
  // The sweep x runs from a - r to a + r in float steps of 0.001, which stop advancing at
  // 32768; at least 2^-10 per step before that. Far off the screen, nothing is drawn.
  const std::vector<std::string> texts = {cp850("(x-32767)²+y²=4"), cp850("(x+32767)²+y²=4"),
                                          cp850("x²+(y-32767)²=9")};
  const uint64_t bound = 2 * static_cast<uint64_t>(1.01 * 1024 * 2 * 2 + 16) +
                         static_cast<uint64_t>(1.01 * 1024 * 2 * 3 + 16);
  auto plot = store_plot_and_check(texts, bound);
  int circle_pixels = 0;
  for (uint8_t colour : plot) circle_pixels += colour == 11;
  EXPECT_EQ(circle_pixels, 0);
}

TEST_F(Edges, texts_whose_scans_miss_are_stored_shown_and_plotted) {
  store_plot_and_check({"5", "x", "2x+3", "y=2x+1", cp850("x²+1"), cp850("(x)²+(y)²=4")},
                       6 * kSweep);
}

TEST_F(Edges, more_texts_whose_scans_miss) {
  store_plot_and_check({cp850("x²²²=1"), "(", "=", "-", cp850("²"), cp850("(x-²+²")}, 6 * kSweep);
}

TEST_F(Edges, twenty_character_texts_fill_every_slot_without_touching_a_neighbour) {
  const std::vector<std::string> texts = {
      "12345678901234567890", cp850("x²+(y-1)²=1234567890"), "-x+123456789012=-987",
      "2+3c+4+5+6+7+8+9+0+1", cp850("x²-2x+1=000000000000"), "t-tttttttttttttttttt",
  };
  for (const auto& t : texts) ASSERT_EQ(t.size(), 20u) << t;
  // Each slot filled, a 21st character refused; plotted and back; then "Próximo" from equation
  // 6 to 1 and "Apagar" on it.
  Keys script;
  for (const std::string& t : texts)
    script = script + keys::ENTER + typed(t) + Keys{'9'} + keys::ENTER;
  script = script + keys::menu(1, 7) + keys::ESC;
  const uint64_t back_from_plot = script.size();
  script = script + keys::menu(7, 5) + keys::UP + keys::UP + keys::ENTER + Keys{'s'};

  auto full_slots_shown = [&](int16_t count, size_t first) {
    for (int16_t k = 1; k <= count; ++k) {
      EXPECT_EQ(std::string(slot(k), TAMEQ), texts[first + k - 1]) << "slot " << k;
      EXPECT_EQ(read_text(place(k).x, place(k).y, 21, 9), texts[first + k - 1] + " ")
          << "panel " << k;
    }
    for (int16_t k = 1; k <= 6; ++k) EXPECT_EQ(slot(k)[TAMEQ], '\0') << "slot " << k;
  };
  screen.on_key = [&] {
    if (screen.keys_read() != back_from_plot) return;
    EXPECT_EQ(teq, 6);
    full_slots_shown(6, 0);
  };
  ASSERT_TRUE(run_with_step_limit(script, 6 * kSweep));
  EXPECT_LE(screen.waits(), 6 * kSweep);

  // The five others moved down whole, each into its own slot; slot 6, above teq now, keeps its
  // text.
  EXPECT_EQ(teq, 5);
  EXPECT_EQ(eq, 1);
  full_slots_shown(5, 1);
  EXPECT_EQ(std::string(slot(6), TAMEQ), texts[5]);
}

// The desktop window's type-ahead buffer while a curve is plotted: a key held down sends a
// stroke every few milliseconds; the buffer keeps the first strokes in order and drops the rest.
class HeldKey : public ::testing::Test {
 protected:
  void SetUp() override {
    // The invisible driver, asked for by name, so the window's own code runs without a desktop.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    if (!platform::default_display().open(why)) GTEST_SKIP() << "no SDL offscreen driver: " << why;
  }
  void TearDown() override {
    platform::default_display().close();
    unsetenv("SDL_VIDEODRIVER");
  }

  static void press(SDL_Keycode sym, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }
  static void type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
};

TEST_F(HeldKey, strokes_typed_during_a_plot_are_kept_in_order_up_to_the_buffer_and_no_more) {
  platform::Display& d = platform::default_display();
  // "1" pressed once, then the Down arrow held for 200 plot steps of one millisecond and let go
  // 100 steps before the plot ends (the window looks at its events once a frame while busy).
  type("1");
  for (int step = 0; step < 300; ++step) {
    if (step < 200 && step % 3 == 0) press(SDLK_DOWN, step > 0);
    d.wait(1);
  }
  std::vector<int16_t> got;
  got.push_back(d.read_key());
  for (int i = 0; i < 14; ++i) {
    got.push_back(d.read_key());
    got.push_back(d.read_key());
  }
  Keys expected{'1'};
  for (int i = 0; i < 14; ++i) expected = expected + keys::DOWN;
  EXPECT_EQ(got, expected);
  // The excess is gone: the next key read is the one typed after the plot.
  type("x");
  d.wait(1);
  EXPECT_EQ(d.read_key(), 'x');
}

}  // namespace
