// The desktop window's notes over the picture (where an F12 picture went): drawn on a copy of
// the screen that the window shows for a few seconds, never on the framebuffer itself, so that
// neither the program nor a saved picture ever sees them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Draws `lines` (UTF-8, in the program's font) in a framed box at the top of `screen`, 640x480
// palette indices; a line longer than the screen is cut.
void draw_note(uint8_t* screen, const std::vector<std::string>& lines);

// UTF-8 text as code page 850 bytes for the font; a character the code page lacks is '?'.
std::string cp850_from_utf8(const std::string& text);

}  // namespace platform
