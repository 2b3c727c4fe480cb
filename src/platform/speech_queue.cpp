// The policies of the desktop's speech (platform/speech_queue.h).
#include "platform/speech_queue.h"

#include <algorithm>
#include <cctype>

namespace platform {

// Holds waiting utterances in a bounded queue that discards stale ones, spaces out retries after
// failures, and picks the speech language. Every entry discarded by replacement, overflow or age
// adds to dropped_.
void UtteranceQueue::push(const Utterance& u, int64_t now_ms) {
  if (!u.interrupts) {
    const size_t before = entries_.size();
    // Interrupting entries survive; only waiting ordinary text gives way to newer text.
    std::erase_if(entries_, [](const Entry& e) { return !e.utterance.interrupts; });
    dropped_ += static_cast<int>(before - entries_.size());
  }
  entries_.push_back(Entry{u, now_ms});
  while (entries_.size() > kCapacity) {
    entries_.pop_front();
    ++dropped_;
  }
}

// Takes the original queueing time, so an utterance put back keeps ageing; on overflow the back
// entry goes, not this one.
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
    // An entry exactly kStaleMs old is still returned.
    if (now_ms - e.queued_ms <= kStaleMs) return e;
    ++dropped_;
  }
  return std::nullopt;
}

void Backoff::failed(int64_t now_ms) {
  // Successive failures wait kFirstMs, then twice that, then four times, up to kLongestMs.
  delay_ms_ = delay_ms_ == 0 ? kFirstMs : std::min(kLongestMs, delay_ms_ * 2);
  next_ms_ = now_ms + delay_ms_;
}

void Backoff::succeeded() {
  delay_ms_ = 0;
  next_ms_ = INT64_MIN;
}

// An empty result means the current language stays.
std::string speech_language(const std::string& current) {
  std::string lower;
  for (char c : current) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "pt", "pt-BR", "pt_PT", "pt-pt"...: the user chose a Portuguese voice; it is kept.
  if (lower == "pt" || lower.starts_with("pt-") || lower.starts_with("pt_")) return "";
  return "pt-BR";
}

}  // namespace platform
