// What the screen says and the announcements of its changes (platform/reader/announce.h).
#include "platform/reader/announce.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/library/cp850.h"
#include "platform/view/program_view.h"  // Required for: the main screen's layout, the kinds' colours

namespace platform {

namespace {

// The main screen's layout: the title bar, the row of menu buttons, the six panels and the
// status box.
namespace view = program_view;
// A run belongs to the box that holds its first cell, however far its text reaches beyond it. The
// one-argument holds hides the base's two-argument one, so the call has to name view::Box.
struct Box : view::Box {
  bool holds(const TextRun& r) const { return view::Box::holds(r.x, r.y); }
};
constexpr uint8_t kBlue = view::kLabelColour;        // the menu labels
constexpr uint8_t kRed = view::kCurrentColour;       // the current label and panel caption
constexpr uint8_t kEditorInk = view::kEditorColour;  // the editor's prompt and text are black

// The plot screen's axis labels, which are not read.
bool axis_label(const TextRun& r) {
  return view::axis_label_at(r.x, r.y);
}

// The readings come in the order of the runs, top to bottom and then left to right. A run of
// nothing but spaces reads as empty and is dropped.
std::vector<std::string> texts_in(const std::vector<TextRun>& runs, const Box& box) {
  std::vector<std::string> out;
  for (const TextRun& r : runs)
    if (box.holds(r) && !spoken(r.bytes).empty()) out.push_back(spoken(r.bytes));
  return out;
}

// A panel as one sentence: its name, then the kind and the equation, then the analysis.
std::string panel_sentence(const PanelView& p) {
  // An open editor is told as caption, prompt and typed text, since the panel then has no equation
  // to read.
  if (p.editing) return joined({p.name + ":", joined(p.lines, " "), p.editor}, " ");
  if (p.lines.empty()) return p.name + ": vazia";
  std::string head = joined({p.lines[0], p.lines.size() > 1 ? p.lines[1] : ""}, " ");
  // The min keeps the start of the range inside a panel of one line. With lines "Reta:", "y = 2x",
  // "A", "B" the sentence is "Equação 1: Reta: y = 2x. A B"; with the first two alone, joined
  // drops the empty rest and the ". " with it.
  std::vector<std::string> rest(p.lines.begin() + std::min<size_t>(2, p.lines.size()),
                                p.lines.end());
  return p.name + ": " + joined({head, joined(rest, " ")}, ". ");
}

const PanelView* current_panel(const ScreenView& v) {
  for (const PanelView& p : v.panels)
    if (p.current) return &p;
  return nullptr;
}

const MenuItem* current_item(const ScreenView& v) {
  for (const MenuItem& m : v.menu)
    if (m.current) return &m;
  return nullptr;
}

// Appends s as a quoted JSON string. The bytes are taken as unsigned so that those of UTF-8
// letters, 0x80 and up, do not compare as negative and get escaped as control characters; they
// pass through unchanged.
void json_string(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20) {
      // An escape is six characters and the terminator, so 8 bytes hold it.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  out += '"';
}

}  // namespace

std::vector<TextRun> text_runs(const std::vector<TextCell>& cells) {
  std::vector<TextCell> sorted(cells);
  // Cells may come in any order. The stable sort keeps those at one position in the order the
  // model lists them, so equal input gives equal runs and no change is announced by accident.
  std::stable_sort(sorted.begin(), sorted.end(), [](const TextCell& a, const TextCell& b) {
    return std::tie(a.y, a.x) < std::tie(b.y, b.x);
  });
  std::vector<TextRun> runs;
  int last_x = 0;
  for (const TextCell& c : sorted) {
    // The gap is measured from the previous cell's start, not from the run's. In one row and
    // colour, cells at x = 0, 8 and 16 make one run, and one at 32 begins another, being 16
    // further on. A change of colour also splits a run, which lets describe tell a red label from
    // a blue one.
    if (!runs.empty() && runs.back().y == c.y && runs.back().colour == c.colour &&
        c.x - last_x <= 8) {
      runs.back().bytes.push_back(static_cast<char>(c.byte));
    } else {
      runs.push_back(TextRun{c.x, c.y, c.colour, std::string(1, static_cast<char>(c.byte))});
    }
    last_x = c.x;
  }
  return runs;
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    // The separator depends on what is already written, not on the index, so empty parts at the
    // start, middle or end leave no stray separator.
    if (!out.empty()) out += between;
    out += p;
  }
  return out;
}

