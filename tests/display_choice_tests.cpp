// The desktop window's choice of video drivers and the start-up failure's reason, from the
// environment alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/display_choice.h"

namespace {

using platform::DisplayEnvironment;

const std::vector<std::string> kBuiltIn = {"x11",       "wayland", "KMSDRM",
                                           "offscreen", "dummy",   "evdev"};

TEST(DisplayChoice, tries_the_drivers_that_can_show_a_window) {
  struct Case {
    DisplayEnvironment env;
    std::vector<std::string> built_in;
    const char* drivers;
  } cases[] = {
      // Wayland stays in while its sockets can be found; the invisible drivers never do.
      {{":0", "wayland-0", "/run/user/1000", ""}, kBuiltIn, "x11,wayland,KMSDRM"},
      {{"", "", "/run/user/1000", ""}, kBuiltIn, "x11,wayland,KMSDRM"},
      // sudo and ssh: no XDG_RUNTIME_DIR, so no Wayland probe and no line about it.
      {{":0", "", "", ""}, kBuiltIn, "x11,KMSDRM"},
      {{"", "", "", ""}, kBuiltIn, "x11,KMSDRM"},
      {{"", "wayland-0", "", ""}, kBuiltIn, "x11,KMSDRM"},
      // An absolute socket path needs no runtime directory.
      {{"", "/tmp/wayland-7", "", ""}, kBuiltIn, "x11,wayland,KMSDRM"},
      // The user's own choice is kept as given, an invisible driver included.
      {{"", "", "", "offscreen"}, kBuiltIn, "offscreen"},
      {{":0", "", "", "wayland,x11"}, kBuiltIn, "wayland,x11"},
      // Names compare without case; a library with nothing visible leaves nothing to try.
      {{":0", "", "", ""}, {"X11", "Dummy", "OFFSCREEN"}, "X11"},
      {{":0", "", "", ""}, {"offscreen", "dummy"}, ""},
      {{":0", "", "", ""}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("DISPLAY=" + c.env.display + " WAYLAND_DISPLAY=" + c.env.wayland_display +
                 " XDG_RUNTIME_DIR=" + c.env.xdg_runtime_dir +
                 " SDL_VIDEODRIVER=" + c.env.video_driver);
    EXPECT_EQ(platform::drivers_to_try(c.built_in, c.env), c.drivers);
  }
}

TEST(DisplayChoice, failure_names_what_failed_and_the_display_tried) {
  struct Case {
    DisplayEnvironment env;
    const char* reason;
  } cases[] = {
      {{"", "", "", ""}, "no display found: DISPLAY is not set"},
      {{"", "", "/run/user/0", ""}, "no display found: DISPLAY is not set"},
      {{":7", "", "", ""}, "cannot open display :7"},
      {{"otherhost:10.0", "", "/run/user/0", ""}, "cannot open display otherhost:10.0"},
      {{"", "wayland-1", "/run/user/0", ""}, "cannot open display wayland-1"},
      {{"", "wayland-1", "", ""}, "cannot open display wayland-1: XDG_RUNTIME_DIR is not set"},
      {{"", "/tmp/wayland-7", "", ""}, "cannot open display /tmp/wayland-7"},
      {{":7", "wayland-1", "/run/user/0", ""}, "cannot open display :7 or wayland-1"},
      {{"", "", "", "x11"}, "no display found: DISPLAY is not set (SDL_VIDEODRIVER=x11)"},
      {{":7", "", "", "kmsdrm"}, "cannot open display :7 (SDL_VIDEODRIVER=kmsdrm)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("DISPLAY=" + c.env.display + " WAYLAND_DISPLAY=" + c.env.wayland_display +
                 " XDG_RUNTIME_DIR=" + c.env.xdg_runtime_dir +
                 " SDL_VIDEODRIVER=" + c.env.video_driver);
    EXPECT_EQ(platform::no_display_reason(c.env), c.reason);
  }
}

}  // namespace
