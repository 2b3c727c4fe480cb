// The program's stored equations (platform/view/program_view.h). Built with the program's modules
// (curvana_core), since it reads their state; the rest of the program view needs only their
// definitions.
#include "FUNCTION.h"
#include "platform/view/program_view.h"

namespace platform::program_view {

int stored_count() {
  return teq;
}

const char* stored_slot(int n) {
  return slot(static_cast<int16_t>(n));
}

}  // namespace platform::program_view
