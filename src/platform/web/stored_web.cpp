// What the program holds, for the page: how many equations (leaving a page that holds some asks
// first) and their texts (the link that enters them again, the lines a teacher keeps); and the
// set a link gives, entered at start. The stored equations are read from the program's state
// (platform/view/program_view.h): exact where reading the board from the screen would have to guess
// (the editor open over a panel, the plot screen covering the board).
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/view/equation_set.h"
#include "platform/library/keyqueue.h"
#include "platform/view/program_view.h"

namespace {

// The texts of the stored equations, in UTF-8.
std::vector<std::string> stored_texts() {
  std::vector<std::string> texts;
  for (int n = 1; n <= platform::program_view::stored_count(); ++n)
    texts.push_back(platform::slot_text(platform::program_view::stored_slot(n)));
  return texts;
}

// Where the page writes a link's fragment (UTF-8, ending in a zero byte).
constexpr int kFragmentBytes = 8192;
char fragment[kFragmentBytes];

std::string answer;  // the last text handed to the page, kept until the next call

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int curvana_equations_stored() {
  return platform::program_view::stored_count();
}

EMSCRIPTEN_KEEPALIVE char* curvana_fragment_buffer() {
  return fragment;
}
EMSCRIPTEN_KEEPALIVE int curvana_fragment_bytes() {
  return kFragmentBytes;
}

// The fragment in the buffer: null when it holds no set of equations; otherwise "" when its set
// can be typed, and then with `enter` its strokes wait for the program's first key reads
// (platform::start_keys); or the message that refuses it, and nothing is entered.
EMSCRIPTEN_KEEPALIVE const char* curvana_link_equations(int enter) {
  fragment[kFragmentBytes - 1] = 0;
  std::vector<platform::GivenEquation> given;
  if (!platform::equations_from_fragment(fragment, given)) return nullptr;
  std::vector<platform::KeyCodes> strokes;
  if (!platform::equation_strokes(given, strokes, answer)) return answer.c_str();
  if (enter) platform::start_keys() = platform::KeyFeed(std::move(strokes));
  answer.clear();
  return answer.c_str();
}

// The fragment, without "#", of a link that enters the stored set again.
EMSCRIPTEN_KEEPALIVE const char* curvana_stored_fragment() {
  answer = platform::fragment_of(stored_texts());
  return answer.c_str();
}

// The stored set as a text file, one equation a line (what --equacoes reads).
EMSCRIPTEN_KEEPALIVE const char* curvana_stored_lines() {
  answer = platform::lines_of(stored_texts());
  return answer.c_str();
}
}
