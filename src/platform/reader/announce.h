// What the screen says, for screen readers and speech: the text model read in the screen's own
// order and grouping (the menu, the six panels, the status line; on the plot screen the equation
// being drawn and the hint), and the announcements of what changed. Both displays use it: the
// page mirrors the view for assistive technology, the desktop speaks the announcements.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reader/textmodel.h"

namespace platform {

// Cells of one row, one colour, each starting at most 8 pixels after the one before: a piece
// of text as the eye reads it. Bytes are code page 850.
struct TextRun {
  int x, y;
  uint8_t colour;
  std::string bytes;
};
std::vector<TextRun> text_runs(const std::vector<TextCell>& cells);

// Code page 850 text as it is read aloud, in UTF-8: the squared sign becomes "ao quadrado",
// spaces are collapsed and trimmed.
std::string spoken(std::string_view cp850);

// The parts that say something, in order, with `between` between them: empty parts are left out.
std::string joined(const std::vector<std::string>& parts, const char* between);

// The screen's key markup read as words: "<ENTER>" as "Enter", "<ESC>" as "Esc", and the
// answers "<S>im <N>ão" as "S para sim, N para não". The rest of the text is left as it is.
std::string markup_as_words(std::string_view text);

struct MenuItem {
  std::string label;
  bool current = false;  // the red label
  bool operator==(const MenuItem&) const = default;
};

struct PanelView {
  std::string name;  // its caption, "Equação 1" ... "Equação 6"
  bool current = false;
  // Top to bottom: the kind, the equation and the analysis; or the editor's prompt.
  std::vector<std::string> lines;
  bool editing = false;  // the line editor is open in this panel
  std::string editor;    // what has been typed so far
  bool operator==(const PanelView&) const = default;
};

// One stored equation as the board showed it, for the plot screen's progress.
struct BoardEntry {
  std::string kind;  // the kind label without its colon ("Senóide")
  std::string text;  // the equation as read aloud
  int colour = -1;   // the colour its curve is drawn in; -1 when the kind is not known
  std::vector<std::string> results;  // the panel's analysis lines below the equation, as read
};

// Which stored equation each curve begun is, by the curves' colours in the order they began:
// the index into `board` for each curve, -1 where none fits. Each curve is the next equation
// drawn in its colour; an equation that draws nothing (a circle without a real radius, a parabola
// off the screen) is passed over.
std::vector<int> curve_equations(const std::vector<uint8_t>& curves,
                                 const std::vector<BoardEntry>& board);

struct ScreenView {
  enum class Kind { none, main, plot };
  Kind kind = Kind::none;
  std::string title;
  std::vector<MenuItem> menu;
  std::vector<PanelView> panels;  // six on the main screen
  std::string status;
  bool question = false;  // the status line asks <S>im <N>ão
  std::string progress;   // plot screen: the equation being drawn
  std::string hint;       // plot screen: the line shown once every curve is drawn
  std::string summary;    // a short description of the whole screen

  bool operator==(const ScreenView&) const = default;
};

// The view of the model's cells. `curves` are the colours of the curves begun (TextModel), and
// `board` the equations of the main screen last seen, which the plot screen draws in order.
ScreenView describe(const std::vector<TextCell>& cells, const std::vector<uint8_t>& curves,
                    const std::vector<BoardEntry>& board);
// The stored equations of a main screen's view, in panel order.
std::vector<BoardEntry> board_of(const ScreenView& view);

struct Announcement {
  std::string text;
  bool assertive = false;  // interrupts: a question
  // What it tells of: "menu", "panel", "editor", "status", "plot". The page puts it in that
  // part's live region; speech says them all alike.
  std::string about;
  bool operator==(const Announcement&) const = default;
};
// What to say when the screen goes from `before` to `after`; nothing for what did not change.
std::vector<Announcement> changes(const ScreenView& before, const ScreenView& after);

// What a speech service is given for a batch: the polite announcements as one utterance that a
// newer one may cut short (the menu moving on before its label is finished), each assertive one
// on its own, interrupting.
struct Utterance {
  std::string text;
  bool interrupts = false;
  bool operator==(const Utterance&) const = default;
};
std::vector<Utterance> utterances(const std::vector<Announcement>& batch);
// Two sentences told one after the other: the first ends in a full stop (unless it ends in one,
// a colon or a question mark), so that the voice pauses between them. The page's live regions
// join what they tell by the same rule.
std::string joined_sentences(const std::string& first, const std::string& next);

// The view and a batch of announcements as one JSON object, for the page.
std::string to_json(const ScreenView& view, const std::vector<Announcement>& said);

// Where announcements go: the system's speech, the page's live regions, a test's list.
class SpeechSink {
 public:
  virtual ~SpeechSink() = default;
  // The announcements of one change of the screen, in reading order.
  virtual void say(const std::vector<Announcement>& batch) = 0;
};
// The build's sink: on the desktop the speech service when the speech option is on (nullptr
// otherwise, or when no speech service runs); in the browser the page's mirror.
SpeechSink* default_speech_sink();
// A sink in place of the build's one (tests); nullptr goes back to it.
void set_speech_sink(SpeechSink* sink);

// Keeps the view up to date and hands the announcements to the sink.
class Announcer {
 public:
  // The screen as the program left it before reading a key.
  void settled(SpeechSink& sink);
  // `ms` of the program's time passed in delay (its clock: the same keys give the same
  // announcements in every display). While a plot is drawn the view is looked at again only
  // when the model changed and at most every kWaitCheckMs.
  void waited(int ms, SpeechSink& sink);
  const ScreenView& view() const { return view_; }
  // The stored equations as the main screen last showed them.
  const std::vector<BoardEntry>& board() const { return board_; }
  uint64_t revision() const { return revision_; }  // counts the changes of the view
  void reset();

  static constexpr int kWaitCheckMs = 250;

 private:
  void update(SpeechSink& sink);
  ScreenView view_;
  std::vector<BoardEntry> board_;
  uint64_t model_revision_ = ~uint64_t{0};
  uint64_t revision_ = 0;
  int64_t clock_ms_ = 0;
  int64_t last_check_ms_ = -kWaitCheckMs;
};
Announcer& announcer();

// The sink in force: the one a test set, or the build's; nullptr when nothing listens.
SpeechSink* speech_sink();

// Heard from the console services through their listener list (platform/host/screen_listeners.cpp):
// before every key is read, and after every delay.
void screen_settled();
void screen_waited(int ms);

}  // namespace platform
