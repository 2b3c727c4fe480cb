// Processes and scratch folders of the tests, registered with the watchdog while they live.
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/watchdog.h"

extern char** environ;

namespace testing_support {

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (mkdtemp(name.data()) == nullptr)
    throw std::filesystem::filesystem_error("cannot make a scratch folder", name,
                                            std::error_code(errno, std::generic_category()));
  path_ = name;
  watch_folder(path_.string());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  forget_folder(path_.string());
}

bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         std::string* why) {
  stop();
  std::vector<std::string> args = argv, vars = env;
  std::vector<char*> arg_ptrs, env_ptrs;
  for (std::string& a : args) arg_ptrs.push_back(a.data());
  arg_ptrs.push_back(nullptr);
  for (std::string& e : vars) env_ptrs.push_back(e.data());
  env_ptrs.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  int failed =
      posix_spawnp(&pid, arg_ptrs[0], &files, &attributes, arg_ptrs.data(), env_ptrs.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (failed) {
    if (why) *why = argv[0] + ": " + std::strerror(failed);
    return false;
  }
  pid_ = pid;
  name_ = argv[0];
  watch_process_group(pid_);
  return true;
}

bool ChildProcess::stop(std::chrono::milliseconds grace, int signal) {
  if (pid_ <= 0) return false;
  Waiting waiting(name_ + " to end after signal " + std::to_string(signal));
  kill(-pid_, signal);
  // Ended but not yet reaped, so that its number cannot be another process's when the group is
  // sent SIGKILL below.
  bool ended = wait_until(
      [this] {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
      },
      grace);
  // Whatever is left of the group: the program stuck in its shutdown, or what it started.
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  forget_process_group(pid_);
  pid_ = 0;
  return ended;
}

std::vector<std::string> environment_with(const std::string& name, const std::string& value) {
  std::vector<std::string> out;
  std::string prefix = name + "=";
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) out.push_back(*e);
  out.push_back(prefix + value);
  return out;
}

}  // namespace testing_support
