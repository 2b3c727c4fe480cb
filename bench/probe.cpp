// The probe's records, one line each, appended to the file named by CURVANA_PROBE_OUT:
//   start NS          process start (CURVANA_PROBE_T0, CLOCK_MONOTONIC) to the first frame shown
//   latency NS        a key event's arrival to the frame that showed its effect
//   noeffect NS       a key event whose frame changed no pixel
//   run STEPS MS WALL_NS CPU_NS   a run of delays between two key reads, with its CPU time
#include "probe.h"

#include "clock.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace probe {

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

std::vector<uint64_t> arrivals;
bool started = false;
uint64_t run_steps = 0, run_ms = 0, run_wall0 = 0, run_cpu0 = 0;

}  // namespace

void key_arrived() {
  arrivals.push_back(now_ns());
}

void frame_shown(bool changed) {
  uint64_t t = now_ns();
  if (!started) {
    started = true;
    if (const char* t0 = std::getenv("CURVANA_PROBE_T0"))
      record("start %llu\n", t - std::strtoull(t0, nullptr, 10));
  }
  for (uint64_t a : arrivals) record(changed ? "latency %llu\n" : "noeffect %llu\n", t - a);
  arrivals.clear();
}

void waited(int16_t ms) {
  if (run_steps == 0) run_wall0 = now_ns(), run_cpu0 = cpu_ns();
  ++run_steps;
  run_ms += static_cast<uint64_t>(ms);
}

void key_wanted() {
  if (run_steps == 0) return;
  record("run %llu %llu %llu %llu\n", run_steps, run_ms, now_ns() - run_wall0, cpu_ns() - run_cpu0);
  run_steps = run_ms = 0;
}

}  // namespace probe
