// The per-test watchdog of every test program: a test still running after its limit is ended with
// its name and what it was waiting for, the processes and folders it made removed, so a hang fails
// in seconds under its own name instead of holding the suite until CTest's timeout.
#pragma once
#include <sys/types.h>

#include <string>

namespace testing_support {

// What the running test waits for, named in the watchdog's message while this is in scope
// (scopes nest; the innermost is named).
class Waiting {
 public:
  explicit Waiting(std::string what);
  ~Waiting();
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
};

// The running test may take up to `seconds` in all (a long real-time test); the limit returns to
// the default at the next test. The default is 30 s, or CURVANA_TEST_WATCHDOG seconds when set
// (a sanitized build runs slower); a longer limit asked here is scaled alike.
void allow_seconds(int seconds);

// Processes and folders the watchdog removes when it ends a stuck test: a process group is sent
// SIGKILL, a folder removed with everything in it. Each is forgotten again when its owner cleans
// it up itself.
void watch_process_group(pid_t group);
void forget_process_group(pid_t group);
void watch_folder(const std::string& path);
void forget_folder(const std::string& path);

}  // namespace testing_support
