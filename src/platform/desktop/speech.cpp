// The desktop's speech through libspeechd (platform/desktop/speech.h), and the desktop build's
// sink.
#include "platform/desktop/speech.h"

#include <libspeechd.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/host/options.h"
#include "platform/reader/speech_queue.h"
#include "platform/reader/spoken_form.h"

namespace platform {

std::unique_ptr<SpeechDispatcher> SpeechDispatcher::connect(const char* address, std::string* why) {
  std::string path = address ? address : "";
  if (path.starts_with("unix_socket:")) path = path.substr(12);
  SPDConnectionAddress where{SPD_METHOD_UNIX_SOCKET, path.data(), nullptr, 0, nullptr};
  char* error = nullptr;
  // No autospawn: without a running service the program behaves as without the option.
  SPDConnection* c =
      spd_open2("curvana", "main", nullptr, SPD_MODE_SINGLE, address ? &where : nullptr, 0, &error);
  if (!c) {
    if (why) *why = error ? error : "no speech service";
    std::free(error);
    return nullptr;
  }
  std::free(error);
  const std::string language = speech_language(user_speech_language());
  if (!language.empty()) spd_set_language(c, language.c_str());
  return std::unique_ptr<SpeechDispatcher>(new SpeechDispatcher(c));
}

std::string user_speech_language() {
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string user = config && *config ? std::string(config)
                           : home            ? std::string(home) + "/.config"
                                             : std::string();
  return platform::user_speech_language(
      user.empty() ? "" : read(user + "/speech-dispatcher/speechd.conf"),
      read("/etc/speech-dispatcher/speechd.conf"), std::getenv("LC_ALL"),
      std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

SpeechDispatcher::~SpeechDispatcher() {
  spd_close(static_cast<SPDConnection*>(connection_));
}

bool SpeechDispatcher::say(const Utterance& u) {
  // A question interrupts what is being said; the rest may be cut short by what follows.
  return spd_say(static_cast<SPDConnection*>(connection_), u.interrupts ? SPD_IMPORTANT : SPD_TEXT,
                 u.text.c_str()) >= 0;
}

namespace {

int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Shared by the sink and its thread, which may outlive the sink while the service holds it.
struct SpeechWorker::State {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  UtteranceQueue queue;
  Backoff backoff;
#ifdef CURVANA_TEST_HOOKS
  Counts counts;
#endif
  bool stop = false;
  Connect connect;

  void run();

  // The test build's counts (speech.h); nothing in the program's own build.
#ifdef CURVANA_TEST_HOOKS
  void tally_queued() {
    ++counts.queued;
  }
  void tally_dropped() {
    counts.dropped = queue.dropped();
  }
  void tally(bool made, bool lost, bool said) {
    counts.connected += made, counts.lost += lost, counts.spoken += said;
  }
#else
  void tally_queued() {}
  void tally_dropped() {}
  void tally(bool, bool, bool) {}
#endif
};

void SpeechWorker::State::run() {
  std::unique_ptr<Voice> voice;
  std::unique_lock lock(mutex);
  for (;;) {
    if (stop) return;
    if (queue.empty()) {
      changed.wait(lock);
      continue;
    }
    const int64_t now = steady_ms();
    if (!voice && !backoff.may_try(now)) {
      // No service yet: what waits is said once one answers, if it is still fresh then.
      changed.wait_for(lock, std::chrono::milliseconds(backoff.next_ms() - now));
      continue;
    }
    std::optional<UtteranceQueue::Entry> next = queue.pop(now);
    tally_dropped();
    if (!next) continue;
    lock.unlock();
    // The service is called with the lock released: say() never waits for it.
    bool said = false, lost = false, made = false;
    for (int attempt = 0; attempt < 2 && !said; ++attempt) {
      if (!voice) {
        if (attempt > 0 && !backoff.may_try(steady_ms())) break;
        voice = connect();
        if (!voice) break;
        made = true;
      }
      said = voice->say(next->utterance);
      if (!said) {
        // Gone (stopped, restarted, crashed): a new connection at once, the utterance again.
        voice.reset();
        lost = true;
      }
    }
    lock.lock();
    tally(made, lost, said);
    if (said) {
      backoff.succeeded();
    } else {
      backoff.failed(steady_ms());
      queue.push_front(next->utterance, next->queued_ms);
    }
    tally_dropped();
    changed.notify_all();
  }
}

SpeechWorker::SpeechWorker(Connect connect) : state_(std::make_shared<State>()) {
  // A write to a service that has gone raises SIGPIPE, whose default action ends the program.
  signal(SIGPIPE, SIG_IGN);
  state_->connect = std::move(connect);
  // Detached: at exit the thread may be inside a call to a stalled service, and nothing of the
  // program's waits for it.
  std::thread([state = state_] { state->run(); }).detach();
}

SpeechWorker::~SpeechWorker() {
  std::lock_guard lock(state_->mutex);
  state_->stop = true;
  state_->changed.notify_all();
}

void SpeechWorker::say(const std::vector<Announcement>& batch) {
  const int64_t now = steady_ms();
  std::lock_guard lock(state_->mutex);
  std::vector<Announcement> screen;
  for (const Announcement& a : batch) {
    // The window's own notes (a picture saved) are plain sentences, said as written.
    if (a.about == "picture") {
      state_->queue.push(Utterance{a.text, a.assertive}, now);
      state_->tally_queued();
    } else {
      screen.push_back(a);
    }
  }
  for (Utterance u : utterances(screen)) {
    u.text = spoken_form(u.text);
    state_->queue.push(u, now);
    state_->tally_queued();
  }
  state_->tally_dropped();
  state_->changed.notify_all();
}

#ifdef CURVANA_TEST_HOOKS
SpeechWorker::Counts SpeechWorker::counts() const {
  std::lock_guard lock(state_->mutex);
  return state_->counts;
}

bool SpeechWorker::wait_for(const std::function<bool(const Counts&)>& done, int timeout_ms) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                  [&] { return done(state_->counts); });
}
#endif

SpeechSink* default_speech_sink() {
  if (!options().speech) return nullptr;
  // Never destroyed: its thread may be in a call to the service when the program ends.
  static SpeechWorker* speech = new SpeechWorker(
      []() -> std::unique_ptr<Voice> { return SpeechDispatcher::connect(nullptr, nullptr); });
  return speech;
}

}  // namespace platform
