// Ending the program on SIGINT, SIGTERM and SIGHUP as an interrupted run: the terminal as it was,
// and the process dead by that signal, so that the shell sees 130, 143 or 129.
#pragma once
#include <termios.h>

namespace platform {

// Installs the handlers (the desktop start-up does, before anything opens).
void install_interrupt_handlers();

// The text-mode key wait holds the terminal raw between these two calls; `saved` is the setting
// to put back, and must stay alive until terminal_restored().
void terminal_made_raw(const termios* saved);
void terminal_restored();

}  // namespace platform
