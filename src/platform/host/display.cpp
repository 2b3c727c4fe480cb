// Which display the program talks to.
#include "platform/host/display.h"

namespace platform {

namespace {
Display* active = nullptr;
}

Display& display() {
  return active ? *active : default_display();
}
void set_display(Display* d) {
  active = d;
}

}  // namespace platform
