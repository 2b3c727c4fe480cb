// The trace's schedule on a fake audio clock: a step goes a lead after it was drawn, the steps
// follow one another as the plot's clock has them, a plot that falls behind the audio starts the
// placement afresh, and one that runs ahead is brought a little nearer.
#include <gtest/gtest.h>

#include "platform/sound/schedule.h"

namespace {

using platform::trace::kCatchUpSeconds;
using platform::trace::kLateSeconds;
using platform::trace::kLeadSeconds;
using platform::trace::kResyncSeconds;
using platform::trace::Placement;
using platform::trace::Schedule;

}  // namespace

TEST(Schedule, places_steps_back_to_back_a_lead_ahead_and_starts_afresh_when_off_the_clock) {
  // One schedule through the rows in order: the step's start on the plot's clock, the audio
  // clock when it is placed, and where it goes. `edge`: the step that goes as far ahead as the
  // schedule allows, once the audio clock has stopped at 11.091 s.
  const double edge = 1012 + 1000 * (kResyncSeconds - kLeadSeconds);
  struct Row {
    const char* what;
    bool restart_first;
    double plot_ms, now;
    double at;
    bool resync;
  } rows[] = {
      {"the first step: a lead from now", false, 0, 10.0, 10.0 + kLeadSeconds, true},
      {"the next, at once after it", false, 1, 10.0, 10.001 + kLeadSeconds, false},
      {"a batch later, the audio having moved on", false, 40, 10.03, 10.04 + kLeadSeconds, false},
      {"the plot's clock in step with the audio", false, 1000, 11.0, 11.0 + kLeadSeconds, false},
      // The plot stalled for 80 ms: its next step would sound now, 10 ms ahead at the least.
      {"just soon enough", false, 1010, 11.09 - kLateSeconds - 1e-6, 11.01 + kLeadSeconds, false},
      {"too late: afresh from now", false, 1011, 11.09, 11.09 + kLeadSeconds, true},
      {"then back to back again", false, 1012, 11.09, 11.091 + kLeadSeconds, false},
      // The audio stalled while the plot went on: the step goes as far ahead as allowed...
      {"just near enough", false, edge, 11.091 + 1e-6, 11.091 + kResyncSeconds, false},
      // ...and one step more is too far: brought a little nearer, and what was placed from there
      // on is dropped.
      {"too far ahead: brought nearer", false, edge + 1, 11.091,
       11.091 + kResyncSeconds - kCatchUpSeconds, true},
      {"then on from there", false, edge + 2, 11.091, 11.092 + kResyncSeconds - kCatchUpSeconds,
       false},
      // A burst of steps with the audio clock held: they go as far as allowed each time.
      {"a burst", false, edge + 1 + 1000 * kCatchUpSeconds, 11.091 + 1e-6, 11.091 + kResyncSeconds,
       false},
      {"a burst, brought nearer again", false, edge + 2 + 1000 * kCatchUpSeconds, 11.091,
       11.091 + kResyncSeconds - kCatchUpSeconds, true},
      {"the explorer moved on: afresh", true, 2000, 11.1, 11.1 + kLeadSeconds, true},
      {"and on from there", false, 2010, 11.1, 11.11 + kLeadSeconds, false},
  };
  Schedule schedule;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.restart_first) schedule.restart();
    const Placement p = schedule.place(r.plot_ms, r.now);
    EXPECT_NEAR(p.at, r.at, 1e-9);
    EXPECT_EQ(p.resync, r.resync);
  }
}

TEST(Schedule, keeps_the_sound_within_its_bounds_of_the_picture_whatever_the_two_clocks_do) {
  // The audio clock running at a rate of its own against the plot's, one 1 ms step at a time for
  // 5 s of plot: every step sounds between kLateSeconds and kResyncSeconds ahead, and the steps
  // between two fresh starts are exactly their lengths apart.
  for (double rate : {0.0, 0.5, 0.97, 1.0, 1.03, 2.0, 10.0}) {
    SCOPED_TRACE(rate);
    Schedule schedule;
    double previous = 0;
    int afresh = 0;
    for (int ms = 0; ms < 5000; ++ms) {
      const double now = 3.0 + rate * ms / 1000;
      const Placement p = schedule.place(ms, now);
      EXPECT_GE(p.at, now + kLateSeconds - 1e-9) << ms;
      EXPECT_LE(p.at, now + kResyncSeconds + 1e-9) << ms;
      if (!p.resync) {
        EXPECT_NEAR(p.at - previous, 0.001, 1e-9) << ms;
      }
      afresh += p.resync;
      previous = p.at;
    }
    // In step, or nearly, a single start; the further apart the clocks, the more.
    if (rate == 1.0) {
      EXPECT_EQ(afresh, 1);
    } else if (rate == 0.97 || rate == 1.03) {
      EXPECT_LE(afresh, 2 + 5 * 0.03 / kLeadSeconds);
    } else if (rate == 0.0) {
      // A stalled clock: the first start, then brought nearer once the steps have gone from
      // the lead to the bound, and again after every kCatchUpSeconds of steps and one more.
      EXPECT_NEAR(afresh, 1 + (5 - (kResyncSeconds - kLeadSeconds)) / (kCatchUpSeconds + 0.001), 1);
    }
  }
}
