// The spoken form of the screen's text: what a speech synthesiser is given, so that it says the
// mathematics the screen shows. Speech engines drop or misread signs and marks (espeak-ng says
// nothing for a minus after "=", "," or a letter, reads "2º" as "dois o", "2.00" as "dois zero
// zero" and x' like x''), so every sign is written out as the words a teacher reads aloud.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// `text` (UTF-8, as the announcements carry it) in words: "x''=-2.00" gives
// "x duas linhas igual a menos 2 vírgula 00", "2º Grau:" gives "segundo grau:". Only speech is
// given this form; the page's copy of the screen keeps the exact text for braille and review.
std::string spoken_form(std::string_view text);

}  // namespace platform
