// Equation sets from outside: checked texts to key strokes, and stored texts back to links and
// lines.
#include "platform/view/equation_set.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kSquaredKey = '<';   // the key that enters the squared sign
constexpr char kSquaredByte = '\xFD';  // the squared sign as the slot stores it (code page 850)
constexpr const char* kSquaredUtf8 = "\xC2\xB2";  // "²"

bool is_editor_character(char ch) {
  // (strchr finds a zero byte too, as the string's end: a zero from a file or a "%00" would be
  // typed as the 0 that starts an extended key.)
  return (ch >= '0' && ch <= '9') || (ch != 0 && std::strchr("+-=()xycst", ch) != nullptr);
}

bool is_space(char ch) {
  return ch == ' ' || ch == '\t';
}

// Why a character is refused, naming it: itself in quotes when it can be shown, a control
// character by its code point; a byte that starts no UTF-8 character by its value.
std::string refusal(const std::string& text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  size_t length = byte < 0x80             ? 1
                  : (byte & 0xE0) == 0xC0 ? 2
                  : (byte & 0xF0) == 0xE0 ? 3
                  : (byte & 0xF8) == 0xF0 ? 4
                                          : 0;
  bool whole = length > 0 && at + length <= text.size();
  for (size_t i = 1; whole && i < length; ++i)
    whole = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
  char buffer[64];
  if (!whole) {
    std::snprintf(buffer, sizeof buffer, "o byte 0x%02X não é texto UTF-8", byte);
    return buffer;
  }
  if (byte < 0x20 || byte == 0x7F) {
    std::snprintf(buffer, sizeof buffer, "U+%04X não é um caractere do editor", byte);
    return buffer;
  }
  return "\"" + text.substr(at, length) + "\" não é um caractere do editor";
}

std::string where(const GivenEquation& given) {
  return given.origin.empty() ? "" : given.origin + ": ";
}

// The codes that type one text, or false with the message.
bool strokes_of(const GivenEquation& given, std::vector<KeyCodes>& strokes, std::string& error) {
  std::string text;  // without its spaces, which the editor has no key for and nobody means
  for (char ch : given.text)
    if (!is_space(ch)) text += ch;
  const std::string shown = where(given) + "equação \"" + given.text + "\"";
  if (text.empty()) {
    error = where(given) + "equação vazia";
    return false;
  }
  std::vector<KeyCodes> typed;
  for (size_t i = 0; i < text.size();) {
    if (is_editor_character(text[i])) {
      typed.push_back(plain(static_cast<uint8_t>(text[i])));
      ++i;
    } else if (text[i] == '<') {
      typed.push_back(plain(kSquaredKey));
      ++i;
    } else if (text.compare(i, 2, "^2") == 0) {
      typed.push_back(plain(kSquaredKey));
      i += 2;
    } else if (text.compare(i, 2, kSquaredUtf8) == 0) {
      typed.push_back(plain(kSquaredKey));
      i += 2;
    } else {
      error = shown + ": " + refusal(text, i);
      return false;
    }
  }
  // The editor refuses a 21st character: typing more would store a cut text.
  if (typed.size() > static_cast<size_t>(kLongestEquation)) {
    error = shown + ": mais de " + std::to_string(kLongestEquation) + " caracteres";
    return false;
  }
  strokes.push_back(plain(kEnter));  // "Novo"
  strokes.insert(strokes.end(), typed.begin(), typed.end());
  strokes.push_back(plain(kEnter));  // confirms the text
  return true;
}

int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Percent-decoding; "+" stays a plus (a fragment is no form), and a "%" without two hex digits
// stays as it is, to be refused by name like any other character.
std::string percent_decoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

bool equation_strokes(const std::vector<GivenEquation>& texts, std::vector<KeyCodes>& strokes,
                      std::string& error) {
  strokes.clear();
  error.clear();
  if (texts.size() > static_cast<size_t>(kMostEquations)) {
    error = std::to_string(texts.size()) + " equações: cabem no máximo " +
            std::to_string(kMostEquations);
    return false;
  }
  std::vector<KeyCodes> all;
  for (const GivenEquation& given : texts)
    if (!strokes_of(given, all, error)) return false;
  strokes = std::move(all);
  return true;
}

std::vector<GivenEquation> equation_lines(std::string_view file, const std::string& name) {
  std::vector<GivenEquation> out;
  int number = 0;
  while (!file.empty()) {
    size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    file = end == std::string_view::npos ? std::string_view{} : file.substr(end + 1);
    ++number;
    line = line.substr(0, line.find('#'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = 0;
    while (first < line.size() && (is_space(line[first]) || line[first] == '\r')) ++first;
    line.remove_prefix(first);
    while (!line.empty() && (is_space(line.back()) || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty())
      out.push_back(GivenEquation{std::string(line), name + ":" + std::to_string(number)});
  }
  return out;
}

bool equations_from_fragment(std::string_view fragment, std::vector<GivenEquation>& texts) {
  texts.clear();
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  if (fragment.substr(0, 3) != "eq=") return false;
  fragment.remove_prefix(3);
  while (!fragment.empty()) {
    size_t end = fragment.find(';');
    std::string text = percent_decoded(fragment.substr(0, end));
    fragment = end == std::string_view::npos ? std::string_view{} : fragment.substr(end + 1);
    if (!text.empty()) texts.push_back(GivenEquation{text, ""});
  }
  return true;
}

std::string slot_text(const char* slot) {
  std::string out;
  for (int i = 0; i < kLongestEquation && slot[i] != 0; ++i) {
    if (slot[i] == kSquaredByte)
      out += kSquaredUtf8;
    else
      out += slot[i];
  }
  return out;
}

std::string fragment_of(const std::vector<std::string>& texts) {
  std::string out = "eq=";
  for (size_t t = 0; t < texts.size(); ++t) {
    if (t > 0) out += ';';
    for (unsigned char ch : texts[t]) {
      if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
          ch == '-' || ch == '(' || ch == ')') {
        out += static_cast<char>(ch);
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
        out += escaped;
      }
    }
  }
  return out;
}

std::string lines_of(const std::vector<std::string>& texts) {
  std::string out = "# Equações do Curvana, uma por linha\n";
  for (const std::string& t : texts) out += t + "\n";
  return out;
}

}  // namespace platform
