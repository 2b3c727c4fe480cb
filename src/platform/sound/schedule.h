// When the trace's steps sound: each step is placed on the player's audio clock, a short lead
// after it was drawn, the steps one after the other as the plot's clock has them. Plain C++, the
// one rule of both players: the desktop's audio thread (platform/desktop/trace_sdl.cpp) and the
// page's Web Audio graph (platform/web/trace_web.cpp places, web/sound.js plays).
#pragma once

namespace platform::trace {

// The times are the ones the page had found for itself, the harder of the two places (a browser's
// main thread is held up by frames, timers and other pages; the desktop's audio thread asks every
// 21 ms on the device's own clock), and they serve the desktop as well.
//
// Seconds from a step drawn to its sound when the placement starts afresh: room for the page's
// batches of steps and a browser frame or two of a busy page, and well under the eighth of a
// second a sound may trail its picture before it is heard as late.
constexpr double kLeadSeconds = 0.08;
// A step that would sound further ahead of the audio clock than this (the plot ran ahead: the
// audio device's clock runs slow or stalled, or a page caught up on a burst of steps) is brought
// kCatchUpSeconds nearer, and what was placed from there on is dropped: the sound keeps up by
// dropping a little of itself at a time rather than leaping back. Half a second: a device clock
// a percent or two slow (SDL's file driver on a loaded machine) takes twenty seconds of plot and
// more to come this far.
constexpr double kResyncSeconds = 0.5;
// More than the desktop device's period (21 ms) and a batch of the page's steps, so that the steps
// given before the clock moves on do not each start afresh.
constexpr double kCatchUpSeconds = 0.03;
// A step that would sound sooner than this (the plot fell behind: the sound ran dry) starts
// afresh too, rather than sounding in part or not at all.
constexpr double kLateSeconds = 0.01;

struct Placement {
  double at = 0;        // on the audio clock, in seconds
  bool resync = false;  // afresh: what was placed at `at` or later is to be dropped
};

class Schedule {
 public:
  // Where the step that begins `plot_ms` milliseconds into the plot's clock goes, the audio clock
  // being at `now` seconds.
  Placement place(double plot_ms, double now);
  // The next step starts afresh (the explorer's cursor moved on; the sound was turned on again).
  void restart() { anchored_ = false; }

 private:
  bool anchored_ = false;
  double audio_ = 0, plot_ms_ = 0;  // a step of the plot's clock at plot_ms_ sounds at audio_
};

}  // namespace platform::trace
