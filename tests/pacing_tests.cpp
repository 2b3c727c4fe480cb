// The pace of delay, driven by a fake clock: how long runs of delays take whatever the presents
// cost, when a stall restarts the pace, and how often the screen is looked after, under the
// window's rules and the page's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/pacing.h"

namespace {

using platform::PaceRules;
using platform::Pacing;

constexpr int64_t kMs = 1000000;
constexpr int64_t kFrame = platform::kWindowPace.frame_ns;

// A display on a clock that moves only when the pacing sleeps, when a look-after costs its time
// and when the program works.
struct FakeDisplay {
  explicit FakeDisplay(PaceRules rules, int64_t present_ns = 0)
      : pacing(rules), present_ns(present_ns) {}

  void wait(int ms) {
    pacing.wait(
        ms, [this] { return now; },
        [this](int64_t until) {
          sleeps.push_back(until - now);
          now = std::max(now, until);
        },
        [this] {
          looked_after.push_back(now);
          now += present_ns;
        });
  }
  // The program's own work between two delays.
  void work(int64_t ns) { now += ns; }

  Pacing pacing;
  int64_t present_ns;
  int64_t now = 0;
  std::vector<int64_t> looked_after;  // when each look-after began
  std::vector<int64_t> sleeps;        // how long each sleep was asked to last; 0 is a yield
};

std::string ms(int64_t ns) {
  return std::to_string(ns / kMs) + "." + std::to_string(ns % kMs) + " ms";
}

TEST(Pacing, a_run_of_1_ms_delays_takes_its_milliseconds_however_long_each_present_takes) {
  for (int64_t present : {int64_t{0}, 1 * kMs, 5 * kMs, 12 * kMs, 16 * kMs}) {
    SCOPED_TRACE("each present takes " + ms(present));
    FakeDisplay window(platform::kWindowPace, present);
    for (int k = 1; k <= 1000; ++k) {
      window.wait(1);
      ASSERT_GE(window.now, k * kMs) << "delay " << k << " returned early";
    }
    // The window sleeps to the deadline itself: the thousandth delay ends at 1000 ms exactly.
    EXPECT_EQ(window.pacing.deadline_ns(), 1000 * kMs)
        << "the window's pace restarted after a lateness below the threshold";
    EXPECT_EQ(window.now, 1000 * kMs) << "the window took " << ms(window.now);

    // The page keeps the same deadline; it sleeps only once a frame ahead and presents only at
    // the start of a delay, so its clock ends within a frame before to one present after it.
    FakeDisplay page(platform::kPagePace, present);
    for (int k = 0; k < 1000; ++k) page.wait(1);
    EXPECT_EQ(page.pacing.deadline_ns(), 1000 * kMs)
        << "the page's pace restarted after a lateness below the threshold";
    EXPECT_GT(page.now, 1000 * kMs - platform::kPagePace.min_sleep_ns) << "got " << ms(page.now);
    EXPECT_LE(page.now, 1000 * kMs + present) << "got " << ms(page.now);
  }
}

TEST(Pacing, only_a_stall_longer_than_the_threshold_restarts_the_pace_and_only_once) {
  // A stall of the program halfway through 1000 delays of 1 ms, with presents of 5 ms all along.
  // Up to the threshold (100 ms behind the deadline) the lost time is caught up and the run ends
  // on time; beyond it the pace starts again from the stall's end and the run ends that much
  // later, and no more: the presents after it do not restart the pace again.
  struct Case {
    int64_t stall;
    bool restarts;
  };
  for (const Case& c : {Case{1 * kMs, false}, Case{40 * kMs, false}, Case{90 * kMs, false},
                        Case{125 * kMs, true}, Case{250 * kMs, true}}) {
    SCOPED_TRACE("a stall of " + ms(c.stall));
    for (const PaceRules& rules : {platform::kWindowPace, platform::kPagePace}) {
      SCOPED_TRACE(rules.min_sleep_ns == 0 ? "the window" : "the page");
      FakeDisplay display(rules, 5 * kMs);
      int64_t behind = 0;  // how far behind the deadline the program is when the stall ends
      for (int k = 0; k < 1000; ++k) {
        if (k == 500) {
          display.work(c.stall);
          behind = display.now - display.pacing.deadline_ns();
          // The stall starts within a present, or the page's frame ahead, of the deadline.
          ASSERT_GT(behind, c.stall - std::max(5 * kMs, rules.min_sleep_ns));
          ASSERT_LT(behind, c.stall + 5 * kMs);
        }
        display.wait(1);
      }
      const int64_t end = 1000 * kMs + (c.restarts ? behind : 0);
      EXPECT_EQ(display.pacing.deadline_ns(), end)
          << (c.restarts ? "the pace should restart once, from the stall's end"
                         : "the pace should catch up, not restart");
      if (rules.min_sleep_ns == 0) {
        EXPECT_EQ(display.now, end) << "got " << ms(display.now);
      } else {  // the page may end up to a frame early; it never sleeps less than that
        EXPECT_LE(display.now, end + 5 * kMs) << "got " << ms(display.now);
        EXPECT_GT(display.now, end - rules.min_sleep_ns) << "got " << ms(display.now);
      }
    }
  }
}

TEST(Pacing, the_window_is_looked_after_exactly_once_a_frame_while_on_pace) {
  FakeDisplay window(platform::kWindowPace, 2 * kMs);
  for (int k = 0; k < 1000; ++k) window.wait(1);
  // Frames start at 0 and every 16.666667 ms after; the 61st would be after the run.
  ASSERT_EQ(window.looked_after.size(), 60u) << "look-afters in 1000 ms of 1 ms delays";
  for (size_t i = 0; i < window.looked_after.size(); ++i)
    EXPECT_EQ(window.looked_after[i], static_cast<int64_t>(i) * kFrame) << "frame " << i;
}

TEST(Pacing, the_screen_is_looked_after_once_a_frame_when_busy_behind_or_in_a_long_delay) {
  // The gaps between look-afters stay between one frame and one frame plus the longest step the
  // clock takes in each program.
  struct Program {
    const char* what;
    int64_t work;  // between two delays
    int delay_ms;
    int delays;
    int64_t longest_step;
  };
  for (const Program& p : {Program{"behind: 3 ms of work per 1 ms delay", 3 * kMs, 1, 400, 4 * kMs},
                           Program{"on pace with a little work", kMs / 4, 1, 1000, 1 * kMs},
                           Program{"five delays of 200 ms", 0, 200, 5, 1}}) {
    SCOPED_TRACE(p.what);
    FakeDisplay window(platform::kWindowPace);
    for (int k = 0; k < p.delays; ++k) {
      window.work(p.work);
      window.wait(p.delay_ms);
    }
    const std::vector<int64_t>& t = window.looked_after;
    ASSERT_GE(t.size(), static_cast<size_t>(window.now / (kFrame + p.longest_step)));
    for (size_t i = 1; i < t.size(); ++i) {
      EXPECT_GE(t[i] - t[i - 1], kFrame) << "look-after " << i << " at " << ms(t[i]);
      EXPECT_LT(t[i] - t[i - 1], kFrame + p.longest_step) << "look-after " << i;
    }
  }
}

TEST(Pacing, the_page_sleeps_once_a_frame_and_yields_once_a_frame_when_behind) {
  // On pace: after the first delay's yield, the program runs a frame's worth of delays ahead and
  // sleeps it off, 17 delays of 1 ms a sleep; the browser handles events while the program sleeps,
  // so a long delay is one sleep (with what was ahead before it).
  FakeDisplay page(platform::kPagePace);
  for (int k = 0; k < 400; ++k) page.wait(1);
  page.wait(300);
  const int64_t frame_of_delays = (platform::kPagePace.min_sleep_ns + kMs - 1) / kMs * kMs;
  ASSERT_EQ(frame_of_delays, 17 * kMs);
  ASSERT_EQ(page.sleeps.size(), 25u);  // the yield, 23 sleeps of 17 ms, the long one
  EXPECT_EQ(page.sleeps.front(), 0);
  for (size_t i = 1; i + 1 < page.sleeps.size(); ++i)
    EXPECT_EQ(page.sleeps[i], frame_of_delays) << "sleep " << i;
  EXPECT_EQ(page.sleeps.back(), (400 - 23 * 17 + 300) * kMs);
  EXPECT_EQ(page.now, 700 * kMs);

  // Behind (2 ms of work per 1 ms delay): never a real sleep, one yield every frame.
  FakeDisplay behind(platform::kPagePace);
  std::vector<int64_t> yields;
  for (int k = 0; k < 300; ++k) {
    behind.work(2 * kMs);
    size_t before = behind.sleeps.size();
    behind.wait(1);
    for (size_t i = before; i < behind.sleeps.size(); ++i) {
      EXPECT_EQ(behind.sleeps[i], 0) << "delay " << k;
      yields.push_back(behind.now);
    }
  }
  ASSERT_GE(yields.size(), static_cast<size_t>(behind.now / (kFrame + 2 * kMs)));
  for (size_t i = 1; i < yields.size(); ++i) {
    EXPECT_GE(yields[i] - yields[i - 1], kFrame) << "yield " << i;
    EXPECT_LT(yields[i] - yields[i - 1], kFrame + 2 * kMs) << "yield " << i;
  }

  // A key read is the browser's turn too: the next yield is a frame after it.
  behind.pacing.yielded(behind.now);
  const int64_t read_at = behind.now;
  size_t before = behind.sleeps.size();
  while (behind.now < read_at + kFrame + 4 * kMs) {
    behind.work(2 * kMs);
    behind.wait(1);
  }
  ASSERT_EQ(behind.sleeps.size(), before + 1);
}

TEST(Pacing, reopening_the_screen_starts_the_pace_afresh) {
  FakeDisplay window(platform::kWindowPace);
  for (int k = 0; k < 10; ++k) window.wait(1);
  window.work(50 * kMs);  // text mode for a while: no catching up on return
  window.pacing.restart();
  const int64_t back = window.now;
  window.wait(1);
  EXPECT_EQ(window.now, back + 1 * kMs);
}

}  // namespace

