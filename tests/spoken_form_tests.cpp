// The spoken form of the screen's text: a table of the program's texts and their words, every
// analysis panel the program shows read through it, and what espeak-ng (the default voice of
// speech-dispatcher on Debian) actually says for them, where it is installed.
#include "platform/reader/spoken_form.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/reader/announce.h"
#include "support/fixture.h"

namespace {

using platform::spoken_form;

TEST(spoken_form, says_signs_primes_ordinals_and_the_decimal_point_as_words) {
  struct Case {
    const char* text;
    const char* said;
  } cases[] = {
      {"x''=-2.00", "x duas linhas igual a menos 2 vírgula 00"},
      {"x'=+2.00", "x linha igual a mais 2 vírgula 00"},
      {"x=-0.50", "x igual a menos 0 vírgula 50"},
      {"Raiz: -2.00", "Raiz: menos 2 vírgula 00"},
      {"Centro: C(+2.00,-1.00)",
       "Centro: C abre parênteses mais 2 vírgula 00, menos 1 vírgula 00 fecha parênteses"},
      {"Raio: 3.00", "Raio: 3 vírgula 00"},
      {"(x-2) ao quadrado +(y+1) ao quadrado =9",
       "abre parênteses x menos 2 fecha parênteses ao quadrado mais abre parênteses y mais 1 "
       "fecha parênteses ao quadrado igual a 9"},
      {"(x-2)²", "abre parênteses x menos 2 fecha parênteses ao quadrado"},
      {"2º Grau: x ao quadrado -4=0", "segundo grau: x ao quadrado menos 4 igual a 0"},
      {"1º Grau: 2x+4=0", "primeiro grau: 2x mais 4 igual a 0"},
      {"Co-senóide: 2+3c", "Cossenóide: 2 mais 3c"},
      {"Raio: indefinido (r ao quadrado <0)", "Raio: indefinido, r ao quadrado menor que 0"},
      {"Raiz: indefinida (a=0).", "Raiz: indefinida, a igual a 0."},
      {"Deseja apagar a equação atual? <S>im <N>ão", "Deseja apagar a equação atual? Sim Não"},
      {"Selecione uma opção no menu e tecle <ENTER>.",
       "Selecione uma opção no menu e tecle Enter."},
      {"Tecle <ESC> para retornar.", "Tecle Esc para retornar."},
      {"-", "menos"},  // the editor's echo of one key
      {"x ao quadrado -", "x ao quadrado menos"},
      {"Equação 1: vazia", "Equação 1: vazia"},
      {"desenhando a equação 2 de 6: Senóide, 5s", "desenhando a equação 2 de 6: Senóide, 5s"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(spoken_form(c.text), c.said) << c.text;
}

// Every kind of analysis the main screen shows, as the program announces its panel.
class Panels : public CurvanaTest {
 protected:
  class Recorder final : public platform::SpeechSink {
   public:
    void say(const std::vector<platform::Announcement>& batch) override {
      for (const auto& a : batch)
        if (a.about == "panel") panels.push_back(a.text);
    }
    std::vector<std::string> panels;
  };
  // The panel sentence told after `equation` is typed into the first panel.
  std::string analysis(const char* equation) {
    recorder_.panels.clear();
    reset_program_state();
    platform::announcer().reset();
    platform::set_speech_sink(&recorder_);
    run(keys::ENTER + keys::text(equation) + keys::ENTER);
    platform::set_speech_sink(nullptr);
    return recorder_.panels.empty() ? "" : recorder_.panels.back();
  }
  Recorder recorder_;
};

// The panels: negative roots and centres, both primes, both ordinals, each kind of curve.
struct PanelCase {
  const char* equation;  // as typed ('<' is the squared sign)
  const char* told;      // the panel as the speech service is given it
};
const PanelCase kPanels[] = {
    {"2x+4=0", "Equação 1: primeiro grau: 2x mais 4 igual a 0. Raiz: menos 2 vírgula 00"},
    {"x<+3x+2=0",
     "Equação 1: segundo grau: x ao quadrado mais 3x mais 2 igual a 0. A equação possui duas "
     "raízes: x linha igual a menos 1 vírgula 00 x duas linhas igual a menos 2 vírgula 00"},
    {"x<+4x+4=0",
     "Equação 1: segundo grau: x ao quadrado mais 4x mais 4 igual a 0. A equação possui uma "
     "raíz: x igual a menos 2 vírgula 00"},
    {"x<+1=0",
     "Equação 1: segundo grau: x ao quadrado mais 1 igual a 0. A equação não possui raízes."},
    {"(x+2)<+(y+1)<=9",
     "Equação 1: Circunferência: abre parênteses x mais 2 fecha parênteses ao quadrado mais abre "
     "parênteses y mais 1 fecha parênteses ao quadrado igual a 9. Centro: C abre parênteses menos "
     "2 vírgula 00, menos 1 vírgula 00 fecha parênteses Raio: 3 vírgula 00"},
    {"x<+y<=-4",
     "Equação 1: Circunferência: x ao quadrado mais y ao quadrado igual a menos 4. Centro: C abre "
     "parênteses mais 0 vírgula 00, mais 0 vírgula 00 fecha parênteses Raio: indefinido, r ao "
     "quadrado menor que 0"},
    {"2+3c", "Equação 1: Cossenóide: 2 mais 3c"},
    {"5s", "Equação 1: Senóide: 5s"},
    {"t", "Equação 1: Tangentóide: t"},
};

TEST_F(Panels, every_analysis_is_told_in_words) {
  for (const PanelCase& c : kPanels) {
    const std::string told = analysis(c.equation);
    EXPECT_EQ(spoken_form(told), c.told) << "panel text: " << told;
  }
}

// espeak-ng's phonemes for `text` in Brazilian Portuguese ("" when it cannot be run).
std::string espeak_phonemes(const std::string& text) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("curvana-espeak-" + std::to_string(getpid()));
  std::ofstream(file) << text;
  // timeout(1) bounds a voice that hangs; its output is a line or two.
  const std::string command =
      "timeout 20 espeak-ng -v pt-br -q -x -f '" + file.string() + "' 2>/dev/null";
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  fs::remove(file);
  return out;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// espeak-ng's phonemes for the words: "menos" is m'enU, "linha" l'in^&, "vírgula" v'i*@-gul&.
TEST(spoken_form, espeak_ng_says_every_minus_prime_and_decimal_point) {
  if (espeak_phonemes("menos").find("m'enU") == std::string::npos)
    GTEST_SKIP() << "espeak-ng with its Brazilian voice is not installed";
  struct Case {
    const char* screen;  // the screen's text
    int minus, primes, points;
  } cases[] = {
      {"x''=-2.00", 1, 1, 1},
      {"x'=-1.00", 1, 1, 1},
      {"Centro: C(-2.00,-1.00)", 2, 0, 2},
      {"Raiz: -2.00", 1, 0, 1},
      {"(x-2) ao quadrado +(y-1) ao quadrado =-4", 3, 0, 0},
      {"x ao quadrado -4x-3=-1", 3, 0, 0},
  };
  for (const Case& c : cases) {
    // The raw text loses its minus signs: the reason for the spoken form.
    const std::string raw = espeak_phonemes(c.screen);
    const std::string words = espeak_phonemes(spoken_form(c.screen));
    EXPECT_EQ(count(words, "m'enU"), c.minus)
        << c.screen << " -> " << words << " (raw: " << raw << ")";
    EXPECT_EQ(count(words, "l'in^&"), c.primes) << c.screen << " -> " << words;
    EXPECT_EQ(count(words, "v'i*@-gul&"), c.points) << c.screen << " -> " << words;
  }
  // The ordinals are said as ordinals, the two roots apart.
  EXPECT_NE(espeak_phonemes(spoken_form("2º Grau:")).find("s,eg'u~NdU"), std::string::npos);
  EXPECT_NE(espeak_phonemes(spoken_form("1º Grau:")).find("pR,im'eI*U"), std::string::npos)
      << espeak_phonemes(spoken_form("1º Grau:"));
  EXPECT_NE(espeak_phonemes(spoken_form("x'")), espeak_phonemes(spoken_form("x''")));
}

// Every panel of the program through espeak-ng: each minus sign on the screen is heard.
TEST_F(Panels, espeak_ng_hears_every_minus_of_every_panel) {
  if (espeak_phonemes("menos").find("m'enU") == std::string::npos)
    GTEST_SKIP() << "espeak-ng with its Brazilian voice is not installed";
  for (const PanelCase& c : kPanels) {
    const std::string told = analysis(c.equation);
    const std::string words = espeak_phonemes(spoken_form(told));
    EXPECT_EQ(count(words, "m'enU"), count(told, "-") - count(told, "Co-sen"))
        << told << " -> " << words;
  }
}

}  // namespace
