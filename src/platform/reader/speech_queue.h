// The policies of the desktop's speech, apart from the service: the small queue of what waits to
// be said, the back-off between attempts to reach a lost service, and the language asked for.
// Plain C++ with the clock as a parameter, so that tests drive them with a fake one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/reader/announce.h"

namespace platform {

// What waits for the speech service. A service that is slow or stalled never makes the program
// wait: announcements queue here, and those that the screen has moved past are dropped.
class UtteranceQueue {
 public:
  // At most this many wait; a fuller queue loses its oldest.
  static constexpr size_t kCapacity = 4;
  // Older than this when its turn comes, an utterance tells of a screen long gone: dropped.
  static constexpr int64_t kStaleMs = 5000;

  // A polite utterance takes the place of the polite ones still waiting (the screen moved on
  // before they were said); an interrupting one (a question) waits behind them.
  void push(const Utterance& u, int64_t now_ms);
  // The same utterance back at the front, with the time it was first queued (it could not be
  // handed over: the service went away).
  void push_front(const Utterance& u, int64_t queued_ms);
  // The next utterance still fresh at `now_ms`, with the time it was queued.
  struct Entry {
    Utterance utterance;
    int64_t queued_ms = 0;
  };
  std::optional<Entry> pop(int64_t now_ms);
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  int dropped() const { return dropped_; }  // stale, superseded or pushed out

 private:
  std::deque<Entry> entries_;
  int dropped_ = 0;
};

// When to try the speech service again after it could not be reached: at once the first time,
// then after kFirstMs, doubling up to kLongestMs, so that a service that is gone for good costs a
// connection attempt every few seconds at most, and one that comes back is found again quickly.
class Backoff {
 public:
  static constexpr int64_t kFirstMs = 250;
  static constexpr int64_t kLongestMs = 4000;
  bool may_try(int64_t now_ms) const { return now_ms >= next_ms_; }
  int64_t next_ms() const { return next_ms_; }
  void failed(int64_t now_ms);
  void succeeded();

 private:
  int64_t next_ms_ = INT64_MIN;
  int64_t delay_ms_ = 0;
};

// The language to ask the service for, given the one it uses now (its user's setting,
// e.g. "pt-PT" or "en"): "" to keep a Portuguese one as it is, "pt-BR" otherwise, the language
// of the program's screens.
std::string speech_language(const std::string& current);

// The language the user's speech service speaks unless asked otherwise: the DefaultLanguage of
// its configuration (`user_conf`, the user's speechd.conf, before `system_conf`, the system's),
// else the language of the locale the service runs in (LC_ALL, LC_MESSAGES, LANG: "pt_PT.UTF-8"
// gives "pt_PT"). Read here rather than asked of the service: libspeechd's question for it
// (spd_get_language) crashes on the answer of a service that is still starting or going away.
std::string user_speech_language(const std::string& user_conf, const std::string& system_conf,
                                 const char* lc_all, const char* lc_messages, const char* lang);

}  // namespace platform
