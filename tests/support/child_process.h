// A process a test starts, and a scratch folder a test makes: both undone on every way out of the
// test (its end, a failed assertion, an exception, the watchdog).
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it when this
// goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A program started in a process group of its own (so that whatever it starts goes with it),
// stdin, stdout and stderr on /dev/null, the other descriptors not marked close-on-exec passed
// on. stop() (also run when this goes) sends the group SIGTERM, waits at most `grace`, then sends
// it SIGKILL and reaps the program. Should the test program end without stopping it (exit() from
// a library, a crash), the kernel kills the program, and an exit() kills its group too.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `argv` (argv[0] looked up on PATH) with `env`; false, with *why, when it cannot start.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             std::string* why);
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Ends the program as described above (with `signal` in place of SIGTERM when given). Returns
  // true when it ended within the grace, false when it needed SIGKILL (or was not running).
  bool stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000),
            int signal = SIGTERM);

 private:
  pid_t pid_ = 0;
  std::string name_;
};

// The environment of this process with `name` set to `value` (replacing any earlier value).
std::vector<std::string> environment_with(const std::string& name, const std::string& value);

// Polls `ready` every 10 ms until it holds or `limit` has passed; returns its last value.
template <class Ready>
bool wait_until(Ready ready, std::chrono::milliseconds limit);

}  // namespace testing_support

#include <thread>

template <class Ready>
bool testing_support::wait_until(Ready ready, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline) return ready();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
