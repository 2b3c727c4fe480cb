// The spoken form of the screen's text (platform/reader/spoken_form.h).
#include "platform/reader/spoken_form.h"

#include <vector>

namespace platform {

namespace {

bool digit(char c) {
  return c >= '0' && c <= '9';
}
bool upper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || upper(c);
}
// A letter of a word: ASCII or the first byte of an accented letter (UTF-8 lead byte 0xC3).
bool word_letter(char c) {
  return ascii_letter(c) || static_cast<unsigned char>(c) == 0xC3;
}

constexpr std::string_view kOrdinal = "\xC2\xBA";  // º
constexpr std::string_view kSquared = "\xC2\xB2";  // ²

// Appends `words` as words of their own, with a space on each side.
void say(std::string& out, std::string_view words) {
  out += ' ';
  out += words;
  out += ' ';
}

// Spaces collapsed and trimmed, none before a comma, colon or full stop.
std::string tidy(const std::string& raw) {
  std::string out;
  for (char c : raw) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    if ((c == ',' || c == ':' || c == '.' || c == '?') && !out.empty() && out.back() == ' ')
      out.pop_back();
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string spoken_form(std::string_view text) {
  std::string out;
  // For each open parenthesis: whether it is read aloud (mathematics) or is a pause (a remark
  // after a word of a sentence: "indefinida (a=0)").
  std::vector<bool> read_parens;
  for (size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    const char c = text[i];
    const char before = i > 0 ? text[i - 1] : ' ';
    // The kind label "Co-senóide": a hyphen in a word, no minus. Written with a double s so that
    // the voice says "cossenóide", as the word is spoken.
    if (rest.starts_with("Co-sen")) {
      out += "Cossen";
      i += 6;
      continue;
    }
    // "1º", "2º": the ordinals of the kind labels ("2º Grau" is "segundo grau").
    if (digit(c) && !digit(before) && rest.substr(1).starts_with(kOrdinal) &&
        (c == '1' || c == '2')) {
      say(out, c == '1' ? "primeiro" : "segundo");
      i += 1 + kOrdinal.size();
      if (text.substr(i).starts_with(" Grau")) {
        out += "grau";
        i += 5;
      }
      continue;
    }
    // Primes after a variable: x' is "x linha", x'' "x duas linhas" (the two roots).
    if (c == '\'' && ascii_letter(before)) {
      const bool two = rest.starts_with("''");
      say(out, two ? "duas linhas" : "linha");
      i += two ? 2 : 1;
      continue;
    }
    if (rest.starts_with(kSquared)) {
      say(out, "ao quadrado");
      i += kSquared.size();
      continue;
    }
    // "<ENTER>", "<ESC>", "<S>im": the keys a message names, said as the key or the word.
    if (c == '<' && i + 2 < text.size() && upper(text[i + 1])) {
      size_t end = i + 1;
      while (end < text.size() && upper(text[end])) ++end;
      if (end < text.size() && text[end] == '>') {
        const std::string_view key = text.substr(i + 1, end - i - 1);
        const bool word_follows = end + 1 < text.size() && word_letter(text[end + 1]);
        if (word_follows || key.size() == 1) {
          out += key;  // "<S>im" is "Sim"
        } else {
          out += ' ';
          out += key[0];
          // "ENTER" is said as the word "Enter", "ESC" as "Esc".
          for (char k : key.substr(1)) out += static_cast<char>(k - 'A' + 'a');
          out += ' ';
        }
        i = end + 1;
        continue;
      }
    }
    // A point between digits is the decimal point. Brazilian Portuguese writes and reads the
    // decimal separator as a comma: "2.50" is said "2 vírgula 50", as a teacher reads 2,50.
    if (c == '.' && digit(before) && i + 1 < text.size() && digit(text[i + 1])) {
      say(out, "vírgula");
      ++i;
      continue;
    }
    switch (c) {
      case '-':
        say(out, "menos");
        break;
      case '+':
        say(out, "mais");
        break;
      case '=':
        say(out, "igual a");
        break;
      case '<':
        say(out, "menor que");
        break;
      case '>':
        say(out, "maior que");
        break;
      case '*':
        say(out, "vezes");
        break;
      case '/':
        say(out, "dividido por");
        break;
      case '(':
        read_parens.push_back(
            !(before == ' ' && i >= 2 &&
              (ascii_letter(text[i - 2]) || static_cast<unsigned char>(text[i - 2]) >= 0x80)));
        if (read_parens.back())
          say(out, "abre parênteses");
        else
          out += ", ";
        break;
      case ')': {
        const bool read = read_parens.empty() || read_parens.back();
        if (!read_parens.empty()) read_parens.pop_back();
        if (read)
          say(out, "fecha parênteses");
        else
          out += ", ";
        break;
      }
      default:
        out += c;
        break;
    }
    ++i;
  }
  std::string tidied = tidy(out);
  // A remark closed at the end of a sentence leaves a comma before its full stop.
  for (size_t at; (at = tidied.find(",.")) != std::string::npos;) tidied.erase(at, 1);
  while (!tidied.empty() && tidied.back() == ',') tidied.pop_back();
  return tidied;
}

}  // namespace platform
