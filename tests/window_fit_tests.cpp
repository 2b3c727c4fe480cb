// Where the desktop window goes on its screen: back from full screen on a screen that may have
// shrunk meanwhile, and the X screen that DISPLAY names.
#include "platform/present/window_fit.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::Frame;
using platform::Rect;

TEST(refit_window, keeps_a_window_that_fits_and_brings_back_one_that_does_not) {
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
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}),
              (std::array{c.fitted.x, c.fitted.y, c.fitted.w, c.fitted.h}))
        << c.name;
  }
}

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
  for (const Case& c : cases)
    EXPECT_EQ(platform::x_screen_of(c.display), c.screen) << (c.display ? c.display : "(unset)");
}

}  // namespace
