// The desktop program's entry point: the command line first, then the program's own main (built
// from main.cpp under the name curvana_main).
#include "platform/desktop/startup.h"

int curvana_main();

int main(int argc, char** argv) {
  return platform::start(argc, argv, curvana_main);
}
