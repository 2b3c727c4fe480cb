// The audio trace in the browser: the plot steps placed on the page's audio clock and handed to
// web/sound.js, which plays them with Web Audio from the synthesiser's own constants.
#pragma once
#include <vector>

namespace platform {

// Turns the trace on or off (the page's "Som" control).
void set_web_trace(bool on);

// The synthesiser's constants as the page reads them (platform/sound/synth.h), in this order: the
// sample rate, the tone's, the noise's and the cues' levels, the gain's and the pitch's glide
// times, the noise's cut-off; then the notes of the curve's, the hint's and the point's cues,
// each cue as its count of notes and every note's start, length and pitch.
const std::vector<double>& synth_constants();

}  // namespace platform