// How many delays of 1 ms the page may run ahead of the clock: a frame's worth.
constexpr int kAhead = platform::kPagePace.min_sleep_ns / kMs + 2;

// A page whose timers the browser throttles while it is hidden: a sleep then ends only at the
// next whole `throttle_ns` of the clock (about a second in a background tab, a minute after five
// minutes there), or never while frozen, but at once when the page is shown again at `shown_at`.
struct HiddenPage {
  explicit HiddenPage(int64_t throttle_ns) : throttle_ns(throttle_ns) {}

  void wait(int ms) {
    pacing.wait(
        ms, [this] { return now; },
        [this](int64_t until) {
          ++sleeps;
          int64_t wake = std::max(now, until);
          if (hidden) {
            wake = throttle_ns ? (wake + throttle_ns - 1) / throttle_ns * throttle_ns : INT64_MAX;
            if (wake >= shown_at) {
              wake = std::max(until, shown_at);
              hidden = false;
              pacing.set_hidden(false);
            }
          }
          now = wake;
        },
        [this] { looked_after.push_back(now); });
  }
  void hide() {
    hidden = true;
    pacing.set_hidden(true);
  }

  Pacing pacing{platform::kPagePace};
  int64_t throttle_ns;
  int64_t shown_at = INT64_MAX;
  bool hidden = false;
  int64_t now = 0;
  int sleeps = 0;
  std::vector<int64_t> looked_after;
};

