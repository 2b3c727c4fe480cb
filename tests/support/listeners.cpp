// Linked into every test program and test tool: the features that watch the graphics library
// are on its listener list before main, as the program's own start-up puts them there.
#include "platform/host/screen_listeners.h"

namespace {
[[maybe_unused]] const bool listening = (platform::install_screen_listeners(), true);
}  // namespace