std::string spoken(std::string_view cp850) {
  // The squared sign is replaced while the text is still one byte a character; after the
  // conversion it would be a sequence of two. The spaces around the words may double up with those
  // of the text, and the loop below collapses them: "x²  + 1" reads "x ao quadrado + 1".
  std::string bytes;
  for (char ch : cp850) {
    if (static_cast<unsigned char>(ch) == 0xFD)
      bytes += " ao quadrado ";
    else
      bytes += ch;
  }
  std::string text = utf8_from_cp850(bytes), out;
  for (char ch : text) {
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string markup_as_words(std::string_view text) {
  // ASCII only, whatever the locale: the bytes of an accented letter are not letters here and need
  // the test for 0x80 and up in the loop over the rest of the word.
  const auto letter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
  const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; };
  const auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; };
  std::string out;
  bool after_answer = false;  // the last thing written was "K para ...", then a space
  size_t i = 0;
  while (i < text.size()) {
    const size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
    const std::string_view key =
        close == std::string_view::npos ? std::string_view{} : text.substr(i + 1, close - i - 1);
    // A '<' without its '>', an empty "<>" or a key with anything but letters in it is no markup.
    // One byte is copied and the scan goes on from the next, so a comparison sign in the text
    // survives.
    if (key.empty() || !std::all_of(key.begin(), key.end(), letter)) {
      // Spaces leave the flag set, so that the next answer can still find the one before it; any
      // other character ends the list of answers.
      if (text[i] != ' ') after_answer = false;
      out += text[i++];
      continue;
    }
    // The rest of the word the key begins: up to a space or an ASCII sign (UTF-8 letters kept).
    size_t end = close + 1;
    while (end < text.size() && text[end] != ' ' &&
           (static_cast<unsigned char>(text[end]) >= 0x80 || letter(text[end])))
      ++end;
    const std::string_view rest = text.substr(close + 1, end - close - 1);
    if (key.size() == 1 && !rest.empty()) {
      // An answer: its key, then the word it stands for.
      if (after_answer && !out.empty() && out.back() == ' ') {
        // In "<S>im <N>ão" the text is "S para sim " when <N> is reached: the space is taken back
        // and ", " put in its place, giving "S para sim, N para não".
        out.pop_back();
        out += ", ";
      }
      out += key;
      out += " para ";
      out += static_cast<char>(lower(key[0]));
      out += rest;
      after_answer = true;
    } else {
      // A key's name: capitalised, as the keyboard shows it.
      out += static_cast<char>(upper(key[0]));
      for (char ch : key.substr(1)) out += static_cast<char>(lower(ch));
      out += rest;
      after_answer = false;
    }
    // Goes on after the whole word, as its rest has been written with the key.
    i = end;
  }
  return out;
}

