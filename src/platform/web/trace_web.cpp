// The audio trace in the browser: the plot steps handed to the page (web/sound.js), which plays
// them with Web Audio. The page turns the trace on and off; it computes nothing of the trace.
#include <emscripten.h>

#include <vector>

#include "platform/sound/trace.h"

// Hands `count` steps of kFields doubles each to the page.
EM_JS(void, page_trace_steps, (const double* steps, int count),
      { Module.curvanaSound.steps(steps, count); });
// Drops what the page still has to play.
EM_JS(void, page_trace_restart, (), { Module.curvanaSound.restart(); });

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

}  // namespace platform

extern "C" {

// Turns the trace on (1) or off (0), from the page's "Som" control.
EMSCRIPTEN_KEEPALIVE void curvana_trace(int on) {
  using platform::sink;
  if (on && !sink) {
    sink = new platform::WebTrace;
    platform::trace::install(sink);
  } else if (!on && sink) {
    platform::trace::install(nullptr);
    delete sink;
    sink = nullptr;
  }
}
}