TEST(Pacing, a_hidden_or_frozen_page_keeps_the_wall_clock_pace_and_is_on_time_when_shown) {
  struct Case {
    const char* what;
    int64_t throttle_ns;  // 0: frozen, no timer runs until shown
  } cases[] = {
      {"a background tab waking once a second", 1000 * kMs},
      {"a tab hidden for long, waking once a minute", 60000 * kMs},
      {"a frozen page", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HiddenPage page(c.throttle_ns);
    int delays = 0;
    while (page.now < 2000 * kMs) page.wait(1), ++delays;
    page.hide();
    page.shown_at = 32000 * kMs;  // 30 s hidden
    const size_t looked_before = page.looked_after.size();
    while (page.hidden) page.wait(1), ++delays;
    // Every look-after since hiding came after the page was shown, and only once it had caught up.
    for (size_t i = looked_before; i < page.looked_after.size(); ++i)
      EXPECT_GE(page.looked_after[i], page.shown_at);
    // Shown: the delays that were due run at once, without a sleep, yield or present in between.
    const int sleeps_at_show = page.sleeps;
    const size_t looked_at_show = page.looked_after.size();
    for (int k = 0; k < 40000 && delays < page.now / kMs; ++k) page.wait(1), ++delays;
    EXPECT_EQ(page.now, page.shown_at) << "catching up took no time on this clock";
    EXPECT_EQ(page.sleeps, sleeps_at_show);
    EXPECT_EQ(page.looked_after.size(), looked_at_show);
    // Then on at one delay a millisecond, looked after once a frame again (a frame rounded up to
    // the page's sleeps).
    while (page.now < 34000 * kMs) page.wait(1), ++delays;
    EXPECT_NEAR(delays, 34000, kAhead);
    EXPECT_GE(page.looked_after.size(),
              looked_at_show + 2000 * kMs / (kFrame + platform::kPagePace.min_sleep_ns));
  }
}

TEST(Pacing, a_stall_while_seen_still_restarts_the_pace_after_the_page_was_hidden_once) {
  HiddenPage page(1000 * kMs);
  int delays = 0;
  while (page.now < 1000 * kMs) page.wait(1), ++delays;
  page.hide();
  page.shown_at = 3000 * kMs;
  while (page.hidden) page.wait(1), ++delays;
  while (page.now < 4000 * kMs) page.wait(1), ++delays;
  EXPECT_NEAR(delays, 4000, kAhead) << "caught up after being shown";
  // A stall of 5 s while seen (a debugger, a busy machine): the pace starts again from now.
  page.now += 5000 * kMs;
  while (page.now < 10000 * kMs) page.wait(1), ++delays;
  EXPECT_NEAR(delays, 5000, kAhead);
}
