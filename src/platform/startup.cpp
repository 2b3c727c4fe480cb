// The desktop program's start-up: the command line and the options it sets.
#include "platform/startup.h"

#include <SDL2/SDL_hints.h>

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

CommandLine parse_command_line(int argc, const char* const* argv, const char* speech_env) {
  CommandLine result;
  // Launchers that cannot pass arguments turn speech on through the environment; "0" or an empty
  // value leaves it off, so that CURVANA_FALA=0 reads as what it says.
  if (speech_env && *speech_env && std::strcmp(speech_env, "0") != 0) result.options.speech = true;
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
         "  --escala-inteira  amplia a tela só por números inteiros (pixels quadrados e nítidos)\n"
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
      std::fputs(usage_text().c_str(), stdout);
      return 0;
    case CommandLine::Action::version:
      std::fputs(version_text().c_str(), stdout);
      return 0;
    case CommandLine::Action::error:
      std::fprintf(stderr, "curvana: %s: %s\nTente 'curvana --help'.\n",
                   line.bad[0] == '-' ? "opção desconhecida" : "argumento inesperado",
                   line.bad.c_str());
      return 2;
    case CommandLine::Action::run:
      break;
  }
  options() = line.options;
  install_interrupt_handlers();
  // SDL would otherwise turn SIGINT and SIGTERM into a request to close the window, which ends
  // the program like "Sair" does, with status 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return program();
}

}  // namespace platform
