// The desktop window's full screen as a state machine over a fake window: what each toggle asks
// of the window system, and what leaving full screen gives back.
#include "platform/host/full_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using platform::FullScreenMemory;
using platform::FullScreenStep;
using platform::Rect;
using platform::WindowNow;
using Do = FullScreenStep::Do;

// A window system that does what it is asked: the window, full or not, maximised or not.
struct FakeWindow {
  WindowNow now;
  Rect before_full;  // a window manager gives the size from before back on leaving
  void apply(const FullScreenStep& step) {
    switch (step.what) {
      case Do::kNothing:
        break;
      case Do::kCover:
      case Do::kUncover:
        now.window = step.to;
        break;
      case Do::kEnter:
        before_full = now.window;
        now.full = true, now.maximised = false;
        now.window = *now.screen;
        break;
      case Do::kLeave:
        now.full = false;
        now.window = before_full;
        now.maximised = step.maximise;
        break;
    }
  }
};

std::array<int, 4> box(const Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

TEST(FullScreen, a_managed_window_enters_and_leaves_and_comes_back_maximised_if_it_was) {
  for (const bool maximised : {false, true}) {
    const std::string what = maximised ? "maximised" : "windowed";
    FakeWindow w;
    w.now = WindowNow{{100, 80, 1280, 960}, false, maximised, true, Rect{0, 0, 1920, 1080}};
    FullScreenMemory memory;
    FullScreenStep step = memory.toggle(w.now);
    EXPECT_EQ(step.what, Do::kEnter) << what;
    w.apply(step);
    // Whatever the window manager reports meanwhile, leaving gives back what it was.
    step = memory.toggle(w.now);
    EXPECT_EQ(step.what, Do::kLeave) << what;
    EXPECT_EQ(step.maximise, maximised) << what;
    w.apply(step);
    EXPECT_EQ(box(w.now.window), box(Rect{100, 80, 1280, 960})) << what;
    EXPECT_EQ(memory.toggle(w.now).what, Do::kEnter) << what << ": and in again";
  }
}

TEST(FullScreen, with_no_window_manager_the_window_covers_the_screen_and_goes_back) {
  FakeWindow w;
  w.now = WindowNow{{200, 150, 640, 480}, false, false, false, Rect{0, 0, 1024, 768}};
  FullScreenMemory memory;
  FullScreenStep step = memory.toggle(w.now);
  ASSERT_EQ(step.what, Do::kCover);
  EXPECT_EQ(box(step.to), box(Rect{0, 0, 1024, 768}));
  w.apply(step);
  // Covering is not the window manager's full screen: the window's own flags say nothing of it.
  step = memory.toggle(w.now);
  ASSERT_EQ(step.what, Do::kUncover);
  EXPECT_EQ(box(step.to), box(Rect{200, 150, 640, 480}));
  w.apply(step);
  EXPECT_EQ(memory.toggle(w.now).what, Do::kCover) << "and covering again";
}

TEST(FullScreen, a_screen_of_unknown_bounds_makes_the_toggle_do_nothing) {
  FullScreenMemory memory;
  const WindowNow now{{0, 0, 640, 480}, false, false, false, std::nullopt};
  EXPECT_EQ(memory.toggle(now).what, Do::kNothing);
  EXPECT_EQ(memory.toggle(now).what, Do::kNothing) << "and remembers nothing";
  WindowNow managed = now;
  managed.managed = true;
  EXPECT_EQ(memory.toggle(managed).what, Do::kEnter) << "a window manager needs no bounds";
}

}  // namespace
