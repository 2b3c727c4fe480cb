// The explorer between the displays, the speech and the sound: the cursor of the finished plot
// screen, which keys it takes, and where what it says and plays goes (platform/reader/explore.h).
#include <utility>  // Required for: std::exchange

#include "platform/reader/announce.h"
#include "platform/reader/explore.h"
#include "platform/host/options.h"
#include "platform/input/pointer.h"
#include "platform/view/program_view.h"  // Required for: kAxisColumn

namespace platform::explore {

namespace {

struct Session {
  Plot plot;
  uint64_t plot_revision = ~uint64_t{0};  // of the plot log the plot was read from
  int col = program_view::kAxisColumn;    // the cursor starts on the vertical axis
  bool shown = false;
};

Session& session() {
  static Session s;
  return s;
}

void say(const std::string& words) {
  if (SpeechSink* sink = speech_sink()) sink->say({Announcement{words, false, "explore"}});
}

void play(const std::vector<trace::Step>& steps) {
  trace::Sink* sink = trace::sink();
  if (!sink) return;
  sink->restart();
  for (const trace::Step& s : steps) sink->step(s);
  sink->flush();
}

}  // namespace

bool enabled() {
  const Options& o = options();
  return o.speech || o.trace || o.screen_copy;
}

bool offer(Key key, Modifiers mods, const uint8_t* fb) {
  if (!enabled()) return false;
  const Action action = action_of(key, mods);
  if (action == Action::none || pointer::waiting_at(fb) != pointer::Waiting::plot_done)
    return false;
  Session& s = session();
  if (s.plot_revision != plot_log().revision()) {
    // A plot drawn afresh: read once, when its first key comes.
    s.plot = Plot::of(plot_log(), announcer().board());
    s.plot_revision = plot_log().revision();
    s.col = program_view::kAxisColumn;
  }
  if (action == Action::sweep) {
    say(s.plot.sweep_words());
    play(s.plot.sweep());
    return true;
  }
  const int col = moved(s.plot, s.col, action);
  const bool stuck =
      col == s.col && (action == Action::next_point || action == Action::previous_point);
  s.col = col;
  // The cursor shows once a key has placed it: hearing the sweep or asking where it stands shows
  // nothing new.
  if (action != Action::where) s.shown = true;
  if (stuck) {
    say(action == Action::next_point ? "Nenhum ponto notável à direita."
                                     : "Nenhum ponto notável à esquerda.");
    return true;
  }
  say(s.plot.words_at(col));
  play(s.plot.sounds_at(col));
  return true;
}

bool leave() {
  return std::exchange(session().shown, false);
}

const uint8_t* shown(const uint8_t* fb, uint8_t* scratch) {
  if (cursor() < 0) return fb;
  with_cursor(fb, cursor(), scratch);
  return scratch;
}

int cursor() {
  return session().shown ? session().col : -1;
}

}  // namespace platform::explore
