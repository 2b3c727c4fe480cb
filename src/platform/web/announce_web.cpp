// The browser build's sink: the view of the screen and its announcements, handed to the page's
// mirror (web/a11y.js) as JSON whenever it asks after showing a frame.
#include <string>
#include <vector>

#include "platform/reader/announce.h"
#include "platform/web/page.h"

namespace platform {

namespace {

class PageMirror final : public SpeechSink {
 public:
  void say(const std::vector<Announcement>& batch) override {
    pending_.insert(pending_.end(), batch.begin(), batch.end());
  }
  // The JSON of the view with the announcements since the last call; nullptr when neither the
  // view nor anything said changed.
  const char* take() {
    const Announcer& a = announcer();
    if (pending_.empty() && a.revision() == shown_revision_) return nullptr;
    shown_revision_ = a.revision();
    json_ = to_json(a.view(), pending_);
    pending_.clear();
    return json_.c_str();
  }

 private:
  std::vector<Announcement> pending_;
  uint64_t shown_revision_ = ~uint64_t{0};
  std::string json_;
};

PageMirror mirror;

}  // namespace

SpeechSink* default_speech_sink() {
  return &mirror;  // the page mirrors the screen at all times
}

const char* page::screen_json() {
  return mirror.take();
}

}  // namespace platform
