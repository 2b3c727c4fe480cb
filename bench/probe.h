// Timestamps taken inside the instrumented benchmark build of the program (compiled with
// CURVANA_PROBE): when key events reach the window, when frames are presented, how long paced
// runs take. The desktop display calls these; in the normal build they do not exist.
#pragma once
#include <cstdint>

namespace probe {

// A key event put codes into the type-ahead buffer.
void key_arrived();
// The display presented the screen before waiting for a key: everything drawn so far is on the
// window. `changed` tells whether any pixel differed from the frame shown before.
void frame_shown(bool changed);
// delay(ms) was called; a run of delays ends at the next key read.
void waited(int16_t ms);
// The program asked for a key.
void key_wanted();

}  // namespace probe
