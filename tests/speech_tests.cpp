// The desktop's speech through speech-dispatcher: a private speech service with its dummy output
// module takes the program's announcements; without a service nothing is connected.
#include "platform/speech.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/options.h"
#include "support/fixture.h"

extern char** environ;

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
// directory, the dummy output module, sound (if any) to libao's null device.
class SpeechService : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    if (!on_path("speech-dispatcher")) GTEST_SKIP() << "speech-dispatcher is not installed";
    char name[] = "/tmp/curvana-speech-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    fs::create_directories(dir_ / "conf");
    std::ofstream(dir_ / "conf/speechd.conf") << "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                                                 "DefaultModule dummy\n"
                                                 "AudioOutputMethod \"libao\"\n";
    std::ofstream(dir_ / ".libao") << "default_driver=null\n";
    socket_ = (dir_ / "sock").string();
    std::string home = "HOME=" + dir_.string();
    std::vector<std::string> args = {"speech-dispatcher",
                                     "-s",
                                     "-l",
                                     "1",
                                     "-L",
                                     dir_.string(),
                                     "-C",
                                     (dir_ / "conf").string(),
                                     "-c",
                                     "unix_socket",
                                     "-S",
                                     socket_,
                                     "-t",
                                     "30",
                                     "-P",
                                     (dir_ / "pid").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("HOME=", 0) != 0) env.push_back(*e);
    env.push_back(home.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    int failed =
        posix_spawnp(&server_, "speech-dispatcher", &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) GTEST_SKIP() << "speech-dispatcher could not be started";
    // The service is ready once its socket exists; it takes a fraction of a second.
    for (int i = 0; i < 500 && !fs::exists(socket_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!fs::exists(socket_)) GTEST_SKIP() << "speech-dispatcher did not open its socket";
  }
  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    if (!dir_.empty()) fs::remove_all(dir_);
    CurvanaTest::TearDown();
  }
  fs::path dir_;
  std::string socket_;
  pid_t server_ = 0;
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

TEST(speech, without_a_running_service_nothing_is_connected) {
  std::string why;
  EXPECT_EQ(platform::SpeechDispatcher::connect("unix_socket:/nonexistent/curvana.sock", &why),
            nullptr);
  EXPECT_NE(why, "");
}

}  // namespace
