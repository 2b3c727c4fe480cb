// Key scripts: key names to console codes, and the parser of scenario files.
#include "tools/keyscript.h"

#include <fstream>
#include <sstream>

namespace keyscript {

namespace {

struct Named {
  const char* name;
  int16_t first, second;  // second < 0: a one-code key
};

// Non-character keys of the desktop keymap: plain codes, or 0 and the scan code.
constexpr Named kSpecial[] = {
    {"Return", 13, -1}, {"Escape", 27, -1}, {"BackSpace", 8, -1}, {"Tab", 9, -1},
    {"Up", 0, 72},      {"Down", 0, 80},    {"Left", 0, 75},      {"Right", 0, 77},
    {"Home", 0, 71},    {"End", 0, 79},     {"Prior", 0, 73},     {"Next", 0, 81},
    {"Insert", 0, 82},  {"Delete", 0, 83},  {"F1", 0, 59},        {"F2", 0, 60},
    {"F3", 0, 61},      {"F4", 0, 62},      {"F5", 0, 63},        {"F6", 0, 64},
    {"F7", 0, 65},      {"F8", 0, 66},      {"F9", 0, 67},        {"F10", 0, 68},
    {"F12", 0, 134},
};

// X key symbol names of the printable ASCII characters that are not letters or digits.
constexpr struct {
  const char* name;
  char ch;
} kPunctuation[] = {
    {"space", ' '},      {"exclam", '!'},       {"quotedbl", '"'},    {"numbersign", '#'},
    {"dollar", '$'},     {"percent", '%'},      {"ampersand", '&'},   {"apostrophe", '\''},
    {"parenleft", '('},  {"parenright", ')'},   {"asterisk", '*'},    {"plus", '+'},
    {"comma", ','},      {"minus", '-'},        {"period", '.'},      {"slash", '/'},
    {"colon", ':'},      {"semicolon", ';'},    {"less", '<'},        {"equal", '='},
    {"greater", '>'},    {"question", '?'},     {"at", '@'},          {"bracketleft", '['},
    {"backslash", '\\'}, {"bracketright", ']'}, {"asciicircum", '^'}, {"underscore", '_'},
    {"grave", '`'},      {"braceleft", '{'},    {"bar", '|'},         {"braceright", '}'},
    {"asciitilde", '~'},
};

bool is_alnum(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

}  // namespace

bool codes_of_key(std::string_view name, std::vector<int16_t>& out) {
  for (const Named& k : kSpecial) {
    if (name == k.name) {
      out.push_back(k.first);
      if (k.second >= 0) out.push_back(k.second);
      return true;
    }
  }
  // A printable character comes from text input: its own byte.
  if (name.size() == 1 && is_alnum(name[0])) {
    out.push_back(static_cast<int16_t>(name[0]));
    return true;
  }
  for (const auto& p : kPunctuation) {
    if (name == p.name) {
      out.push_back(static_cast<int16_t>(p.ch));
      return true;
    }
  }
  // Ctrl with a letter is a control code (Ctrl+A 1 ... Ctrl+Z 26); Ctrl+2 is 0, then 3.
  constexpr std::string_view ctrl = "ctrl+";
  if (name.size() == ctrl.size() + 1 && name.substr(0, ctrl.size()) == ctrl) {
    char ch = name.back();
    if (ch >= 'a' && ch <= 'z') {
      out.push_back(static_cast<int16_t>(1 + (ch - 'a')));
      return true;
    }
    if (ch == '2') {
      out.push_back(0);
      out.push_back(3);
      return true;
    }
  }
  return false;
}

bool parse(std::string_view script, std::vector<Step>& steps, std::string& error) {
  int number = 0;
  while (!script.empty()) {
    size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    ++number;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;

    size_t space = line.find_first_of(" \t");
    std::string_view command = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? "" : trim(line.substr(space));
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };

    if (command == "wait-plot") {
      if (!rest.empty()) return fail("wait-plot takes nothing after it");
      Step s;
      s.kind = Step::WaitPlot;
      s.text = "wait-plot";
      s.line = number;
      steps.push_back(s);
    } else if (command == "type") {
      if (rest.empty()) return fail("type needs a text");
      Step s;
      s.kind = Step::Type;
      s.text = std::string(rest);
      s.line = number;
      for (char ch : rest) {
        if (ch < 0x20 || ch > 0x7E) return fail("type takes printable ASCII only");
        s.codes.push_back(static_cast<int16_t>(ch));
      }
      steps.push_back(s);
    } else if (command == "key") {
      if (rest.empty()) return fail("key needs at least one key name");
      std::istringstream names{std::string(rest)};
      std::string name;
      while (names >> name) {
        Step s;
        s.kind = Step::Key;
        s.text = name;
        s.line = number;
        if (!codes_of_key(name, s.codes)) return fail("unknown key name '" + name + "'");
        steps.push_back(s);
      }
    } else {
      return fail("unknown command '" + std::string(command) + "'");
    }
  }
  return true;
}

bool load(const std::string& path, std::vector<Step>& steps, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!parse(text.str(), steps, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace keyscript
