// The desktop program's start-up: the command line and the options it sets.
#include "platform/desktop/startup.h"

#include <SDL2/SDL_hints.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/view/equation_set.h"
#include "platform/library/interrupt.h"
#include "platform/library/keyqueue.h"
#include "platform/host/screen_listeners.h"

#ifndef CURVANA_VERSION
#define CURVANA_VERSION "unknown"
#endif

namespace platform {

namespace {

struct Flag {
  const char* name;
  bool Options::*option;
};

const Flag kFlags[] = {
    {"--escala-inteira", &Options::whole_scale},
    {"--fala", &Options::speech},
    {"--som", &Options::trace},
};

}  // namespace

SpeechSetting speech_from_environment(const char* value) {
  if (!value) return {};
  std::string word;
  for (const char* c = value; *c; ++c)
    if (*c != ' ' && *c != '\t')
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  static const char* const kOff[] = {"", "0", "false", "no", "off", "n\xc3\xa3o", "nao", "n"};
  static const char* const kOn[] = {"1", "true", "yes", "on", "sim", "s", "y"};
  for (const char* off : kOff)
    if (word == off) return {false, true};
  for (const char* on : kOn)
    if (word == on) return {true, true};
  // Anything else ("2", "talvez") turns speech on, with a note: whoever set the variable wanted
  // speech, and a blind user left without it by a typing slip cannot see why. ("NÃO" in capitals
  // is among these: only ASCII letters are folded.)
  return {true, false};
}

CommandLine parse_command_line(int argc, const char* const* argv, const char* speech_env) {
  CommandLine result;
  // Launchers that cannot pass arguments turn speech on through the environment; the values that
  // say no (0, false, off...) leave it off, as they read.
  const SpeechSetting env = speech_from_environment(speech_env);
  result.options.speech = env.on;
  if (!env.understood)
    result.warning = std::string("curvana: CURVANA_FALA=") + speech_env +
                     " não é 1 nem 0 (sim/não, true/false, on/off): fala ligada";
  // Everything that is not an option is an equation. Options are long ("--...") or a dash and
  // letters ("-h"); an equation may start with a minus sign too ("-2x+4=0") and is told apart by
  // its "=" (one without, like "-x", follows "--").
  bool texts_only = false;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    const bool option =
        !texts_only && arg[0] == '-' && (arg[1] == '-' || std::strchr(arg, '=') == nullptr);
    if (!option) {
      result.equations.push_back({false, arg});
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      texts_only = true;
      continue;
    }
    // --help and --version answer at once, as they do in other programs: what follows them is
    // not looked at.
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      result.action = CommandLine::Action::help;
      return result;
    }
    if (std::strcmp(arg, "--version") == 0) {
      result.action = CommandLine::Action::version;
      return result;
    }
    if (std::strcmp(arg, "--equacoes") == 0) {
      if (i + 1 == argc) {
        result.action = CommandLine::Action::error;
        result.bad = arg;
        result.why = "a opção pede um arquivo de equações";
        return result;
      }
      result.equations.push_back({true, argv[++i]});
      continue;
    }
    // The desktop entry passes its file as --equacoes=%f, which a launcher opening no file
    // leaves as "--equacoes=": then there is no file to read.
    if (std::strncmp(arg, "--equacoes=", 11) == 0) {
      if (arg[11] != 0) result.equations.push_back({true, arg + 11});
      continue;
    }
    bool known = false;
    for (const Flag& f : kFlags) {
      if (std::strcmp(arg, f.name) == 0) {
        result.options.*f.option = true;
        known = true;
      }
    }
    if (!known) {
      result.action = CommandLine::Action::error;
      result.bad = arg;
      result.why = "opção desconhecida";
      return result;
    }
  }
  return result;
}

