// The options in force (platform/host/options.h).
#include "platform/host/options.h"

namespace platform {

Options& options() {
  static Options current;
  return current;
}

}  // namespace platform
