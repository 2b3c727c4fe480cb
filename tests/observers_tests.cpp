// The listener list of the graphics library and the console services: who hears what, in which
// order, with which arguments.
#include <string>
#include <vector>

#include "platform/library/console.h"
#include "platform/library/graphics.h"
#include "platform/library/observers.h"
#include "platform/host/pacing.h"
#include "support/fixture.h"

namespace {

using platform::ListenerRank;

// Writes every notification it hears into a shared log, prefixed with its name.
class Recorder : public platform::PaceObserver {
 public:
  // The log is kept by reference, so recorders that share one log show by its order which of them
  // was told first.
  Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void cleared() override { put("cleared"); }
  void filled(int l, int t, int r, int b) override { put("filled", {l, t, r, b}); }
  void line_point(int x, int y) override { put("line_point", {x, y}); }
  void text(int16_t x, int16_t y, int16_t colour, const char* text) override {
    put("text", {x, y, colour});
    // Only the pointer is kept, not a copy: a test can compare addresses, but the characters must
    // outlive the check.
    texts.push_back(text);
  }
  void pixel(int16_t x, int16_t y, int16_t colour) override { put("pixel", {x, y, colour}); }
  void key_wanted() override { put("key_wanted"); }
  void waited(int16_t ms) override { put("waited", {ms}); }
  std::vector<const char*> texts;

 private:
  // Joins name, event and arguments with spaces: "model", "filled" and {0, 0, 9, 9} give
  // "model:filled 0 0 9 9".
  void put(const char* what, std::vector<int> args = {}) {
    std::string s = name_ + ":" + what;
    for (int a : args) s += " " + std::to_string(a);
    log_.push_back(s);
  }
  std::string name_;
  std::vector<std::string>& log_;
};

class Listeners : public CurvanaTest {
 protected:
  void TearDown() override {
    // The recorders are members of the fixture, so they must leave the list before they are
    // destroyed. The loop names all three whatever the test added or has already removed.
    for (Recorder* r : {&model, &reader, &later_model}) platform::remove_listener(r);
    platform::set_pace_observer(nullptr);
    CurvanaTest::TearDown();
  }
  // Declared before the recorders, which bind a reference to it when they are constructed.
  std::vector<std::string> log;
  Recorder model{"model", log}, reader{"reader", log}, later_model{"model2", log};
  Recorder probe{"probe", log};
};

TEST_F(Listeners, hear_by_rank_then_in_the_order_added_once_each_until_removed) {
  platform::set_pace_observer(&probe);
  // The reader is added before the models and the probe is set before both, so the expected order
  // cannot come from the order of adding alone.
  platform::add_listener(&reader, ListenerRank::kReader);
  platform::add_listener(&model, ListenerRank::kModel);
  platform::add_listener(&model, ListenerRank::kModel);  // a second time changes nothing
  platform::add_listener(&later_model, ListenerRank::kModel);
  platform::notify_waited(7);
  EXPECT_EQ(log, (std::vector<std::string>{"model:waited 7", "model2:waited 7", "reader:waited 7",
                                           "probe:waited 7"}));
  log.clear();
  platform::remove_listener(&model);
  platform::set_pace_observer(nullptr);  // the probe leaves the list too
  platform::notify_key_wanted();
  EXPECT_EQ(log, (std::vector<std::string>{"model2:key_wanted", "reader:key_wanted"}));
}

TEST_F(Listeners, the_library_tells_each_operation_as_the_program_gave_it) {
  int16_t driver = DETECT, mode = 0;
  // The screen is opened before the model listens, so nothing that opening it may announce gets
  // into the log.
  initgraph(&driver, &mode, "");
  platform::add_listener(&model, ListenerRank::kModel);
  static const char kWord[] = "ab";
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures; kWord can be used inside one
    // because it is static.
    void (*run)();
    std::vector<std::string> heard;
  } cases[] = {
      {"cleardevice", [] { cleardevice(); }, {"model:cleared"}},
      {"bar, clipped, corners in either order",
       [] { bar(9, 9, -5, -5); },
       {"model:filled 0 0 9 9"}},
      {"bar wholly off the screen", [] { bar(700, 0, 710, 5); }, {}},
      {"line: only its points on the screen",
       [] { line(-1, 3, 1, 3); },
       {"model:line_point 0 3", "model:line_point 1 3"}},
      {"text: the colour as set",
       [] {
         // 31 lies above the 16 palette colours, and the listener must hear 31, not a reduced
         // value.
         setcolor(31);
         outtextxy(-4, 2, kWord);
       },
       {"model:text -4 2 31"}},
      {"putpixel: unclipped, the colour as asked",
       [] { putpixel(700, -3, 28); },
       {"model:pixel 700 -3 28"}},
      {"delay(0) waits for nothing", [] { delay(0); }, {}},
      {"delay", [] { delay(5); }, {"model:waited 5"}},
  };
  for (const Case& c : cases) {
    log.clear();
    c.run();
    EXPECT_EQ(log, c.heard) << c.what;
  }
  // Just one case above draws text, so exactly one pointer was recorded.
  ASSERT_EQ(model.texts.size(), 1u);
  EXPECT_EQ(model.texts[0], kWord);  // the very pointer: the trace knows the hint by it

  log.clear();
  // The key is queued first so that getch has one to return; the request is still announced once.
  screen.add_keys({'x'});
  EXPECT_EQ(getch(), 'x');
  EXPECT_EQ(log, (std::vector<std::string>{"model:key_wanted"}));
}

}  // namespace
