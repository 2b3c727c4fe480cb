// The options in force (platform/options.h).
#include "platform/options.h"

namespace platform {

Options& options() {
  static Options current;
  return current;
}

}  // namespace platform
