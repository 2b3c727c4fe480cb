// The desktop's speech: announcements sent to the system's speech service (speech-dispatcher).
#pragma once
#include <memory>
#include <string>

#include "platform/announce.h"

namespace platform {

class SpeechDispatcher final : public SpeechSink {
 public:
  // A connection to the running speech service, at `address` (speech-dispatcher's address
  // syntax, "unix_socket:PATH"; nullptr: the user's default). Never starts the service: without
  // one running this returns nullptr at once.
  static std::unique_ptr<SpeechDispatcher> connect(const char* address, std::string* why);
  ~SpeechDispatcher() override;

  void say(const std::vector<Announcement>& batch) override;
  int accepted() const { return accepted_; }  // messages the service took
  int refused() const { return refused_; }

 private:
  explicit SpeechDispatcher(void* c) : connection_(c) {}
  void* connection_;  // libspeechd's SPDConnection
  int accepted_ = 0, refused_ = 0;
};

}  // namespace platform
