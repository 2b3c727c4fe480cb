// How many equations the program holds, for the page: leaving a page that holds some asks first.
// The program keeps its count of stored equations in `teq` (always slots 1 to teq); reading it is
// exact where reading the board from the screen would have to guess (the editor open over a
// panel, the plot screen covering the board), and the program's modules stay as they are.
#include <emscripten.h>

#include "FUNCTION.h"  // teq

extern "C" EMSCRIPTEN_KEEPALIVE int curvana_equations_stored() {
  return teq;
}