ScreenView describe(const std::vector<TextCell>& cells, const std::vector<uint8_t>& curves,
                    const std::vector<BoardEntry>& board) {
  ScreenView v;
  const std::vector<TextRun> runs = text_runs(cells);
  for (const TextRun& r : runs)
    if (Box{view::menu_row()}.holds(r) && (r.colour == kBlue || r.colour == kRed) &&
        !spoken(r.bytes).empty())
      v.menu.push_back(MenuItem{spoken(r.bytes), r.colour == kRed});

  // The menu decides the kind of screen: one label in blue or red in its row makes it the main
  // screen, and without any the cells are read as a plot.
  if (!v.menu.empty()) {
    v.kind = ScreenView::Kind::main;
    // The title bar shows the name with a shadow; the longest reading is the name.
    for (const std::string& t : texts_in(runs, Box{view::title_bar()}))
      if (t.size() > v.title.size()) v.title = t;
    for (int k = 0; k < 6; ++k) {
      // The layout numbers the panels from 1. Each run in the box is sorted by its row and colour:
      // the caption row gives the name, the editor's ink from the field row down is typed text,
      // and everything else is a line of the panel.
      const Box box{view::panel(k + 1)};
      PanelView p;
      for (const TextRun& r : runs) {
        if (!box.holds(r) || spoken(r.bytes).empty()) continue;
        if (r.y == box.top + view::caption_row()) {
          p.name = spoken(r.bytes);
          p.current = r.colour == kRed;
        } else if (r.colour == kEditorInk && r.y >= box.top + view::field_row()) {
          p.editing = true;
          p.editor = joined({p.editor, spoken(r.bytes)}, " ");
        } else {
          // The editor's ink above the field row is the prompt. It is kept among the lines, so the
          // editor counts as open before anything has been typed.
          if (r.colour == kEditorInk) p.editing = true;
          p.lines.push_back(spoken(r.bytes));
        }
      }
      // A panel whose caption is not on the screen at the moment still gets its name, which
      // changes() compares to tell one panel from another.
      if (p.name.empty()) p.name = spoken(view::panel_caption(k + 1));
      v.panels.push_back(p);
    }
    v.status = joined(texts_in(runs, Box{view::status_box()}), " ");
    // Every question of the program ends in its two answers.
    v.question = v.status.ends_with(view::question_ending());
    // Only after the question test: this turns "<S>im <N>ão" into words, and the ending would no
    // longer be found.
    v.status = markup_as_words(v.status);
    const MenuItem* item = current_item(v);
    const PanelView* panel = current_panel(v);
    v.summary = "Tela principal do Curvana";
    if (item) v.summary += ", menu em " + item->label;
    if (panel) v.summary += ", " + panel->name + " selecionada";
    if (panel && panel->editing) v.summary += ", editor aberto";
    v.summary += ".";
    return v;
  }

  // Neither text nor curves: the view keeps Kind::none, for which changes() says nothing.
  if (runs.empty() && curves.empty()) return v;
  v.kind = ScreenView::Kind::plot;
  std::vector<std::string> hint;
  for (const TextRun& r : runs)
    if (!axis_label(r) && !spoken(r.bytes).empty()) hint.push_back(spoken(r.bytes));
  v.hint = markup_as_words(joined(hint, " "));
  // The hint and the progress exclude each other: once the hint is on the screen the drawing is
  // over and no equation is being drawn.
  if (v.hint.empty() && !curves.empty()) {
    const int n = static_cast<int>(board.size());
    const std::vector<int> drawn = curve_equations(curves, board);
    // The curve begun last is the one being drawn. Its index is into the board, which leaves out
    // empty panels, so with equations in panels 1 and 4 the second is told as 2 de 2.
    const int at = drawn.empty() ? -1 : drawn.back();
    if (n > 0 && at >= 0)
      v.progress = "desenhando a equação " + std::to_string(at + 1) + " de " + std::to_string(n) +
                   ": " + joined({board[at].kind, board[at].text}, ", ");
    else
      v.progress = "desenhando a curva " + std::to_string(curves.size());
  }
  v.summary = "Tela de gráficos";
  if (!v.progress.empty()) v.summary += ", " + v.progress;
  if (!v.hint.empty()) v.summary += ", todas as curvas desenhadas";
  v.summary += ".";
  return v;
}

std::vector<int> curve_equations(const std::vector<uint8_t>& curves,
                                 const std::vector<BoardEntry>& board) {
  const int n = static_cast<int>(board.size());
  std::vector<int> out;
  int at = -1;
  for (uint8_t colour : curves) {
    // The search starts after the last match, so the indices go forward through the board. With
    // board colours 2, 5, 2 and curves 2, 2 the result is 0, 2: the equation in colour 5 drew
    // nothing. An entry of colour -1 matches any curve.
    int next = at + 1;
    while (next < n && board[next].colour != colour && board[next].colour != -1) ++next;
    // With no match the next equation is assumed, held at the last one. An empty board gives
    // min(0, -1) = -1.
    at = next < n ? next : std::min(at + 1, n - 1);
    out.push_back(at);
  }
  return out;
}

