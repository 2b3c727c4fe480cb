// The running deadline of delay and the steps a display takes to keep it.
#include "platform/host/pacing.h"

#include <algorithm>

namespace platform {

void Pacing::begin(int64_t now_ns, int ms) {
  // Lateness up to the threshold is caught up: the following delays return at once until the
  // pace is kept again, so a run of delays takes the time it asks for however long the presents
  // in between took. Only a longer stall starts the pace again from now.
  if (!paced_ || (now_ns - deadline_ns_ > rules_.resync_ns && !unseen_)) deadline_ns_ = now_ns;
  paced_ = true;
  deadline_ns_ += static_cast<int64_t>(ms) * 1000000;
}

void Pacing::set_hidden(bool hidden) {
  hidden_ = hidden;
  if (hidden) unseen_ = true;
}

Pacing::Step Pacing::next(int64_t now_ns) {
  const Do before = last_;
  if (before == Do::kSleep) last_yield_ns_ = now_ns;  // the host has just had its turn
  const int64_t ahead = deadline_ns_ - now_ns;
  if (unseen_ && !hidden_ && ahead > 0) unseen_ = false;  // seen and on pace again
  if (unseen_) {
    // Nobody sees the steps: the due ones run at once, and the host's turn comes only in a sleep
    // to the deadline, which the throttled timers stretch.
    last_ = ahead > 0 ? Do::kSleep : Do::kReturn;
    return ahead > 0 ? Step{Do::kSleep, deadline_ns_} : Step{Do::kReturn};
  }
  Step step{Do::kReturn};
  // The screen is looked after once a frame, never twice without a sleep between: a present
  // slower than a frame must not keep the delay from returning.
  if (before != Do::kLookAfter && now_ns >= next_frame_ns_) {
    next_frame_ns_ = now_ns + rules_.frame_ns;
    step = Step{Do::kLookAfter};
  } else if (ahead > 0 && ahead >= rules_.min_sleep_ns) {
    step = Step{Do::kSleep,
                rules_.wake_for_frames ? std::min(deadline_ns_, next_frame_ns_) : deadline_ns_};
  } else if (rules_.yield_each_frame && now_ns - last_yield_ns_ >= rules_.frame_ns) {
    step = Step{Do::kSleep, now_ns};
  }
  last_ = step.what;
  return step;
}

namespace {
PaceObserver quiet;
PaceObserver* installed = &quiet;
}  // namespace

PaceObserver& pace_observer() {
  return *installed;
}

void set_pace_observer(PaceObserver* observer) {
  if (installed != &quiet) remove_listener(installed);
  installed = observer ? observer : &quiet;
  if (observer) add_listener(observer, ListenerRank::kTiming);
}

}  // namespace platform
