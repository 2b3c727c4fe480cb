// The desktop program's command line: which arguments run, answer or are refused, and the
// options they set.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/startup.h"

namespace {

using Action = platform::CommandLine::Action;

struct Case {
  std::vector<const char*> args;
  const char* speech_env;
  Action action;
  bool whole_scale, speech, trace;
  const char* bad;
};

TEST(CommandLine, reads_each_argument_into_an_action_and_the_options) {
  const Case cases[] = {
      {{}, nullptr, Action::run, false, false, false, ""},
      {{"--escala-inteira"}, nullptr, Action::run, true, false, false, ""},
      {{"--fala"}, nullptr, Action::run, false, true, false, ""},
      {{"--som"}, nullptr, Action::run, false, false, true, ""},
      {{"--som", "--escala-inteira", "--fala"}, nullptr, Action::run, true, true, true, ""},
      {{"--fala", "--fala"}, nullptr, Action::run, false, true, false, ""},
      // The environment turns speech on for launchers; only a non-empty value other than 0.
      {{}, "1", Action::run, false, true, false, ""},
      {{}, "0", Action::run, false, false, false, ""},
      {{}, "", Action::run, false, false, false, ""},
      {{"--som"}, "1", Action::run, false, true, true, ""},
      // --help and --version answer whatever surrounds them, once they are reached.
      {{"--help"}, nullptr, Action::help, false, false, false, ""},
      {{"-h"}, nullptr, Action::help, false, false, false, ""},
      {{"--version"}, nullptr, Action::version, false, false, false, ""},
      {{"--fala", "--help", "--nada"}, nullptr, Action::help, false, true, false, ""},
      {{"--version", "--help"}, nullptr, Action::version, false, false, false, ""},
      // Anything else is refused and named, the first one found.
      {{"--nada"}, nullptr, Action::error, false, false, false, "--nada"},
      {{"--som", "-x", "--nada"}, nullptr, Action::error, false, false, true, "-x"},
      {{"--nada", "--help"}, nullptr, Action::error, false, false, false, "--nada"},
      // Other arguments are equations, read (and refused, if need be) before the program starts.
      {{"equacoes.txt"}, nullptr, Action::run, false, false, false, ""},
      {{""}, nullptr, Action::run, false, false, false, ""},
      {{"--som", "-2x=4"}, nullptr, Action::run, false, false, true, ""},
      {{"--equacoes"}, nullptr, Action::error, false, false, false, "--equacoes"},
      {{"--", "--nada"}, nullptr, Action::run, false, false, false, ""},
      // No prefixes, no values, no other spellings.
      {{"--fal"}, nullptr, Action::error, false, false, false, "--fal"},
      {{"--fala=1"}, nullptr, Action::error, false, false, false, "--fala=1"},
      {{"-fala"}, nullptr, Action::error, false, false, false, "-fala"},
      {{"--FALA"}, nullptr, Action::error, false, false, false, "--FALA"},
      {{"--help=x"}, nullptr, Action::error, false, false, false, "--help=x"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* a : c.args) shown += std::string(" '") + a + "'";
    SCOPED_TRACE("arguments:" + shown + " CURVANA_FALA=" + (c.speech_env ? c.speech_env : "unset"));
    platform::CommandLine line =
        platform::parse_command_line(static_cast<int>(c.args.size()), c.args.data(), c.speech_env);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.options.whole_scale, c.whole_scale);
    EXPECT_EQ(line.options.speech, c.speech);
    EXPECT_EQ(line.options.trace, c.trace);
    EXPECT_EQ(line.bad, c.bad);
  }
}

TEST(CommandLine, takes_equations_and_files_of_them_in_the_order_given) {
  struct EquationsCase {
    std::vector<const char*> args;
    std::vector<std::string> expected;  // "f:" before a file's name
  };
  const EquationsCase cases[] = {
      {{"2x+4=0", "x²-4=0"}, {"2x+4=0", "x²-4=0"}},
      {{"--equacoes", "aula.txt", "t"}, {"f:aula.txt", "t"}},
      {{"5s", "--equacoes=aula.txt", "--fala"}, {"5s", "f:aula.txt"}},
      {{"--equacoes", "-"}, {"f:-"}},
      // The desktop entry opened without a file: nothing to read.
      {{"--equacoes="}, {}},
      // A leading minus: with "=" an equation, without one an option unless after "--".
      {{"-x²+4=0", "-2x=4"}, {"-x²+4=0", "-2x=4"}},
      {{"--", "-x", "--fala", "-"}, {"-x", "--fala", "-"}},
      {{"--equacoes", "--fala"}, {"f:--fala"}},
  };
  for (const EquationsCase& c : cases) {
    std::string shown;
    for (const char* a : c.args) shown += std::string(" '") + a + "'";
    SCOPED_TRACE("arguments:" + shown);
    platform::CommandLine line =
        platform::parse_command_line(static_cast<int>(c.args.size()), c.args.data(), nullptr);
    EXPECT_EQ(line.action, Action::run);
    std::vector<std::string> got;
    for (const auto& e : line.equations) got.push_back((e.file ? "f:" : "") + e.value);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(CommandLine, usage_names_every_option_it_accepts) {
  const std::string usage = platform::usage_text();
  for (const char* option : {"--escala-inteira", "--fala", "--som", "--help", "--version",
                             "CURVANA_FALA", "--equacoes"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
    if (option[0] != '-') continue;
    const char* args[] = {option, "aula.txt"};  // --equacoes takes its file
    const int n = std::string(option) == "--equacoes" ? 2 : 1;
    EXPECT_NE(platform::parse_command_line(n, args, nullptr).action, Action::error) << option;
  }
  EXPECT_EQ(usage.back(), '\n');
}

// A terminal of 80 columns shows every line of the usage whole: columns are characters, not the
// bytes of their UTF-8.
TEST(CommandLine, usage_lines_fit_80_columns) {
  std::istringstream lines(platform::usage_text());
  for (std::string line; std::getline(lines, line);) {
    size_t columns = 0;
    for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
    EXPECT_LE(columns, 80u) << line;
  }
}

TEST(CommandLine, curvana_fala_reads_yes_and_no_in_every_usual_spelling) {
  struct Case {
    const char* value;
    bool on, understood;
  } cases[] = {
      {nullptr, false, true},
      {"", false, true},
      {"0", false, true},
      {"false", false, true},
      {"no", false, true},
      {"off", false, true},
      {"OFF", false, true},
      {"False", false, true},
      {" no ", false, true},
      {"não", false, true},
      {"nao", false, true},
      {"n", false, true},
      {"1", true, true},
      {"true", true, true},
      {"yes", true, true},
      {"on", true, true},
      {"ON", true, true},
      {"Yes", true, true},
      {"sim", true, true},
      {"s", true, true},
      {"y", true, true},
      {" 1", true, true},
      // Not understood: on, with a note on standard error.
      {"2", true, false},
      {"talvez", true, false},
      {"-1", true, false},
      {"NÃO", true, false},
  };
  for (const Case& c : cases) {
    const char* shown = c.value ? c.value : "(unset)";
    const platform::SpeechSetting s = platform::speech_from_environment(c.value);
    EXPECT_EQ(s.on, c.on) << shown;
    EXPECT_EQ(s.understood, c.understood) << shown;
    const platform::CommandLine line = platform::parse_command_line(0, nullptr, c.value);
    EXPECT_EQ(line.options.speech, c.on) << shown;
    EXPECT_EQ(line.warning.empty(), c.understood) << shown;
  }
}

}  // namespace