std::vector<BoardEntry> board_of(const ScreenView& view) {
  std::vector<BoardEntry> out;
  for (const PanelView& p : view.panels) {
    // A stored equation has at least its kind and its text. The same test makes the start of the
    // results, two lines in, a valid position.
    if (p.editing || p.lines.size() < 2) continue;
    BoardEntry e;
    e.kind = p.lines[0];
    // The colon goes before the colour is looked up, so colour_of_kind gets the bare kind.
    if (!e.kind.empty() && e.kind.back() == ':') e.kind.pop_back();
    e.text = p.lines[1];
    e.colour = view::colour_of_kind(e.kind);
    e.results.assign(p.lines.begin() + 2, p.lines.end());
    out.push_back(e);
  }
  return out;
}

std::vector<Announcement> changes(const ScreenView& before, const ScreenView& after) {
  std::vector<Announcement> said;
  // Empty text is dropped here, so a status or hint that is cleared is not announced.
  auto say = [&said](const char* about, const std::string& text, bool assertive = false) {
    if (!text.empty()) said.push_back(Announcement{text, assertive, about});
  };
  using Kind = ScreenView::Kind;
  if (after.kind == Kind::main) {
    const bool fresh = before.kind != Kind::main;  // everything is new on a screen drawn anew
    const MenuItem* item = current_item(after);
    // On a fresh screen there is nothing to compare with, and the current item is told even if its
    // label is the one last heard.
    const MenuItem* was_item = fresh ? nullptr : current_item(before);
    if (item && (!was_item || was_item->label != item->label)) say("menu", item->label);

    const PanelView* panel = current_panel(after);
    const PanelView* was = fresh ? nullptr : current_panel(before);
    if (panel) {
      // Same panel, same prompt, editor open before and after: only the typed text can have
      // changed, and repeating the whole panel at every key would bury it. An emptied editor is
      // told as "vazio", since say() drops empty text.
      if (was && was->name == panel->name && was->editing && panel->editing &&
          was->lines == panel->lines) {
        // Typing in the editor: what has been typed so far.
        if (was->editor != panel->editor)
          say("editor", panel->editor.empty() ? "vazio" : panel->editor);
      } else if (!was || !(*was == *panel)) {
        say("panel", panel_sentence(*panel));
      }
    }
    // A question is assertive, so utterances() gives it a place of its own.
    if (fresh || before.status != after.status) say("status", after.status, after.question);
  } else if (after.kind == Kind::plot) {
    const bool fresh = before.kind != Kind::plot;
    if (fresh || before.progress != after.progress) say("plot", after.progress);
    if (fresh || before.hint != after.hint) say("plot", after.hint);
  }
  return said;
}

namespace {

// A sentence ends in a full stop so that the voice pauses after it.
std::string ended(std::string s) {
  if (!s.empty() && s.back() != '.' && s.back() != ':' && s.back() != '?') s += '.';
  return s;
}

}  // namespace

std::string joined_sentences(const std::string& first, const std::string& next) {
  return ended(first) + " " + next;
}

// The polite texts come first as one utterance, whatever their place in the batch, then the
// assertive ones in their order. A menu label "Sair" and a question give "Sair." and then the
// question, which interrupts.
std::vector<Utterance> utterances(const std::vector<Announcement>& batch) {
  std::vector<Utterance> out;
  std::vector<std::string> polite;
  for (const Announcement& a : batch)
    if (!a.assertive) polite.push_back(ended(a.text));
  if (!polite.empty()) out.push_back(Utterance{joined(polite, " "), false});
  for (const Announcement& a : batch)
    if (a.assertive) out.push_back(Utterance{a.text, true});
  return out;
}

