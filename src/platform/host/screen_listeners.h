// The features that watch the graphics library and the console services, added to their
// listener list (platform/library/observers.h) by whatever starts the program: the desktop's
// start-up, the page, the test tools, the fuzzers and the benchmarks.
#pragma once

namespace platform {

// Adds, once, in this order: the screen's text model and the plot log (they follow every drawing
// operation), then the screen reader (it reads the text model before each key is read and after
// each delay) and the audio trace (it turns plot steps into sound while a sink is installed).
void install_screen_listeners();

}  // namespace platform
