// The desktop's speech through speech-dispatcher: a private speech service whose output module
// writes what it is given to a log takes the program's announcements; the service is stopped,
// killed and started again under a running program; without a service nothing is connected.
#include "platform/desktop/speech.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/host/options.h"
#include "platform/reader/spoken_form.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/watchdog.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// Polls `done` every 10 ms until it holds or `seconds` passed; whether it held.
template <typename F>
bool eventually(F done, double seconds = 20) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A speech-dispatcher of this test's own: its configuration, socket and logs in a fresh
// directory. Both go on every way out of the test: the service gets a short grace after SIGTERM
// (it can deadlock in its own shutdown, stuck closing its output module), then SIGKILL with its
// modules (its process group). Its output module is speech-dispatcher's generic one running printf:
// every message it is to say goes to said.log as "LANGUAGE|TEXT", one line a message (or a piece of
// one).
class SpeechService : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    if (!on_path("speech-dispatcher")) GTEST_SKIP() << "speech-dispatcher is not installed";
    scratch_ = std::make_unique<testing_support::ScratchFolder>("curvana-speech-");
    dir_ = scratch_->path();
    fs::create_directories(dir_ / "conf/modules");
    log_ = dir_ / "said.log";
    std::ofstream(dir_ / "conf/speechd.conf")
        << "AddModule \"log\" \"sd_generic\" \"" << (dir_ / "conf/modules/log.conf").string()
        << "\"\nDefaultModule log\nAudioOutputMethod \"libao\"\n"
        << default_language_;
    // The generic module needs a voice for each language it is asked for.
    std::ofstream module(dir_ / "conf/modules/log.conf");
    module << "GenericExecuteSynth \"printf '%s|%s\\\\n' \\'$LANGUAGE\\' \\'$DATA\\' >> "
           << log_.string() << "\"\n";
    for (const char* language : {"pt", "pt-br", "pt-pt", "en", "c"})
      module << "GenericLanguage \"" << language << "\" \"" << language << "\" \"utf-8\"\n"
             << "AddVoice \"" << language << "\" \"MALE1\" \"" << language << "\"\n";
    module.close();
    std::ofstream(dir_ / ".libao") << "default_driver=null\n";
    socket_ = (dir_ / "sock").string();
    address_ = "unix_socket:" + socket_;
    // The user's own speech settings, which the program reads: this test's, in C locale.
    fs::create_directories(dir_ / "user/speech-dispatcher");
    std::ofstream(dir_ / "user/speech-dispatcher/speechd.conf") << default_language_;
    for (const char* name : {"XDG_CONFIG_HOME", "LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* value = std::getenv(name)) saved_env_.emplace_back(name, value);
    setenv("XDG_CONFIG_HOME", (dir_ / "user").c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C.UTF-8", 1);
    start_service();
  }
  void TearDown() override {
    for (const char* name : {"XDG_CONFIG_HOME", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    for (const auto& [name, value] : saved_env_) setenv(name.c_str(), value.c_str(), 1);
    if (server_.running() && !server_.stop())
      std::printf("speech-dispatcher was still running 2 s after SIGTERM: killed\n");
    scratch_.reset();
    CurvanaTest::TearDown();
  }

  void start_service() {
    std::string why;
    if (!server_.start({"speech-dispatcher", "-s", "-l", "1", "-L", dir_.string(), "-C",
                        (dir_ / "conf").string(), "-c", "unix_socket", "-S", socket_, "-t", "60",
                        "-P", (dir_ / "pid").string()},
                       testing_support::environment_with("HOME", dir_.string()), &why))
      GTEST_SKIP() << "speech-dispatcher could not be started: " << why;
    // The service is ready once it takes a connection (its socket exists a moment before it
    // listens on it); it takes a fraction of a second.
    testing_support::Waiting waiting("speech-dispatcher to take a connection");
    if (!eventually([&] { return platform::SpeechDispatcher::connect(address_.c_str(), nullptr); },
                    10))
      GTEST_SKIP() << "speech-dispatcher did not take a connection on its socket";
  }
  // Ends the service by `signal` (SIGKILL after the grace) and reaps it; the next start opens
  // the same socket.
  void stop_service(int signal = SIGTERM) {
    server_.stop(std::chrono::milliseconds(2000), signal);
    fs::remove(socket_);
  }

  std::string said() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Whether the log shows `text` (in the generic module's pieces, joined) within the deadline.
  bool heard(const std::string& text, double seconds = 20) const {
    return eventually([&] { return joined().find(text) != std::string::npos; }, seconds);
  }
  // The log's messages without their languages, joined with spaces.
  std::string joined() const {
    std::string out;
    std::istringstream lines(said());
    for (std::string line; std::getline(lines, line);) {
      const size_t bar = line.find('|');
      out += (bar == std::string::npos ? line : line.substr(bar + 1)) + " ";
    }
    return out;
  }
  std::unique_ptr<platform::SpeechWorker> worker() {
    const std::string address = address_;
    return std::make_unique<platform::SpeechWorker>([address] {
      return std::unique_ptr<platform::Voice>(
          platform::SpeechDispatcher::connect(address.c_str(), nullptr));
    });
  }

  std::string default_language_;  // a line of speechd.conf: the user's own setting
  std::vector<std::pair<std::string, std::string>> saved_env_;
  std::unique_ptr<testing_support::ScratchFolder> scratch_;
  fs::path dir_, log_;
  std::string socket_, address_;
  testing_support::ChildProcess server_;
};

TEST_F(SpeechService, is_given_the_spoken_form_in_brazilian_portuguese) {
  std::string why;
  auto speech = platform::SpeechDispatcher::connect(address_.c_str(), &why);
  ASSERT_NE(speech, nullptr) << why;
  EXPECT_TRUE(speech->say({platform::spoken_form("x''=-2.00"), false}));
  ASSERT_TRUE(heard("x duas linhas igual a menos 2 vírgula 00")) << said();
  EXPECT_NE(said().find("pt-br|"), std::string::npos) << said();
}

class PortugueseUser : public SpeechService {
 protected:
  void SetUp() override {
    default_language_ = "DefaultLanguage \"pt-PT\"\n";
    SpeechService::SetUp();
  }
};

TEST_F(PortugueseUser, keeps_the_users_own_portuguese_voice) {
  auto speech = platform::SpeechDispatcher::connect(address_.c_str(), nullptr);
  ASSERT_NE(speech, nullptr);
  EXPECT_TRUE(speech->say({"Novo.", false}));
  ASSERT_TRUE(heard("Novo.")) << said();
  // speech-dispatcher hands the module "pt" for its "pt-PT": Portuguese, not turned Brazilian.
  const std::string language = said().substr(0, said().find('|'));
  EXPECT_TRUE(language == "pt" || language == "pt-pt") << said();
}

TEST_F(SpeechService, the_program_speaks_with_the_option_on) {
  setenv("SPEECHD_ADDRESS", address_.c_str(), 1);
  platform::options().speech = true;
  platform::announcer().reset();
  run(keys::RIGHT + keys::LEFT);
  auto* speech = dynamic_cast<platform::SpeechWorker*>(platform::default_speech_sink());
  platform::options().speech = false;
  ASSERT_NE(speech, nullptr);
  // The first screen, "Editar", "Novo": the last one said at least, the others unless the next
  // came before they were handed over.
  EXPECT_TRUE(heard("Novo.")) << said();
  EXPECT_TRUE(
      speech->wait_for([](const auto& c) { return c.spoken + c.dropped == c.queued; }, 10000));
  EXPECT_EQ(speech->counts().queued, 3);
}

// Each kind of analysis, as the program tells it, reaches the service in words.
TEST_F(SpeechService, every_kind_of_panel_is_said_with_its_signs) {
  auto speech = worker();
  platform::set_speech_sink(speech.get());
  struct Case {
    const char* equation;
    const char* heard;
  } cases[] = {
      {"2x+4=0", "Raiz: menos 2 vírgula 00"},
      {"x<+3x+2=0", "x linha igual a menos 1 vírgula 00 x duas linhas igual a menos 2 vírgula 00"},
      {"x<+4x+4=0", "segundo grau: x ao quadrado mais 4x mais 4 igual a 0"},
      {"(x+2)<+(y+1)<=9", "Centro: C abre parênteses menos 2 vírgula 00, menos 1 vírgula 00"},
      {"x+3=1", "primeiro grau: x mais 3 igual a 1"},
      {"2+3c", "Cossenóide: 2 mais 3c"},
  };
  for (const Case& c : cases) {
    reset_program_state();
    platform::announcer().reset();
    run(keys::ENTER + keys::text(c.equation) + keys::ENTER);
    EXPECT_TRUE(heard(c.heard)) << c.equation << ": " << said();
  }
  platform::set_speech_sink(nullptr);
}

// The service killed (a crash) and started again while the program runs: the program goes on
// answering keys, and speech comes back on the new service.
TEST_F(SpeechService, survives_its_service_killed_and_started_again) {
  auto speech = worker();
  platform::set_speech_sink(speech.get());
  platform::announcer().reset();
  using namespace keys;
  // Three sessions of menu moves: with the service, without, and with a new one.
  const Keys first = RIGHT, second = RIGHT + RIGHT, third = RIGHT + RIGHT + RIGHT;
  bool killed = false, restarted = false;
  screen.on_key = [&] {
    const uint64_t n = screen.keys_read();
    if (n == first.size() && !killed) {
      EXPECT_TRUE(heard("Editar.")) << said();
      stop_service(SIGKILL);
      killed = true;
    } else if (n == first.size() + second.size() && !restarted) {
      // Keys while there is no service: told to nobody, and the program does not wait.
      EXPECT_TRUE(speech->wait_for(
          [](const auto& c) { return c.spoken + c.dropped == c.queued || c.lost > 0; }, 10000));
      fs::remove(log_);
      start_service();
      restarted = true;
    }
  };
  const bool still_running = run(first + second + third + LEFT);
  EXPECT_TRUE(still_running);
  EXPECT_TRUE(killed && restarted);
  // The menu has moved 6 to the right and one back: the program answered every key.
  EXPECT_EQ(menu_highlight(), 6);
  EXPECT_TRUE(heard(platform::spoken_form(kMenuLabels[6]) + ".")) << said();
  // The worker counts its new connection once the service has taken the text, and the service
  // may write it down first: waited for, not read at once.
  EXPECT_TRUE(speech->wait_for([](const auto& c) { return c.connected >= 2; }, 10000))
      << speech->counts().connected;
  platform::set_speech_sink(nullptr);
}

// A stopped service (SIGSTOP: it takes the connection and never answers) holds the speech
// thread, never the program: every announcement is queued at once and the keys all run; when
// the service goes on, the latest is said.
TEST_F(SpeechService, a_stopped_service_never_holds_up_the_program) {
  auto speech = worker();
  platform::set_speech_sink(speech.get());
  platform::announcer().reset();
  kill(server_.pid(), SIGSTOP);
  using namespace keys;
  Keys script;
  for (int i = 0; i < 20; ++i) script = script + RIGHT + LEFT;
  // A watchdog: a run held up by the service fails here instead of hanging the suite.
  std::atomic<bool> finished = false;
  std::thread watchdog([&] {
    if (!eventually([&] { return finished.load(); }, 60)) {
      ADD_FAILURE() << "the program waited for the stopped speech service";
      kill(server_.pid(), SIGCONT);
    }
  });
  int64_t longest_us = 0;
  class Timed final : public platform::SpeechSink {
   public:
    Timed(platform::SpeechSink& s, int64_t& longest) : sink(s), longest_us(longest) {}
    void say(const std::vector<platform::Announcement>& batch) override {
      const auto start = Clock::now();
      sink.say(batch);
      const int64_t us =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      longest_us = std::max(longest_us, us);
    }
    platform::SpeechSink& sink;
    int64_t& longest_us;
  } timed(*speech, longest_us);
  platform::set_speech_sink(&timed);
  EXPECT_TRUE(run(script));
  finished = true;
  watchdog.join();
  EXPECT_EQ(menu_highlight(), 1);
  // Every announcement was queued while the service answered none.
  EXPECT_EQ(speech->counts().queued, 1 + 40);
  EXPECT_EQ(speech->counts().spoken, 0);
  std::printf("the longest say() with the service stopped: %lld us\n",
              static_cast<long long>(longest_us));
  kill(server_.pid(), SIGCONT);
  EXPECT_TRUE(heard("Novo.")) << said();
  platform::set_speech_sink(nullptr);
}

// A service stuck in its shutdown (here: stopped, so SIGTERM stays pending) is killed after the
// grace, and its folder goes with the test.
TEST_F(SpeechService, a_service_stuck_in_its_shutdown_is_killed) {
  pid_t pid = server_.pid();
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  EXPECT_FALSE(server_.stop(std::chrono::milliseconds(300)));
  EXPECT_EQ(kill(pid, 0), -1) << "the service is still there";
  scratch_.reset();
  EXPECT_FALSE(fs::exists(dir_));
}

TEST(speech, without_a_running_service_nothing_is_connected) {
  std::string why;
  EXPECT_EQ(platform::SpeechDispatcher::connect("unix_socket:/nonexistent/curvana.sock", &why),
            nullptr);
  EXPECT_NE(why, "");
}

// A voice that holds every call until it is let go, or fails: the worker never waits for it.
class FakeVoice final : public platform::Voice {
 public:
  struct Line {
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false, gone = false;
    std::vector<std::string> said;
  };
  explicit FakeVoice(std::shared_ptr<Line> line) : line_(std::move(line)) {}
  bool say(const platform::Utterance& u) override {
    std::unique_lock lock(line_->mutex);
    line_->changed.wait(lock, [&] { return !line_->hold; });
    if (line_->gone) return false;
    line_->said.push_back(u.text);
    return true;
  }

 private:
  std::shared_ptr<Line> line_;
};

TEST(SpeechWorker, queues_without_waiting_for_a_held_voice_and_reconnects_a_lost_one) {
  auto line = std::make_shared<FakeVoice::Line>();
  std::atomic<int> connects = 0;
  std::atomic<bool> reachable = true;
  platform::SpeechWorker speech([&, line]() -> std::unique_ptr<platform::Voice> {
    ++connects;
    if (!reachable) return nullptr;
    return std::make_unique<FakeVoice>(line);
  });
  speech.say({{"Novo", false, "menu"}});
  ASSERT_TRUE(speech.wait_for([](const auto& c) { return c.spoken == 1; }, 10000));
  {
    std::lock_guard lock(line->mutex);
    line->hold = true;
  }
  // Held: every say() returns; the polite ones supersede each other, the question waits.
  for (const char* label : {"Editar", "Apagar", "Limpar", "Gráficos", "Sair"})
    speech.say({{label, false, "menu"}});
  speech.say({{"Deseja sair? <S>im <N>ão", true, "status"}});
  EXPECT_EQ(speech.counts().queued, 7);
  {
    std::lock_guard lock(line->mutex);
    line->hold = false;
    line->changed.notify_all();
  }
  ASSERT_TRUE(
      speech.wait_for([](const auto& c) { return c.spoken + c.dropped == c.queued; }, 10000));
  {
    std::lock_guard lock(line->mutex);
    // "Editar." was taken before the hold; the last polite one and the question come after it.
    EXPECT_EQ(line->said.back(), "Deseja sair? Sim Não");
    EXPECT_EQ(line->said[line->said.size() - 2], "Sair.");
    line->gone = true;  // the service goes away
  }
  reachable = false;
  speech.say({{"Novo", false, "menu"}});
  ASSERT_TRUE(speech.wait_for([](const auto& c) { return c.lost == 1; }, 10000));
  {
    std::lock_guard lock(line->mutex);
    line->gone = false;
  }
  reachable = true;
  // Reached again after the back-off; what waited is said, as it is still fresh.
  ASSERT_TRUE(speech.wait_for([](const auto& c) { return c.connected == 2; }, 10000));
  ASSERT_TRUE(
      speech.wait_for([](const auto& c) { return c.spoken + c.dropped == c.queued; }, 10000));
  std::lock_guard lock(line->mutex);
  EXPECT_EQ(line->said.back(), "Novo.");
}

}  // namespace
