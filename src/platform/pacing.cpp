// The running deadline of delay and the steps a display takes to keep it.
#include "platform/pacing.h"

#include <algorithm>

namespace platform {

void Pacing::begin(int64_t now_ns, int ms) {
  // Lateness up to the threshold is caught up: the following delays return at once until the
  // pace is kept again, so a run of delays takes the time it asks for however long the presents
  // in between took. Only a longer stall starts the pace again from now.
  if (!paced_ || now_ns - deadline_ns_ > rules_.resync_ns) deadline_ns_ = now_ns;
  paced_ = true;
  deadline_ns_ += static_cast<int64_t>(ms) * 1000000;
}

Pacing::Step Pacing::next(int64_t now_ns) {
  const Do before = last_;
  if (before == Do::kSleep) last_yield_ns_ = now_ns;  // the host has just had its turn
  Step step{Do::kReturn};
  // The screen is looked after once a frame, never twice without a sleep between: a present
  // slower than a frame must not keep the delay from returning.
  if (before != Do::kLookAfter && now_ns >= next_frame_ns_) {
    next_frame_ns_ = now_ns + rules_.frame_ns;
    step = Step{Do::kLookAfter};
  } else if (const int64_t ahead = deadline_ns_ - now_ns;
             ahead > 0 && ahead >= rules_.min_sleep_ns) {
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
  installed = observer ? observer : &quiet;
}

}  // namespace platform