// The keys are written in a fixed order and every one is present, empty or not. All text goes
// through json_string; the names and punctuation are literals.
std::string to_json(const ScreenView& v, const std::vector<Announcement>& said) {
  std::string out = "{\"kind\":";
  json_string(out, v.kind == ScreenView::Kind::main   ? "main"
                   : v.kind == ScreenView::Kind::plot ? "plot"
                                                      : "none");
  out += ",\"title\":";
  json_string(out, v.title);
  out += ",\"summary\":";
  json_string(out, v.summary);
  out += ",\"menu\":[";
  for (size_t i = 0; i < v.menu.size(); ++i) {
    out += i ? ",{\"label\":" : "{\"label\":";
    json_string(out, v.menu[i].label);
    out += v.menu[i].current ? ",\"current\":true}" : ",\"current\":false}";
  }
  out += "],\"panels\":[";
  for (size_t i = 0; i < v.panels.size(); ++i) {
    const PanelView& p = v.panels[i];
    out += i ? ",{\"name\":" : "{\"name\":";
    json_string(out, p.name);
    out += p.current ? ",\"current\":true" : ",\"current\":false";
    out += ",\"lines\":[";
    for (size_t j = 0; j < p.lines.size(); ++j) {
      if (j) out += ",";
      json_string(out, p.lines[j]);
    }
    // The literal also closes the lines array.
    out += p.editing ? "],\"editing\":true" : "],\"editing\":false";
    out += ",\"editor\":";
    json_string(out, p.editor);
    out += "}";
  }
  out += "],\"status\":";
  json_string(out, v.status);
  out += v.question ? ",\"question\":true" : ",\"question\":false";
  out += ",\"progress\":";
  json_string(out, v.progress);
  out += ",\"hint\":";
  json_string(out, v.hint);
  out += ",\"said\":[";
  for (size_t i = 0; i < said.size(); ++i) {
    out += i ? ",{\"text\":" : "{\"text\":";
    json_string(out, said[i].text);
    out += said[i].assertive ? ",\"assertive\":true" : ",\"assertive\":false";
    out += ",\"about\":";
    json_string(out, said[i].about);
    out += "}";
  }
  out += "]}";
  return out;
}

void Announcer::update(SpeechSink& sink) {
  const TextModel& model = text_model();
  // Noted before the cells are read: settled() and waited() compare it with the model's revision
  // to know whether there is anything new.
  model_revision_ = model.revision();
  ScreenView next = describe(model.cells(), model.curves(), board_);
  // Replaced on the main screen only, so that the plot screen, which shows no equations, can still
  // name them from the board last seen.
  if (next.kind == ScreenView::Kind::main) board_ = board_of(next);
  // Compared before view_ is replaced, and the sink is called last, so a sink that asks for view()
  // or revision() from say() gets the new ones.
  std::vector<Announcement> said = changes(view_, next);
  if (!(next == view_)) {
    view_ = std::move(next);
    ++revision_;
  }
  if (!said.empty()) sink.say(said);
}

void Announcer::settled(SpeechSink& sink) {
  // The first delay after a key looks at the screen at once: a plot's first curve is told
  // when it starts.
  last_check_ms_ = clock_ms_ - kWaitCheckMs;
  // No limit on how often here: the program is about to wait for a key, and what a delay left
  // unread must be told now.
  if (text_model().revision() != model_revision_) update(sink);
}

void Announcer::waited(int ms, SpeechSink& sink) {
  // The clock counts even when nothing is looked at. After a look at 1000 ms, delays of 100 ms
  // pass over 1100 and 1200 and look again at 1300, if the model has changed.
  clock_ms_ += ms;
  if (text_model().revision() == model_revision_ || clock_ms_ - last_check_ms_ < kWaitCheckMs)
    return;
  last_check_ms_ = clock_ms_;
  update(sink);
}

// Every field goes back to its initial value, so the next update finds Kind::none before it and
// tells the screen as new.
void Announcer::reset() {
  *this = Announcer();
}

Announcer& announcer() {
  static Announcer instance;
  return instance;
}

namespace {
SpeechSink* override_sink = nullptr;
SpeechSink* active_sink() {
  return override_sink ? override_sink : default_speech_sink();
}
}  // namespace

// Only the pointer is kept: the sink must live until another, or nullptr, is set. The announcer's
// view stays, so a new sink hears changes from there on, not the whole screen.
void set_speech_sink(SpeechSink* sink) {
  override_sink = sink;
}

SpeechSink* speech_sink() {
  return active_sink();
}

void screen_settled() {
  if (SpeechSink* sink = active_sink()) announcer().settled(*sink);
}

// Without a sink the announcer is not called at all, so its clock stands still and its view stays
// as it was.
void screen_waited(int ms) {
  if (SpeechSink* sink = active_sink()) announcer().waited(ms, *sink);
}

}  // namespace platform
