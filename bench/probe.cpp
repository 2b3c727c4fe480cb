// Timestamps taken inside the instrumented benchmark build of the program: an observer of the
// display's timing, installed when the program starts. Its records, one line each, appended to the
// file named by CURVANA_PROBE_OUT:
//   start NS          process start (CURVANA_PROBE_T0, CLOCK_MONOTONIC) to the first frame shown
//   latency NS        a key event's arrival to the frame that showed its effect
//   noeffect NS       a key event whose frame changed no pixel
//   run STEPS MS WALL_NS CPU_NS   a run of delays between two key reads, with its CPU time
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "clock.h"
#include "platform/host/pacing.h"

namespace {

FILE* out() {
  static FILE* f = [] {
    const char* path = std::getenv("CURVANA_PROBE_OUT");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  return f;
}

void record(const char* fmt, unsigned long long a, unsigned long long b = 0,
            unsigned long long c = 0, unsigned long long d = 0) {
  if (FILE* f = out()) {
    std::fprintf(f, fmt, a, b, c, d);
    std::fflush(f);  // the harness reads while the program runs, and may end it with a signal
  }
}

class Probe final : public platform::PaceObserver {
 public:
  Probe() { platform::set_pace_observer(this); }
  void key_arrived() override;
  void frame_shown(bool changed) override;
  void waited(int16_t ms) override;
  void key_wanted() override;

 private:
  std::vector<uint64_t> arrivals_;
  bool started_ = false;
  uint64_t run_steps_ = 0, run_ms_ = 0, run_wall0_ = 0, run_cpu0_ = 0;
};

Probe probe;  // installed before main runs

void Probe::key_arrived() {
  arrivals_.push_back(now_ns());
}

void Probe::frame_shown(bool changed) {
  uint64_t t = now_ns();
  if (!started_) {
    started_ = true;
    if (const char* t0 = std::getenv("CURVANA_PROBE_T0"))
      record("start %llu\n", t - std::strtoull(t0, nullptr, 10));
  }
  for (uint64_t a : arrivals_) record(changed ? "latency %llu\n" : "noeffect %llu\n", t - a);
  arrivals_.clear();
}

void Probe::waited(int16_t ms) {
  if (run_steps_ == 0) run_wall0_ = now_ns(), run_cpu0_ = cpu_ns();
  ++run_steps_;
  run_ms_ += static_cast<uint64_t>(ms);
}

void Probe::key_wanted() {
  if (run_steps_ == 0) return;
  record("run %llu %llu %llu %llu\n", run_steps_, run_ms_, now_ns() - run_wall0_,
         cpu_ns() - run_cpu0_);
  run_steps_ = run_ms_ = 0;
}

}  // namespace
