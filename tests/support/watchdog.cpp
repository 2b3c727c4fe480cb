// The per-test watchdog: a gtest listener, appended before main runs, arms a deadline at each
// test's start; a thread ends the program when a deadline passes.
#include "support/watchdog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultSeconds = 30;

// The limit of a test that asks for none: CURVANA_TEST_WATCHDOG seconds, else 30; the factor by
// which that differs from 30 scales the limits tests ask for.
double scale() {
  const char* value = std::getenv("CURVANA_TEST_WATCHDOG");
  int seconds = value ? std::atoi(value) : 0;
  return seconds > 0 ? seconds / static_cast<double>(kDefaultSeconds) : 1.0;
}

struct State {
  std::mutex lock;
  std::condition_variable changed;
  std::string test;  // "" between tests
  Clock::time_point deadline;
  int limit_s = 0;
  std::vector<std::string> waits;
  std::set<pid_t> groups;
  std::set<std::string> folders;
  bool started = false;
  bool finished = false;
};

State& state() {
  static State* s = new State;  // never destroyed: the thread may look at it during exit
  return *s;
}

void arm(State& s, int seconds) {
  s.limit_s = static_cast<int>(seconds * scale() + 0.5);
  s.deadline = Clock::now() + std::chrono::seconds(s.limit_s);
  s.changed.notify_all();
}

[[noreturn]] void expire(State& s) {
  std::string waiting = s.waits.empty() ? "no named wait (the test's own code)" : s.waits.back();
  std::fprintf(stderr,
               "\n[watchdog] %s is still running after %d s; waiting for: %s. Ending the test "
               "program.\n",
               s.test.c_str(), s.limit_s, waiting.c_str());
  for (pid_t group : s.groups) kill(-group, SIGKILL);
  for (const std::string& folder : s.folders) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::fflush(nullptr);
  std::_Exit(3);
}

void watch(State& s) {
  std::unique_lock<std::mutex> held(s.lock);
  while (!s.finished) {
    if (s.test.empty()) {
      s.changed.wait(held);
    } else if (s.changed.wait_until(held, s.deadline) == std::cv_status::timeout &&
               !s.test.empty() && Clock::now() >= s.deadline) {
      expire(s);
    }
  }
}

class Watchdog : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    State& s = state();
    std::lock_guard<std::mutex> held(s.lock);
    // Detached, never joined: a death test's child inherits this object but not the thread.
    if (!s.started) std::thread(watch, std::ref(s)).detach();
    s.started = true;
    s.test = std::string(info.test_suite_name()) + "." + info.name();
    s.waits.clear();
    arm(s, kDefaultSeconds);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    State& s = state();
    std::lock_guard<std::mutex> held(s.lock);
    s.test.clear();
    s.changed.notify_all();
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    State& s = state();
    std::lock_guard<std::mutex> held(s.lock);
    s.finished = true;
    s.changed.notify_all();
  }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return true;
}();

}  // namespace

Waiting::Waiting(std::string what) {
  State& s = state();
  std::lock_guard<std::mutex> held(s.lock);
  s.waits.push_back(std::move(what));
}

Waiting::~Waiting() {
  State& s = state();
  std::lock_guard<std::mutex> held(s.lock);
  if (!s.waits.empty()) s.waits.pop_back();
}

void allow_seconds(int seconds) {
  State& s = state();
  std::lock_guard<std::mutex> held(s.lock);
  if (!s.test.empty()) arm(s, seconds);
}

namespace {

// At exit(), which a library may call in the middle of a test (Xlib's I/O error handler does),
// what the test started and made goes as it would at the watchdog; only in the process that
// registered it, not in a death test's child.
pid_t registered_in = 0;

void remove_what_is_left() {
  State& s = state();
  std::lock_guard<std::mutex> held(s.lock);
  if (getpid() != registered_in) return;
  for (pid_t group : s.groups) kill(-group, SIGKILL);
  for (const std::string& folder : s.folders) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

void register_at_exit() {
  if (registered_in == 0) {
    registered_in = getpid();
    std::atexit(remove_what_is_left);
  }
}

}  // namespace

void watch_process_group(pid_t group) {
  State& s = state();
  std::lock_guard<std::mutex> held(s.lock);
  register_at_exit();
  s.groups.insert(group);
}

void forget_process_group(pid_t group) {
  State& s = state();
  std::lock_guard<std::mutex> held(s.lock);
  s.groups.erase(group);
}

void watch_folder(const std::string& path) {
  State& s = state();
  std::lock_guard<std::mutex> held(s.lock);
  register_at_exit();
  s.folders.insert(path);
}

void forget_folder(const std::string& path) {
  State& s = state();
  std::lock_guard<std::mutex> held(s.lock);
  s.folders.erase(path);
}

}  // namespace testing_support
