// The audio trace on the desktop (platform/desktop/trace_sdl.h). The plot hands each step to a
// queue, placed on the audio device's clock by the trace's schedule; SDL's audio thread renders
// each from its place for 48 samples a plot millisecond, so the sound runs on the device's clock
// while the plot keeps its own pace.
#include "platform/desktop/trace_sdl.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>

#include "platform/sound/schedule.h"
#include "platform/sound/synth.h"
#include "platform/sound/trace.h"

namespace platform {

namespace {

constexpr int kFramesPerMs = trace::kRate / 1000;

class SdlTrace final : public trace::Sink {
 public:
  bool open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = trace::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlTrace::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // Placed on the device's clock, the frames rendered so far (platform/sound/schedule.h).
  void step(const trace::Step& s) override {
    SDL_LockAudioDevice(device_);
    const trace::Placement p =
        schedule_.place(plot_ms_, static_cast<double>(clock_) / trace::kRate);
    plot_ms_ += s.ms;
    const int64_t frame = std::llround(p.at * trace::kRate);
    if (p.resync)
      while (!queue_.empty() && queue_.back().frame >= frame) queue_.pop_back();
    queue_.push_back({s, frame});
    SDL_UnlockAudioDevice(device_);
  }

  void restart() override {
    SDL_LockAudioDevice(device_);
    queue_.clear();
    schedule_.restart();
    end_ = clock_;  // the step sounding ends now
    SDL_UnlockAudioDevice(device_);
  }

 private:
  struct Placed {
    trace::Step step;
    int64_t frame;  // where it begins on the device's clock
  };

  static void fill(void* self, Uint8* stream, int len) {
    static_cast<SdlTrace*>(self)->render(reinterpret_cast<float*>(stream), len / 8);
  }

  // Runs on SDL's audio thread with the device locked. Each step begins at its frame; when one
  // ends with no other at once after it, the voices fade out until the next.
  void render(float* out, int frames) {
    while (frames > 0) {
      if (!queue_.empty() && queue_.front().frame <= clock_) {
        const trace::Step& s = queue_.front().step;
        synth_.begin(s);
        end_ = clock_ + s.ms * kFramesPerMs;
        sounding_ = true;
        queue_.pop_front();
        continue;
      }
      if (sounding_ && clock_ >= end_) synth_.hush(), sounding_ = false;
      int64_t n = frames;
      if (!queue_.empty()) n = std::min(n, queue_.front().frame - clock_);
      if (sounding_) n = std::min(n, end_ - clock_);
      synth_.render(out, static_cast<int>(n));
      clock_ += n;
      out += 2 * n, frames -= static_cast<int>(n);
    }
  }

  SDL_AudioDeviceID device_ = 0;
  std::deque<Placed> queue_;
  trace::Schedule schedule_;
  double plot_ms_ = 0;     // the plot's clock: the milliseconds of the steps given so far
  int64_t clock_ = 0;      // frames rendered since the device opened
  int64_t end_ = 0;        // of the step sounding
  bool sounding_ = false;  // a step began and its end has not come yet
  trace::Synth synth_;
};

}  // namespace

void start_sdl_trace() {
  static bool tried = false;
  if (tried) return;
  tried = true;
  auto* t = new SdlTrace;
  if (!t->open()) {
    std::fprintf(stderr, "curvana: sem som: %s\n", SDL_GetError());
    delete t;
    return;
  }
  trace::install(t);
}

}  // namespace platform
