// The audio trace on the desktop (platform/desktop/trace_sdl.h). The plot hands each step to a
// queue; SDL's audio thread takes them off at 48 samples a plot millisecond and renders them, so
// the sound runs on the audio device's clock while the plot keeps its own pace.
#include "platform/desktop/trace_sdl.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/sound/synth.h"
#include "platform/sound/trace.h"

namespace platform {

namespace {

constexpr int kFramesPerMs = trace::kRate / 1000;
// The audio starts once this much is queued, and starts over so after running dry: room for the
// plot's uneven steps (it presents a frame now and then) without gaps in the sound.
constexpr uint32_t kLeadFrames = 60 * kFramesPerMs;
// More than this queued means the plot has run ahead of the device (a stall of the audio
// system); the oldest steps are skipped so the sound keeps up with the picture.
constexpr uint32_t kMostFrames = 250 * kFramesPerMs;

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

  void step(const trace::Step& s) override {
    SDL_LockAudioDevice(device_);
    queue_.push_back(s);
    queued_ += s.ms * kFramesPerMs;
    SDL_UnlockAudioDevice(device_);
  }

  void restart() override {
    SDL_LockAudioDevice(device_);
    queue_.clear();
    queued_ = 0;
    frames_left_ = 0;
    SDL_UnlockAudioDevice(device_);
  }

 private:
  static void fill(void* self, Uint8* stream, int len) {
    static_cast<SdlTrace*>(self)->render(reinterpret_cast<float*>(stream), len / 8);
  }

  void take() {
    trace::Step s = queue_.front();
    queue_.pop_front();
    queued_ -= s.ms * kFramesPerMs;
    synth_.begin(s);
    frames_left_ = s.ms * kFramesPerMs;
  }

  // Runs on SDL's audio thread with the device locked.
  void render(float* out, int frames) {
    while (frames > 0) {
      if (frames_left_ == 0) {
        while (queued_ > kMostFrames) take();
        if (priming_ && !queue_.empty() &&
            (queued_ >= kLeadFrames || queue_.back().cue == trace::kHintCue))
          priming_ = false;
        if (!priming_ && queue_.empty()) {
          synth_.hush();  // ran dry: fade out and gather a lead again
          priming_ = true;
        }
        if (!priming_) take();
      }
      int n = priming_ ? frames : std::min(frames, frames_left_);
      synth_.render(out, n);
      if (!priming_) frames_left_ -= n;
      out += 2 * n, frames -= n;
    }
  }

  SDL_AudioDeviceID device_ = 0;
  std::deque<trace::Step> queue_;
  uint32_t queued_ = 0;  // frames of the queued steps
  int frames_left_ = 0;  // of the step being played
  bool priming_ = true;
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
