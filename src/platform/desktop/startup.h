// The desktop program's start-up: its command line, read into the options before the program runs.
#pragma once
#include <string>
#include <vector>

#include "platform/host/options.h"

namespace platform {

// What the command line asks for.
struct CommandLine {
  enum class Action { run, help, version, error };
  Action action = Action::run;
  Options options;
  std::string bad;  // with Action::error: the argument not understood, as given
  std::string why;  // with Action::error: what is wrong with it, for the message
  // The equations to enter at start, in the order given: texts, and files of them.
  struct Equations {
    bool file = false;  // `value` names a file of equations ("-": standard input)
    std::string value;
  };
  std::vector<Equations> equations;
  // A note for standard error that does not stop the program (a CURVANA_FALA value not
  // understood); empty when there is none.
  std::string warning;
};

// What CURVANA_FALA asks for (null: unset). Off: unset, empty, 0, false, no, off, não, nao, n;
// on: 1, true, yes, on, sim, s, y; any letter case, spaces around ignored.
struct SpeechSetting {
  bool on = false;
  bool understood = true;
};
SpeechSetting speech_from_environment(const char* value);

// Reads the arguments after the program's name, left to right; `speech_env` is the value of
// CURVANA_FALA (null when unset). Pure: prints nothing and changes no global state.
CommandLine parse_command_line(int argc, const char* const* argv, const char* speech_env);

// The usage text of --help, in Portuguese, ending in a line break.
std::string usage_text();
// The text of --version, ending in a line break.
std::string version_text();

// The desktop program's entry: reads the command line, answers --help and --version, refuses an
// unknown argument, an equation it cannot type or a file it cannot read with status 2, and
// otherwise fills in options() and the equations to enter (start_keys()) and returns program()'s
// status. None of the answers opens a display. --help and --version end with status 1 when their
// text cannot be written (a closed or full standard output).
int start(int argc, char** argv, int (*program)());

}  // namespace platform
