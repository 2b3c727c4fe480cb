// The audio trace on the desktop: SDL2's audio device playing the plot steps.
#pragma once

namespace platform {

// Opens the audio device and installs the trace; does nothing when it already runs. Without an
// audio device the program goes on silently after one line on standard error.
void start_sdl_trace();

}  // namespace platform
