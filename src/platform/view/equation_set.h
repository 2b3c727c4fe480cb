// A set of equations handed to the program from outside (a link, the command line, a file): the
// texts checked and turned into the key strokes a student types to enter them, and the texts of a
// stored set written back as a link's fragment or as lines of text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/pc_keys.h"      // Required for: KeyCodes
#include "platform/view/program_view.h"  // Required for: kSlots, kLongestText

namespace platform {

// What the equation book holds: six equations of at most 20 characters each.
constexpr int kMostEquations = program_view::kSlots;
constexpr int kLongestEquation = program_view::kLongestText;

// One equation as given, with where it came from for the messages ("FILE:LINE", or empty).
struct GivenEquation {
  std::string text;  // UTF-8
  std::string origin;
};

// The key strokes that enter `texts` from the program's first screen, exactly as typed there: for
// each text in order, Enter on "Novo" (highlighted at start and after every "Novo"), the text's
// characters, and Enter. Every text is checked first: the editor's characters ("0" to "9", "+",
// "-", "=", "(", ")", "x", "y", "c", "s", "t"), the squared sign written "²", "<" or "^2" (typed
// as "<", the key that enters it), spaces ignored; at most 20 characters and six texts. On the
// first refusal returns false with a short Portuguese message naming the text and the character
// in `error`, and `strokes` is left empty: nothing of a refused set is typed.
bool equation_strokes(const std::vector<GivenEquation>& texts, std::vector<KeyCodes>& strokes,
                      std::string& error);

// The equations of a text file, one a line: "#" starts a comment that runs to the end of the line;
// lines left blank are skipped; a carriage return before a line break is dropped. Each is marked
// with `name` and its line number.
std::vector<GivenEquation> equation_lines(std::string_view file, const std::string& name);

// The equations of a link's fragment, "eq=TEXT;TEXT;..." (with or without the leading "#"), each
// text percent-encoded (UTF-8). Empty texts are skipped, like blank lines. False when the
// fragment is not such a list (then the page has no set to enter).
bool equations_from_fragment(std::string_view fragment, std::vector<GivenEquation>& texts);

// The text of a stored slot (code page 850 bytes up to the first zero, at most 20) in UTF-8,
// the squared sign as "²".
std::string slot_text(const char* slot);

// The fragment, without "#", of a link that enters `texts` (UTF-8): "eq=" and the texts
// percent-encoded, separated by ";". Only digits, letters, "-", "(" and ")" stay as they are.
std::string fragment_of(const std::vector<std::string>& texts);

// `texts` as a file that equation_lines reads back: a comment line, then one equation a line.
std::string lines_of(const std::vector<std::string>& texts);

}  // namespace platform
