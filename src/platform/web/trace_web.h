// The audio trace in the browser: the plot steps placed on the page's audio clock and handed to
// web/sound.js, which plays them with Web Audio from the synthesiser's own constants.
#pragma once
namespace platform {

// Turns the trace on or off (the page's "Som" control).
void set_web_trace(bool on);

}  // namespace platform
