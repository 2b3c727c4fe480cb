// The desktop's speech through libspeechd (platform/speech.h), and the desktop build's sink.
#include "platform/speech.h"

#include <libspeechd.h>

#include <cstdlib>
#include <string>

#include "platform/options.h"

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
  spd_set_language(c, "pt");
  return std::unique_ptr<SpeechDispatcher>(new SpeechDispatcher(c));
}

SpeechDispatcher::~SpeechDispatcher() {
  spd_close(static_cast<SPDConnection*>(connection_));
}

void SpeechDispatcher::say(const std::vector<Announcement>& batch) {
  for (const Utterance& u : utterances(batch)) {
    int id = spd_say(static_cast<SPDConnection*>(connection_),
                     u.interrupts ? SPD_IMPORTANT : SPD_TEXT, u.text.c_str());
    ++(id >= 0 ? accepted_ : refused_);
  }
}

SpeechSink* default_speech_sink() {
  if (!options().speech) return nullptr;
  // Connected once, at the first announcement; a missing service is not asked again.
  static std::unique_ptr<SpeechDispatcher> speech = SpeechDispatcher::connect(nullptr, nullptr);
  return speech.get();
}

}  // namespace platform
