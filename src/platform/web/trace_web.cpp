// The audio trace in the browser (platform/web/trace_web.h): the plot steps placed on the page's
// audio clock by the trace's schedule (platform/sound/schedule.h) and handed to web/sound.js,
// which turns them into sound. The page turns the trace on and off; it computes nothing of it.
#include "platform/web/trace_web.h"

#include <vector>

#include "platform/sound/schedule.h"
#include "platform/sound/trace.h"
#include "platform/web/page.h"

namespace platform {

namespace {

// One step as the page reads it: its start on the plot's clock (milliseconds of delay since the
// trace was turned on), its length, its cue, then on, pitch, pan and noise of the right-hand and
// of the left-hand voice; then where it sounds on the audio clock (below 0: nowhere) and whether
// what was placed from there on is dropped (1) or not (0).
constexpr int kFields = 13;
constexpr int kAt = 11, kResync = 12;
// Steps go to the page in batches of this many, and at once when the hint comes: a few plot
// milliseconds, well within the schedule's lead.
constexpr int kBatch = 8;

class WebTrace final : public trace::Sink {
 public:
  void step(const trace::Step& s) override {
    const trace::Voice* voices[2] = {&s.right, &s.left};
    buffer_.push_back(clock_ms_);
    buffer_.push_back(s.ms);
    buffer_.push_back(s.cue);
    for (const trace::Voice* v : voices) {
      buffer_.push_back(v->on);
      buffer_.push_back(v->hz);
      buffer_.push_back(v->pan);
      buffer_.push_back(v->noise);
    }
    buffer_.push_back(-1);  // placed when handed over
    buffer_.push_back(0);
    clock_ms_ += s.ms;
    if (buffer_.size() >= kBatch * kFields || s.cue == trace::kHintCue) flush();
  }

  void restart() override {
    buffer_.clear();
    schedule_.restart();
    page_trace_restart();
  }

  void flush() override {
    if (buffer_.empty()) return;
    const double now = page_audio_clock();
    for (size_t i = 0; now >= 0 && i < buffer_.size(); i += kFields) {
      const trace::Placement p = schedule_.place(buffer_[i], now);
      buffer_[i + kAt] = p.at;
      buffer_[i + kResync] = p.resync;
    }
    // Silent meanwhile, the page starts afresh once its audio runs.
    if (now < 0) schedule_.restart();
    page_trace_steps(buffer_.data(), static_cast<int>(buffer_.size() / kFields));
    buffer_.clear();
  }

 private:
  std::vector<double> buffer_;
  double clock_ms_ = 0;
  trace::Schedule schedule_;
};

WebTrace* sink = nullptr;

}  // namespace

void set_web_trace(bool on) {
  if (on && !sink) {
    sink = new WebTrace;
    trace::install(sink);
  } else if (!on && sink) {
    trace::install(nullptr);
    delete sink;
    sink = nullptr;
  }
}

}  // namespace platform
