// The desktop program's start-up: the command line and the options it sets.
#include "platform/startup.h"

#include <SDL2/SDL_hints.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/interrupt.h"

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
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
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
    bool known = false;
    for (const Flag& f : kFlags) {
      if (std::strcmp(arg, f.name) == 0) {
        result.options.*f.option = true;
        known = true;
      }
    }
    if (!known) {
      // The program opens no files, so any other argument, an option or not, is a mistake.
      result.action = CommandLine::Action::error;
      result.bad = arg;
      return result;
    }
  }
  return result;
}

std::string usage_text() {
  return "Uso: curvana [opção]...\n"
         "Desenha gráficos de equações de 1º e 2º grau, circunferências, senos, cossenos e\n"
         "tangentes, numa janela de 640×480 comandada pelo teclado.\n"
         "\n"
         "Opções:\n"
         "  --escala-inteira  amplia a tela só por números inteiros (pixels quadrados)\n"
         "  --fala            anuncia a tela pelo serviço de fala do sistema\n"
         "                    (também com a variável de ambiente CURVANA_FALA=1)\n"
         "  --som             toca o traçado das curvas na tela de gráficos\n"
         "  -h, --help        mostra esta ajuda e sai\n"
         "  --version         mostra a versão e sai\n"
         "\n"
         "Na janela: F11 ou Alt+Enter alterna a tela cheia; F12 guarda a imagem da tela,\n"
         "640×480 e uma cópia 4 vezes maior, na pasta de imagens (xdg-user-dir PICTURES).\n"
         "\n"
         "Saída: 0 ao sair pelo menu ou fechar a janela; 1 se não há tela gráfica;\n"
         "2 com uma opção desconhecida; 128+n se interrompido pelo sinal n (Ctrl+C: 130).\n";
}

std::string version_text() {
  return "curvana " CURVANA_VERSION "\n";
}

int start(int argc, char** argv, int (*program)()) {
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
      std::fprintf(stderr, "curvana: %s: %s\nTente 'curvana --help'.\n",
                   line.bad[0] == '-' ? "opção desconhecida" : "argumento inesperado",
                   line.bad.c_str());
      return 2;
    case CommandLine::Action::run:
      break;
  }
  if (!line.warning.empty()) std::fprintf(stderr, "%s\n", line.warning.c_str());
  options() = line.options;
  install_interrupt_handlers();
  // SDL would otherwise turn SIGINT and SIGTERM into a request to close the window, which ends
  // the program like "Sair" does, with status 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return program();
}

}  // namespace platform
