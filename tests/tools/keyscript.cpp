// Key scripts: key names to console codes, and the parser of scenario files.
#include "tools/keyscript.h"

#include <fstream>
#include <sstream>

#include "platform/input/pc_keys.h"

namespace keyscript {

namespace {

// One named key. Both lookups below compare the whole name, case included, so "return" is not
// found where "Return" is.
struct Named {
  const char* name;
  platform::Key key;
};

// X key names of the keys that are not characters.
constexpr Named kSpecial[] = {
    {"Return", platform::Key::kEnter},
    {"Escape", platform::Key::kEscape},
    {"BackSpace", platform::Key::kBackspace},
    {"Tab", platform::Key::kTab},
    {"Up", platform::Key::kUp},
    {"Down", platform::Key::kDown},
    {"Left", platform::Key::kLeft},
    {"Right", platform::Key::kRight},
    {"Home", platform::Key::kHome},
    {"End", platform::Key::kEnd},
    {"Prior", platform::Key::kPageUp},
    {"Next", platform::Key::kPageDown},
    {"Insert", platform::Key::kInsert},
    {"Delete", platform::Key::kDelete},
    {"F1", platform::function_key(1)},
    {"F2", platform::function_key(2)},
    {"F3", platform::function_key(3)},
    {"F4", platform::function_key(4)},
    {"F5", platform::function_key(5)},
    {"F6", platform::function_key(6)},
    {"F7", platform::function_key(7)},
    {"F8", platform::function_key(8)},
    {"F9", platform::function_key(9)},
    {"F10", platform::function_key(10)},
    {"F11", platform::function_key(11)},
    {"F12", platform::function_key(12)},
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

// Plain range checks keep this to ASCII whatever the locale, and avoid passing a negative char to
// the ctype functions.
bool is_alnum(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

// Dropping '\r' lets scripts with CRLF line ends parse. The result is a view into the caller's
// text, and an all-blank line gives an empty one.
std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

}  // namespace

// Resets mods but leaves key alone unless a name matches. After a false return mods may still hold
// the modifiers read so far, as for "ctrl+c".
bool press_of_key(std::string_view name, platform::Key& key, platform::Modifiers& mods) {
  mods = platform::Modifiers{};
  // Peels modifiers off the front: "shift+Prior" sets shift and leaves "Prior". Requiring plus > 0
  // ends the loop at a leading '+', so "ctrl++" leaves "+", which matches no name; that key is
  // spelled "plus".
  for (size_t plus; (plus = name.find('+')) != std::string_view::npos && plus > 0;) {
    const std::string_view modifier = name.substr(0, plus);
    if (modifier == "ctrl")
      mods.ctrl = true;
    else if (modifier == "alt")
      mods.alt = true;
    else if (modifier == "shift")
      mods.shift = true;
    else
      return false;
    name.remove_prefix(plus + 1);
  }
  for (const Named& k : kSpecial)
    if (name == k.name) {
      key = k.key;
      return true;
    }
  return false;
}

// Appends to out without clearing it, and adds nothing when it returns false.
bool codes_of_key(std::string_view name, std::vector<int16_t>& out) {
  // Modifiers first: "ctrl+Right", "alt+x", "shift+Tab".
  platform::Modifiers mods;
  for (size_t plus; (plus = name.find('+')) != std::string_view::npos && plus > 0;) {
    const std::string_view modifier = name.substr(0, plus);
    if (modifier == "ctrl")
      mods.ctrl = true;
    else if (modifier == "alt")
      mods.alt = true;
    else if (modifier == "shift")
      mods.shift = true;
    else
      return false;
    name.remove_prefix(plus + 1);
  }
  platform::Key key = platform::Key::kNone;
  char ch = 0;  // the character the key types on a US keyboard, for a typewriter key
  for (const Named& k : kSpecial)
    if (name == k.name) key = k.key;
  // Only letters and digits stand for themselves. Signs go by their names, so "minus" is accepted
  // and "-" is not.
  if (name.size() == 1 && is_alnum(name[0])) ch = name[0];
  for (const auto& p : kPunctuation)
    if (name == p.name) ch = p.ch;
  // A capital is folded to its key plus Shift, so "P" and "shift+p" take the same path from here
  // on.
  if (ch >= 'A' && ch <= 'Z') {
    if (mods.shift) return false;  // "X" already names Shift with the x key
    mods.shift = true;
    ch = static_cast<char>(ch - 'A' + 'a');
  }
  const bool letter = ch >= 'a' && ch <= 'z';
  if (ch != 0) {
    // The typewriter key carrying the character unshifted on a US keyboard; a shifted character
    // ("less", "at") is typed as it is, without modifiers.
    const bool unshifted =
        std::string_view("0123456789-=[]\\;',./` ").find(ch) != std::string_view::npos;
    // "minus" goes on as a key, so modifiers can apply to it. "less" has no unshifted key here:
    // alone it gives its own code, 60, and "ctrl+less" is refused.
    if (letter || unshifted)
      key = platform::typewriter_key(ch);
    else if (mods.ctrl || mods.alt || mods.shift)
      return false;
    else
      return out.push_back(ch), true;
  }
  if (key == platform::Key::kNone) return false;
  const platform::PcPress press = platform::pc_press(key, mods);
  if (press.character) {
    // The US keyboard's character; Shift with a digit or a sign is left to the named characters.
    if (mods.shift && !letter) return false;
    // Undoes the folding above: for "P", ch is 'p', and 112 - 97 + 65 gives 80, 'P'.
    out.push_back(static_cast<int16_t>(mods.shift ? ch - 'a' + 'A' : ch));
    return true;
  }
  // A key that gives nothing (F11 and F12 are the window's own) has no place in a script.
  if (press.codes.count == 0) return false;
  for (int i = 0; i < press.codes.count; ++i) out.push_back(press.codes.code[i]);
  return true;
}

// Steps are appended as they are read, so after an error steps still holds those before the bad
// name or line.
bool parse(std::string_view script, std::vector<Step>& steps, std::string& error) {
  int number = 0;
  while (!script.empty()) {
    size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the numbers match the file.
    ++number;
    // The cut comes before the command is known, so "type a#b" types only "a". A '#' has to be
    // sent with "key numbersign".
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

    // Carries no codes, but its line number still gives the renderer a checkpoint, at the same
    // count of entries as the step before.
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
        // Where char is signed, bytes above 0x7F are negative and fail the first test; where it is
        // unsigned they fail the second. A tab inside the text is refused too.
        if (ch < 0x20 || ch > 0x7E) return fail("type takes printable ASCII only");
        s.codes.push_back(static_cast<int16_t>(ch));
      }
      steps.push_back(s);
    } else if (command == "key") {
      if (rest.empty()) return fail("key needs at least one key name");
      std::istringstream names{std::string(rest)};
      std::string name;
      while (names >> name) {
        // Each name is a step of its own, while a type line is a single step. Steps from one line
        // share its number, by which the renderer merges them into one checkpoint.
        Step s;
        s.kind = Step::Key;
        s.text = name;
        s.line = number;
        if (!codes_of_key(name, s.codes)) return fail("unknown key name '" + name + "'");
        // Codes come first because press_of_key does not check that a key delivers any. A step
        // with press set holds both forms, and the caller plays one of them.
        s.press = press_of_key(name, s.key, s.mods);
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
  // An empty file leaves this text empty, which parses as a script with no steps.
  std::stringstream text;
  text << in.rdbuf();
  if (!parse(text.str(), steps, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace keyscript
