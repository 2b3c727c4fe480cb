// The desktop's speech through speech-dispatcher: a private speech service with its dummy output
// module takes the program's announcements; without a service nothing is connected.
#include "platform/speech.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/options.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/watchdog.h"

namespace {

namespace fs = std::filesystem;

bool on_path(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// A speech-dispatcher of this test's own: its configuration, socket and logs in a fresh
// directory, the dummy output module, sound (if any) to libao's null device. Both go on every way
// out of the test: the service gets a short grace after SIGTERM (it can deadlock in its own
// shutdown, stuck closing its output module), then SIGKILL with its modules.
class SpeechService : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    if (!on_path("speech-dispatcher")) GTEST_SKIP() << "speech-dispatcher is not installed";
    dir_ = std::make_unique<testing_support::ScratchFolder>("curvana-speech-");
    const fs::path& dir = dir_->path();
    fs::create_directories(dir / "conf");
    std::ofstream(dir / "conf/speechd.conf") << "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                                                "DefaultModule dummy\n"
                                                "AudioOutputMethod \"libao\"\n";
    std::ofstream(dir / ".libao") << "default_driver=null\n";
    socket_ = (dir / "sock").string();
    std::string why;
    if (!server_.start({"speech-dispatcher", "-s", "-l", "1", "-L", dir.string(), "-C",
                        (dir / "conf").string(), "-c", "unix_socket", "-S", socket_, "-t", "30",
                        "-P", (dir / "pid").string()},
                       testing_support::environment_with("HOME", dir.string()), &why))
      GTEST_SKIP() << "speech-dispatcher could not be started: " << why;
    // The service is ready once its socket exists; it takes a fraction of a second.
    testing_support::Waiting waiting("speech-dispatcher to open its socket");
    if (!testing_support::wait_until([this] { return fs::exists(socket_); },
                                     std::chrono::seconds(5)))
      GTEST_SKIP() << "speech-dispatcher did not open its socket";
  }
  void TearDown() override {
    if (server_.running() && !server_.stop())
      std::printf("speech-dispatcher was still running 2 s after SIGTERM: killed\n");
    dir_.reset();
    CurvanaTest::TearDown();
  }
  std::unique_ptr<testing_support::ScratchFolder> dir_;
  std::string socket_;
  testing_support::ChildProcess server_;
};

TEST_F(SpeechService, takes_a_batch_of_announcements) {
  std::string why;
  auto speech = platform::SpeechDispatcher::connect(("unix_socket:" + socket_).c_str(), &why);
  ASSERT_NE(speech, nullptr) << why;
  speech->say(
      {{"Apagar", false, "menu"}, {"Deseja apagar a equação atual? <S>im <N>ão", true, "status"}});
  EXPECT_EQ(speech->accepted(), 2);
  EXPECT_EQ(speech->refused(), 0);
}

TEST_F(SpeechService, the_program_speaks_with_the_option_on) {
  setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_).c_str(), 1);
  platform::options().speech = true;
  platform::announcer().reset();
  run(keys::RIGHT + keys::LEFT);
  auto* speech = dynamic_cast<platform::SpeechDispatcher*>(platform::default_speech_sink());
  ASSERT_NE(speech, nullptr);
  // The first screen (one utterance), "Editar", "Novo".
  EXPECT_EQ(speech->accepted(), 3);
  EXPECT_EQ(speech->refused(), 0);
  platform::options().speech = false;
}

// A service stuck in its shutdown (here: stopped, so SIGTERM stays pending) is killed after the
// grace, and its folder goes with the test.
TEST_F(SpeechService, a_service_stuck_in_its_shutdown_is_killed) {
  pid_t pid = server_.pid();
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  EXPECT_FALSE(server_.stop(std::chrono::milliseconds(300)));
  EXPECT_EQ(kill(pid, 0), -1) << "the service is still there";
  fs::path dir = dir_->path();
  dir_.reset();
  EXPECT_FALSE(fs::exists(dir));
}

TEST(speech, without_a_running_service_nothing_is_connected) {
  std::string why;
  EXPECT_EQ(platform::SpeechDispatcher::connect("unix_socket:/nonexistent/curvana.sock", &why),
            nullptr);
  EXPECT_NE(why, "");
}

}  // namespace
