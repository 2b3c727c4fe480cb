// The audio trace in the browser: the plot steps handed to the page (web/sound.js), which plays
// them with Web Audio. The page turns the trace on and off; it computes nothing of the trace.
#include <vector>

#include "platform/sound/trace.h"
#include "platform/web/page.h"

namespace platform {

namespace {

// One step as the page reads it: its start on the plot's clock (milliseconds of delay since the
// trace was turned on), its length, its cue, then on, pitch, pan and noise of the right-hand and
// of the left-hand voice.
constexpr int kFields = 11;
// Steps go to the page in batches of this many, and at once when the hint comes: a few plot
// milliseconds, well within the page's lead on the audio clock.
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
    clock_ms_ += s.ms;
    if (buffer_.size() >= kBatch * kFields || s.cue == trace::kHintCue) flush();
  }

  void restart() override {
    buffer_.clear();
    page_trace_restart();
  }

  void flush() override {
    if (buffer_.empty()) return;
    page_trace_steps(buffer_.data(), static_cast<int>(buffer_.size() / kFields));
    buffer_.clear();
  }

 private:
  std::vector<double> buffer_;
  double clock_ms_ = 0;
};

WebTrace* sink = nullptr;

}  // namespace

// Turned on and off from the page's "Som" control.
void page::trace(bool on) {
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
