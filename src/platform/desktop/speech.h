// The desktop's speech: announcements sent to the system's speech service (speech-dispatcher),
// in their spoken form (platform/reader/spoken_form.h), from a thread of their own so that the
// service never holds up the window, and through a new connection when the service went away.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/reader/announce.h"

namespace platform {

// Where utterances are handed over: one connection to a speech service.
class Voice {
 public:
  virtual ~Voice() = default;
  // Hands `u` to the service; false when the service is gone (the connection is then useless).
  virtual bool say(const Utterance& u) = 0;
};

// The user's speech language as their speech service is set up (user_speech_language of
// speech_queue.h over the user's and the system's speechd.conf and the locale).
std::string user_speech_language();

class SpeechDispatcher final : public Voice {
 public:
  // A connection to the running speech service, at `address` (speech-dispatcher's address
  // syntax, "unix_socket:PATH"; nullptr: the user's default, SPEECHD_ADDRESS included). Never
  // starts the service: without one running this returns nullptr at once. Asks for Brazilian
  // Portuguese unless the user's own setting is a Portuguese variant (speech_language).
  static std::unique_ptr<SpeechDispatcher> connect(const char* address, std::string* why);
  ~SpeechDispatcher() override;

  bool say(const Utterance& u) override;

 private:
  explicit SpeechDispatcher(void* c) : connection_(c) {}
  void* connection_;  // libspeechd's SPDConnection
};

// The desktop's speech sink: say() only queues (UtteranceQueue) and returns; a thread of its own
// hands the utterances to a Voice, connecting (again) through `connect` when it has none, with
// a back-off (Backoff) between failed attempts. SIGPIPE is ignored from the first one on: a
// service that went away is an error of the write, never the end of the program.
class SpeechWorker final : public SpeechSink {
 public:
  using Connect = std::function<std::unique_ptr<Voice>()>;
  explicit SpeechWorker(Connect connect);
  // Stops the thread after what it is doing; never waits for it (it may be held by the service).
  ~SpeechWorker() override;

  void say(const std::vector<Announcement>& batch) override;

#ifdef CURVANA_TEST_HOOKS
  // What the worker did, for the tests (their build alone counts it).
  struct Counts {
    int queued = 0;     // utterances given to say()
    int spoken = 0;     // handed to the service
    int dropped = 0;    // stale, superseded, or with no service to take them
    int connected = 0;  // connections made
    int lost = 0;       // connections found gone
    bool operator==(const Counts&) const = default;
  };
  Counts counts() const;
  // Waits until `done(counts())` holds or `timeout_ms` passed; whether it held.
  bool wait_for(const std::function<bool(const Counts&)>& done, int timeout_ms) const;
#endif

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
