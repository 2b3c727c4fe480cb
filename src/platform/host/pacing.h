// The pace of delay for the interactive displays: a running deadline, and when to look after the
// screen, sleep or return, decided over a clock the display passes in.
#pragma once
#include <cstdint>

#include "platform/library/observers.h"

namespace platform {

// How a display paces delay. Times are nanoseconds on the display's own monotonic clock.
struct PaceRules {
  // While the program is busy the screen is looked after (events handled, what was drawn
  // presented) once a frame: at most about 60 times a second, and at least that often.
  int64_t frame_ns = 16666667;
  // After a stall this far behind the deadline (a window drag, a busy machine) the pace starts
  // again from now instead of catching up in a burst.
  int64_t resync_ns = 100000000;
  // A sleep shorter than this is not taken; the running deadline carries the time to a later one.
  int64_t min_sleep_ns = 0;
  // Sleeps end at the next frame, so that a long delay still looks after the screen; a host that
  // handles its events while the program sleeps has no need.
  bool wake_for_frames = true;
  // A program behind its deadline never sleeps; a host that only gets its turn during a sleep is
  // then given a zero sleep once a frame.
  bool yield_each_frame = false;
};

// The desktop window: clock_nanosleep is exact to well under a millisecond, and the window's
// events are pumped by the program itself.
inline constexpr PaceRules kWindowPace{};
// The page: the browser delivers keys and shows the canvas only while the program is suspended
// in a sleep, and every sleep costs the browser a timer task and the program an unwinding and
// rewinding of its stack. So the page sleeps once a frame, when the program is a frame ahead,
// which is as often as anyone can see the canvas change; more often measured a quarter more CPU
// while plotting (bench/: browser CPU). Timers shorter than about 4 ms are stretched anyway.
inline constexpr PaceRules kPagePace{16666667, 100000000, 16666667, false, true};

class Pacing {
 public:
  enum class Do { kLookAfter, kSleep, kReturn };
  struct Step {
    Do what;
    int64_t until_ns = 0;  // for kSleep: when to wake; now or earlier is a bare yield
  };

  explicit Pacing(PaceRules rules = kWindowPace) : rules_(rules) {}

  // The pace starts afresh at the next delay (the screen was opened again).
  void restart() { paced_ = false; }
  // A delay of `ms` begins at `now_ns`: the running deadline moves on by `ms`.
  void begin(int64_t now_ns, int ms);
  // What the display does next at `now_ns`; ask again after doing it, until kReturn.
  Step next(int64_t now_ns);
  // The host had its turn outside delay (the program waited for a key).
  void yielded(int64_t now_ns) { last_yield_ns_ = now_ns; }
  // Whether the screen can be seen: a page in a background tab, minimised or covered is hidden,
  // and one the browser froze stops altogether. Its timers then wake it rarely (about once a
  // second, later once a minute), so the pace does not restart at each wake: the delays that are
  // due run back to back, with nothing looked after or yielded in between, until the deadline is
  // ahead again; then the pace sleeps to it. Shown again, a page still behind catches up the same
  // way once and goes on at its pace; only a stall while seen restarts the pace.
  void set_hidden(bool hidden);

  // One whole delay: now() reads the clock, sleep_until(t) blocks until the clock reads t (the
  // page's sleep blocks through Asyncify), look_after() handles the screen's events and presents.
  template <class Now, class SleepUntil, class LookAfter>
  void wait(int ms, Now&& now, SleepUntil&& sleep_until, LookAfter&& look_after) {
    begin(now(), ms);
    for (;;) {
      Step s = next(now());
      if (s.what == Do::kReturn) return;
      if (s.what == Do::kLookAfter)
        look_after();
      else
        sleep_until(s.until_ns);
    }
  }

  int64_t deadline_ns() const { return deadline_ns_; }

 private:
  PaceRules rules_;
  bool paced_ = false;
  int64_t deadline_ns_ = 0;
  int64_t next_frame_ns_ = INT64_MIN;  // when the screen is next looked after
  int64_t last_yield_ns_ = INT64_MIN / 2;
  Do last_ = Do::kReturn;
  bool hidden_ = false;
  bool unseen_ = false;  // hidden since the pace was last kept while seen
};

// Watches a display's timing from outside: the benchmark build installs one to timestamp key
// arrivals, frames shown and runs of delays. The program installs none. The delays and the key
// reads it hears as the last of the library's listeners (waited, key_wanted), the rest from the
// display.
class PaceObserver : public ScreenListener {
 public:
  // A key event put codes into the type-ahead buffer.
  virtual void key_arrived() {}
  // The display presented before waiting for a key; `changed`: some pixel differed from before.
  virtual void frame_shown(bool changed) { (void)changed; }
};

// The observer installed, or one that does nothing. Installing one adds it to the library's
// listeners and takes the one before off them.
PaceObserver& pace_observer();
void set_pace_observer(PaceObserver* observer);

}  // namespace platform
