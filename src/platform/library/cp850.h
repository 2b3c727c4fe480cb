// Code page 850 text as UTF-8, for whatever reads the screen's texts aloud.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Every byte as its character: 0x20 to 0x7E as themselves, 0x80 to 0xFF through the code page,
// and the control bytes below 0x20 (which the program never draws as text) as spaces.
std::string utf8_from_cp850(std::string_view bytes);

}  // namespace platform
