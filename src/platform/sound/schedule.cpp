// The trace's schedule (platform/sound/schedule.h).
#include "platform/sound/schedule.h"

namespace platform::trace {

// Keeps one anchor pair tying plot milliseconds to audio seconds, moved only when a step falls
// outside the accepted window or after restart().
Placement Schedule::place(double plot_ms, double now) {
  Placement p;
  p.at = audio_ + (plot_ms - plot_ms_) / 1000;
  if (anchored_ && p.at >= now + kLateSeconds && p.at <= now + kResyncSeconds) return p;
  const bool ahead = anchored_ && p.at > now + kResyncSeconds;
  anchored_ = true;
  // Too far ahead gives now + 0.47, otherwise now + 0.08.
  audio_ = now + (ahead ? kResyncSeconds - kCatchUpSeconds : kLeadSeconds);
  plot_ms_ = plot_ms;
  return Placement{audio_, true};
}

}  // namespace platform::trace
