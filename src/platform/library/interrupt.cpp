// Ending the program on SIGINT, SIGTERM and SIGHUP (platform/library/interrupt.h).
//
// The handler does the whole job itself: it puts the terminal back when the text-mode key wait
// holds it raw, then dies by the same signal with its default action. tcsetattr, sigaction and
// raise are all async-signal-safe, and the handler reads only what was fully written before the
// terminal went raw. Handing the signal to the window's event loop (a self-pipe) would need every
// wait to watch it, the text-mode key wait as well, and would end a plot only at the next frame;
// dying at once is what an interrupt asks for, and the window system cleans up a dead client's
// window itself. Nothing else needs undoing: the program writes no files.
#include "platform/library/interrupt.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

const termios* volatile raw_saved = nullptr;

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void end_by_signal(int sig) {
  const termios* saved = raw_saved;
  if (saved) tcsetattr(STDIN_FILENO, TCSANOW, saved);
  // SA_RESETHAND has already put the default action back, and SA_NODEFER leaves the signal
  // unblocked here, so this ends the process with the signal's own status.
  raise(sig);
}

}  // namespace

void install_interrupt_handlers() {
  struct sigaction action = {};
  action.sa_handler = end_by_signal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  // The others wait while one is handled, so the process dies by the first that arrived.
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kSignals) {
    sigdelset(&action.sa_mask, sig);
    sigaction(sig, &action, nullptr);
    sigaddset(&action.sa_mask, sig);
  }
}

void terminal_made_raw(const termios* saved) {
  raw_saved = saved;
}

void terminal_restored() {
  raw_saved = nullptr;
}

}  // namespace platform
