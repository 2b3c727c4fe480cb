// Processes and scratch folders of the tests, registered with the watchdog while they live.
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

namespace {

// The file `program` names: itself when it holds a slash, else the first on PATH.
std::string find_program(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(at, end - at) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return "";
}

}  // namespace

bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         std::string* why) {
  stop();
  // Everything the child needs is made before the fork: the test program has threads, so the
  // child may only make async-signal-safe calls before exec.
  const std::string path = find_program(argv[0]);
  if (path.empty()) {
    if (why) *why = argv[0] + ": not found";
    return false;
  }
  std::vector<std::string> args = argv, vars = env;
  std::vector<char*> arg_ptrs, env_ptrs;
  for (std::string& a : args) arg_ptrs.push_back(a.data());
  arg_ptrs.push_back(nullptr);
  for (std::string& e : vars) env_ptrs.push_back(e.data());
  env_ptrs.push_back(nullptr);
  int report[2];  // the errno of a failed exec
  if (pipe2(report, O_CLOEXEC) != 0) {
    if (why) *why = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // The child ends with the test program however that ends (an exit from Xlib's I/O error
    // handler, a crash, SIGKILL), never outliving it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY), out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (in > 2) close(in);
    if (out > 2) close(out);
    execve(path.c_str(), arg_ptrs.data(), env_ptrs.data());
    const int error = errno;
    if (write(report[1], &error, sizeof error) < 0) _exit(126);
    _exit(127);
  }
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    if (why) *why = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  setpgid(pid, pid);  // also here, so that the group exists before anything signals it
  int error = 0;
  const ssize_t got = read(report[0], &error, sizeof error);
  close(report[0]);
  if (got > 0) {
    waitpid(pid, nullptr, 0);
    if (why) *why = argv[0] + ": " + std::strerror(error);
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
