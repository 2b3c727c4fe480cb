// The user's choices that the displays consult: set once at start-up (the desktop program's
// command line and environment, the page's remembered controls), read wherever a display decides.
#pragma once

namespace platform {

struct Options {
  // Exact square pixels: the picture is scaled by the largest whole number that fits, never by a
  // fraction (desktop: --escala-inteira; page: its "Escala inteira" control).
  bool whole_scale = false;
  // Announcements of the screen to the system's speech service (desktop: --fala or
  // CURVANA_FALA=1; the page mirrors the screen for assistive technology at all times).
  bool speech = false;
  // The audio trace of the plot screen (desktop: --som; page: its "Som" control).
  bool trace = false;
  // The page's copy of the screen for screen readers, which the page keeps at all times.
  bool screen_copy = false;
};

// The options in force; the start-up code fills them in before the program runs.
Options& options();

}  // namespace platform
