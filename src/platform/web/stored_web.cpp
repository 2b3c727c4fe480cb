// What the program holds, for the page: how many equations (leaving a page that holds some asks
// first) and their texts (the link that enters them again, the lines a teacher keeps); and the
// set a link gives, entered at start. The stored equations are read from the program's state
// (platform/view/program_view.h): exact where reading the board from the screen would have to guess
// (the editor open over a panel, the plot screen covering the board).
#include <string>
#include <vector>

#include "platform/library/keyqueue.h"
#include "platform/view/equation_set.h"
#include "platform/view/program_view.h"
#include "platform/web/page.h"

namespace platform {

namespace {

// The texts of the stored equations, in UTF-8.
std::vector<std::string> stored_texts() {
  std::vector<std::string> texts;
  for (int n = 1; n <= program_view::stored_count(); ++n)
    texts.push_back(slot_text(program_view::stored_slot(n)));
  return texts;
}

std::string refusal;  // the last message refusing a link's set

}  // namespace

int page::stored_count() {
  return program_view::stored_count();
}

const char* page::link_equations(const char* fragment, bool enter) {
  std::vector<GivenEquation> given;
  if (!equations_from_fragment(fragment, given)) return nullptr;
  std::vector<KeyCodes> strokes;
  if (!equation_strokes(given, strokes, refusal)) return refusal.c_str();
  if (enter) start_keys() = KeyFeed(std::move(strokes));
  refusal.clear();
  return refusal.c_str();
}

std::string page::stored_fragment() {
  return fragment_of(stored_texts());
}

std::string page::stored_lines() {
  return lines_of(stored_texts());
}

}  // namespace platform
