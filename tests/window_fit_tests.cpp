// Where the desktop window goes on its screen: the first window before and after its frame is
// known, back from full screen on a screen that may have shrunk meanwhile, and the X screen that
// DISPLAY names.
#include "platform/present/window_fit.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::Frame;
using platform::Rect;

// A window whose size fits the usable area less its frame keeps that size and is only shifted
// inside: x 900 on a 1024-wide screen becomes 1024 - 640 = 384. One that is too big is resized and
// centred.
TEST(refit_window, keeps_a_window_that_fits_and_brings_back_one_that_does_not) {
  // The frame's widths run left, top, right, bottom. With openbox, a 1024x768 screen leaves
  // 1022x743 starting at (1, 21), so a centred 640x480 lands at x = 1 + 382 / 2 = 192 and y = 21 +
  // 263 / 2 = 152, rounded down.
  const Frame none{}, openbox{1, 21, 1, 4};
  struct Case {
    const char* name;
    Rect window, usable;
    Frame frame;
    Rect fitted;
  } cases[] = {
      {"fits as it was", {100, 80, 1280, 960}, {0, 0, 1920, 1080}, openbox, {100, 80, 1280, 960}},
      {"the screen shrank under a scale-2 window: scale 1, centred",
       {320, 60, 1280, 960},
       {0, 0, 1024, 768},
       none,
       {192, 144, 640, 480}},
      {"the same with a frame: centred in the room inside it",
       {320, 60, 1280, 960},
       {0, 0, 1024, 768},
       openbox,
       {192, 152, 640, 480}},
      {"fits, but was left off the smaller screen: moved, not resized",
       {900, 500, 640, 480},
       {0, 0, 1024, 768},
       none,
       {384, 288, 640, 480}},
      {"off to the top left",
       {-300, -200, 640, 480},
       {0, 0, 1024, 768},
       openbox,
       {1, 21, 640, 480}},
      {"a usable area that does not start at the origin (a panel on the left)",
       {0, 0, 640, 480},
       {48, 0, 976, 768},
       none,
       {48, 0, 640, 480}},
      {"no room for 640x480: the largest 4:3 that fits",
       {0, 0, 1280, 960},
       {0, 0, 600, 400},
       none,
       {33, 0, 533, 400}},
      {"a second screen to the right",
       {2000, 100, 1280, 960},
       {1920, 0, 1024, 768},
       none,
       {2112, 144, 640, 480}},
  };
  for (const Case& c : cases) {
    const Rect r = platform::refit_window(c.window, c.usable, c.frame);
    // Compared as arrays so that a failure prints all four numbers of both rectangles.
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}),
              (std::array{c.fitted.x, c.fitted.y, c.fitted.w, c.fitted.h}))
        << c.name;
  }
}

// The smaller whole quotient of width / 640 and height / 480 sets the scale: 1920x1050 gives 3 and
// 2, hence 1280x960. A quotient of 0 still gives 640x480, as making it smaller is left to
// frame_first_window.
TEST(first_window, opens_at_the_largest_whole_scale_that_fits_and_never_below_640x480) {
  struct Case {
    const char* name;
    Rect usable;
    platform::Size size;
  } cases[] = {
      {"a full HD screen with a panel", {0, 0, 1920, 1050}, {1280, 960}},
      {"exactly 1280x960", {0, 0, 1280, 960}, {1280, 960}},
      {"one pixel short of scale 2", {0, 0, 1279, 960}, {640, 480}},
      {"a laptop's 1366x728", {0, 40, 1366, 728}, {640, 480}},
      {"4K", {0, 0, 3840, 2100}, {2560, 1920}},
      {"a screen smaller than 640x480", {0, 0, 600, 400}, {640, 480}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::first_window(c.usable), c.size) << c.name;
}

// In the third row the frame cuts 1920x956 to 1918x931, too low for 960, so scale 1 is centred at
// y = 24 + 21 + 451 / 2 = 270. In the last, 798x455 remains, and 455 * 4 / 3 gives the width 606.
TEST(frame_first_window, makes_a_window_too_big_with_its_frame_smaller_and_centres_it) {
  const Frame none{}, openbox{1, 21, 1, 4};
  struct Case {
    const char* name;
    platform::Size size;
    Rect usable;
    Frame frame;
    bool resize;
    Rect window;
    platform::Size minimum;
  } cases[] = {
      {"fits with its frame", {1280, 960}, {0, 0, 1920, 1050}, openbox, false, {}, {640, 480}},
      {"fits exactly without a frame", {1280, 960}, {0, 0, 1280, 960}, none, false, {}, {640, 480}},
      {"the frame takes the room of scale 2: scale 1, centred in the room",
       {1280, 960},
       {0, 24, 1920, 956},
       openbox,
       true,
       {640, 270, 640, 480},
       {640, 480}},
      {"no room for 640x480 and its frame: the fraction that fits, kept as the minimum",
       {640, 480},
       {0, 0, 800, 480},
       openbox,
       true,
       {97, 21, 606, 455},
       {606, 455}},
  };
  for (const Case& c : cases) {
    const platform::FramedFirst f = platform::frame_first_window(c.size, c.usable, c.frame);
    EXPECT_EQ(f.resize, c.resize) << c.name;
    // Rows that expect no resize leave their window empty, so it is compared only when one is
    // asked for.
    if (c.resize) {
      EXPECT_EQ((std::array{f.window.x, f.window.y, f.window.w, f.window.h}),
                (std::array{c.window.x, c.window.y, c.window.w, c.window.h}))
          << c.name;
    }
    // The minimum counts in both outcomes: it stays 640x480 unless the fitted window is smaller,
    // and then equals that window's size.
    EXPECT_EQ(f.minimum, c.minimum) << c.name;
  }
}

// Dots in a host name and colons in an IPv6 address must not be taken for the separators. A screen
// part that is missing or not all digits, as in ":0.1x", gives 0.
TEST(x_screen_of, reads_the_screen_number_after_the_display_number) {
  struct Case {
    const char* display;
    int screen;
  } cases[] = {
      {":0", 0},        {":0.0", 0},     {":0.1", 1},
      {":12.3", 3},     {"host:0.1", 1}, {"host.example.org:0", 0},
      {"[::1]:0.2", 2}, {nullptr, 0},    {"", 0},
      {":0.", 0},       {":0.x", 0},     {":0.1x", 0},
      {"wayland-0", 0},
  };
  // The nullptr row stands for DISPLAY not being set, and a failure names it so.
  for (const Case& c : cases)
    EXPECT_EQ(platform::x_screen_of(c.display), c.screen) << (c.display ? c.display : "(unset)");
}

}  // namespace
