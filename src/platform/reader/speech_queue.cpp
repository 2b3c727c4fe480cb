// The policies of the desktop's speech (platform/reader/speech_queue.h).
#include "platform/reader/speech_queue.h"

#include <algorithm>
#include <cctype>

namespace platform {

// Only a polite utterance clears others, and only polite ones, so a waiting question survives it.
// The capacity limit spares neither kind: a fifth question pushes out the first.
void UtteranceQueue::push(const Utterance& u, int64_t now_ms) {
  if (!u.interrupts) {
    const size_t before = entries_.size();
    std::erase_if(entries_, [](const Entry& e) { return !e.utterance.interrupts; });
    dropped_ += static_cast<int>(before - entries_.size());
  }
  entries_.push_back(Entry{u, now_ms});
  while (entries_.size() > kCapacity) {
    entries_.pop_front();
    ++dropped_;
  }
}

// Overflow is cut from the back here, unlike in push, since trimming the front would discard the
// very utterance being put back. Keeping its first queued time means retries do not extend its
// life.
void UtteranceQueue::push_front(const Utterance& u, int64_t queued_ms) {
  entries_.push_front(Entry{u, queued_ms});
  while (entries_.size() > kCapacity) {
    entries_.pop_back();
    ++dropped_;
  }
}

std::optional<UtteranceQueue::Entry> UtteranceQueue::pop(int64_t now_ms) {
  while (!entries_.empty()) {
    Entry e = entries_.front();
    entries_.pop_front();
    // An age of exactly 5000 ms still passes; 5001 is dropped and the next entry is tried.
    if (now_ms - e.queued_ms <= kStaleMs) return e;
    ++dropped_;
  }
  return std::nullopt;
}

void Backoff::failed(int64_t now_ms) {
  // Successive failures wait 250, 500, 1000, 2000, then 4000 ms each time.
  delay_ms_ = delay_ms_ == 0 ? kFirstMs : std::min(kLongestMs, delay_ms_ * 2);
  next_ms_ = now_ms + delay_ms_;
}

void Backoff::succeeded() {
  delay_ms_ = 0;
  // The smallest time makes may_try true for whatever clock value comes next.
  next_ms_ = INT64_MIN;
}

std::string speech_language(const std::string& current) {
  std::string lower;
  // std::tolower is undefined for negative values, which a plain char may hold for non-ASCII
  // bytes.
  for (char c : current) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "pt", "pt-BR", "pt_PT", "pt-pt"...: the user chose a Portuguese voice; it is kept.
  if (lower == "pt" || lower.starts_with("pt-") || lower.starts_with("pt_")) return "";
  return "pt-BR";
}

namespace {

// The value of the last uncommented DefaultLanguage line, quotes taken off; "" without one.
std::string default_language(const std::string& conf) {
  std::string found;
  size_t at = 0;
  while (at < conf.size()) {
    size_t end = conf.find('\n', at);
    if (end == std::string::npos) end = conf.size();
    std::string line = conf.substr(at, end - at);
    at = end + 1;
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || !line.substr(start).starts_with("DefaultLanguage")) continue;
    // 15 is the length of "DefaultLanguage".
    std::string value = line.substr(start + 15);
    const size_t first = value.find_first_not_of(" \t\"");
    // A line with no value leaves an earlier one standing.
    if (first == std::string::npos) continue;
    value = value.substr(first);
    // The carriage return ends the value too, for files with CRLF line endings.
    const size_t last = value.find_first_of(" \t\"\r");
    found = value.substr(0, last);
  }
  return found;
}

}  // namespace

std::string user_speech_language(const std::string& user_conf, const std::string& system_conf,
                                 const char* lc_all, const char* lc_messages, const char* lang) {
  if (std::string l = default_language(user_conf); !l.empty()) return l;
  if (std::string l = default_language(system_conf); !l.empty()) return l;
  for (const char* locale : {lc_all, lc_messages, lang}) {
    if (!locale || !*locale) continue;
    std::string l = locale;
    // The first variable that is set and not empty decides; later ones are not consulted.
    return l.substr(0, l.find_first_of(".@"));
  }
  return "";
}

}  // namespace platform