std::string usage_text() {
  return "Uso: curvana [opção]... [equação]...\n"
         "Desenha gráficos de equações de 1º e 2º grau, circunferências, senos, cossenos e\n"
         "tangentes, numa janela de 640×480 comandada pelo teclado.\n"
         "\n"
         "Opções:\n"
         "  --equacoes ARQUIVO\n"
         "                    começa com as equações do arquivo, uma por linha\n"
         "                    (# inicia um comentário; - lê a entrada padrão)\n"
         "  --escala-inteira  amplia a tela só por números inteiros (pixels quadrados)\n"
         "  --fala            anuncia a tela pelo serviço de fala do sistema\n"
         "                    (também com a variável de ambiente CURVANA_FALA=1)\n"
         "  --som             toca o traçado das curvas na tela de gráficos\n"
         "  -h, --help        mostra esta ajuda e sai\n"
         "  --version         mostra a versão e sai\n"
         "\n"
         "Equações dadas (até seis) são digitadas ao iniciar, como pelo teclado: Novo, o\n"
         "texto, Enter. O sinal de quadrado se escreve ², < ou ^2; espaços não contam.\n"
         "Uma equação sem = que começa por - vem depois de --. Exemplo:\n"
         "  curvana '2x+4=0' 'x²-4=0'\n"
         "\n"
         "Na janela: F11 ou Alt+Enter alterna a tela cheia; F12 guarda a imagem da tela,\n"
         "640×480 e uma cópia 4 vezes maior, na pasta de imagens (xdg-user-dir PICTURES).\n"
         "\n"
         "Com --som ou --fala, na tela de gráficos pronta: ←/→ movem um cursor uma coluna,\n"
         "Shift+←/→ uma unidade, Home/End às bordas, PgDn/PgUp ou Ctrl+→/← ao ponto\n"
         "notável seguinte/anterior; ↑ repete o que há no cursor; Enter toca a tela toda.\n"
         "Em cada coluna soam as curvas e se diz x e o y de cada uma. Esc retorna.\n"
         "\n"
         "Saída: 0 ao sair pelo menu ou fechar a janela; 1 se não há tela gráfica;\n"
         "2 com uma opção desconhecida, uma equação que não se digita ou um arquivo de\n"
         "equações ilegível; 128+n se interrompido pelo sinal n (Ctrl+C: 130).\n";
}

std::string version_text() {
  return "curvana " CURVANA_VERSION "\n";
}

namespace {

// Why a file cannot be read, in the words of the program's other texts.
std::string read_failure(int error) {
  switch (error) {
    case ENOENT:
      return "não existe";
    case EACCES:
      return "sem permissão de leitura";
    case EISDIR:
      return "é uma pasta";
    default:
      return std::strerror(error);
  }
}

// The whole of a file, or of standard input for "-"; false with the message when it cannot be read.
bool read_whole(const std::string& name, std::string& text, std::string& error) {
  const bool standard_input = name == "-";
  std::FILE* f = standard_input ? stdin : std::fopen(name.c_str(), "rb");
  bool ok = f != nullptr;
  if (ok) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    ok = !std::ferror(f);
  }
  const int failure = errno;
  if (f && !standard_input) std::fclose(f);
  if (!ok)
    error =
        (standard_input ? std::string("entrada padrão") : "arquivo de equações \"" + name + "\"") +
        ": " + read_failure(failure);
  return ok;
}

// The key strokes of the command line's equations, files read in their place.
bool equations_of(const CommandLine& line, std::vector<KeyCodes>& strokes, std::string& error) {
  std::vector<GivenEquation> given;
  for (const CommandLine::Equations& e : line.equations) {
    if (!e.file) {
      given.push_back(GivenEquation{e.value, ""});
      continue;
    }
    std::string text;
    if (!read_whole(e.value, text, error)) return false;
    for (GivenEquation& g : equation_lines(text, e.value == "-" ? "entrada padrão" : e.value))
      given.push_back(std::move(g));
  }
  return equation_strokes(given, strokes, error);
}

}  // namespace

int start(int argc, char** argv, int (*program)()) {
  install_screen_listeners();
  const char* const* args = argc > 1 ? argv + 1 : nullptr;
  CommandLine line = parse_command_line(argc > 1 ? argc - 1 : 0, args, std::getenv("CURVANA_FALA"));
  switch (line.action) {
    case CommandLine::Action::help:
    case CommandLine::Action::version: {
      // Written and flushed here, so that a standard output that takes nothing (closed, a full
      // disk, >/dev/full) gives status 1 and a reason, as other programs do.
      const std::string text =
          line.action == CommandLine::Action::help ? usage_text() : version_text();
      if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "curvana: erro ao escrever na saída padrão: %s\n",
                     std::strerror(errno));
        return 1;
      }
      return 0;
    }
    case CommandLine::Action::error:
      std::fprintf(stderr, "curvana: %s: %s\nTente 'curvana --help'.\n", line.why.c_str(),
                   line.bad.c_str());
      return 2;
    case CommandLine::Action::run:
      break;
  }
  std::vector<KeyCodes> strokes;
  std::string error;
  if (!equations_of(line, strokes, error)) {
    std::fprintf(stderr, "curvana: %s\n", error.c_str());
    return 2;
  }
  start_keys() = KeyFeed(std::move(strokes));
  if (!line.warning.empty()) std::fprintf(stderr, "%s\n", line.warning.c_str());
  options() = line.options;
  install_interrupt_handlers();
  // SDL would otherwise turn SIGINT and SIGTERM into a request to close the window, which ends
  // the program like "Sair" does, with status 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return program();
}

}  // namespace platform
