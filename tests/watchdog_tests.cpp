// The tests' watchdog (support/watchdog.h): a test that hangs is ended after its limit with its
// name and what it waited for, the process group it started killed and its folder removed. The
// hanging test is this program's own disabled one, run in a child with a limit of one second.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/watchdog.h"

namespace {

// Starts a process group and a folder, says where they are, and waits for good.
TEST(Watchdog, DISABLED_hangs_waiting_for_a_reply) {
  testing_support::ScratchFolder folder("curvana-watchdog-");
  testing_support::ChildProcess child;
  std::string why;
  ASSERT_TRUE(child.start({"sleep", "600"}, testing_support::environment_with("LC_ALL", "C"), &why))
      << why;
  std::printf("child %d folder %s\n", child.pid(), folder.path().c_str());
  std::fflush(stdout);
  testing_support::Waiting waiting("a reply that never comes");
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(Watchdog, ends_a_hanging_test_naming_it_and_its_wait_and_removes_what_it_made) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    setenv("CURVANA_TEST_WATCHDOG", "1", 1);
    execl("/proc/self/exe", "watchdog_tests", "--gtest_also_run_disabled_tests",
          "--gtest_filter=Watchdog.DISABLED_hangs_waiting_for_a_reply", nullptr);
    _exit(127);
  }
  close(out[1]);
  // All it prints, until it ends (within the 1 s limit and a margin for a loaded machine).
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (char buffer[512];;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{out[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) break;
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(out[0]);
  int status = 0;
  const bool ended =
      waitpid(pid, &status, WNOHANG) == pid ||
      testing_support::wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                  std::chrono::seconds(5));
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "the hanging test was not ended:\n" << text;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << text;
  EXPECT_NE(text.find("[watchdog] Watchdog.DISABLED_hangs_waiting_for_a_reply is still running "
                      "after 1 s; waiting for: a reply that never comes"),
            std::string::npos)
      << text;

  int child = 0;
  std::string folder;
  std::istringstream said(text.substr(text.find("child ")));
  std::string word;
  said >> word >> child >> word >> folder;
  ASSERT_GT(child, 0) << text;
  // The group's process is gone (a zombie at most until its parent's end reaps it).
  EXPECT_TRUE(testing_support::wait_until(
      [&] {
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string line;
        return !std::getline(stat, line) || line.find(") Z ") != std::string::npos;
      },
      std::chrono::seconds(5)))
      << "sleep " << child << " still runs";
  EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

}  // namespace
