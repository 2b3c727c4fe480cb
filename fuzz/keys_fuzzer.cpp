// Key-stream fuzzer: the whole program on the scripted display, fed long random key streams.
// Before every key is read the equation book's invariants are checked against the screen; at
// the end of the stream Escape and "n" must bring the program back to the menu loop, from which
// "Sair" ends it with status 0.
//
// Input: one byte per key stroke, weighted toward the keys that do something (see key_for).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FUNCTION.h"
#include "platform/host/display.h"
#include "platform/script/display_script.h"
#include "platform/library/graphics.h"
#include "support.h"

int curvana_main();

using namespace fuzzing;

namespace {

struct Label {
  int x, y;
  const char* text;
};
const Label kMenu[8] = {{31, 37, "Novo"},
                        {106, 37, "Editar"},
                        {188, 37, "Apagar"},
                        {258, 37, "Anterior"},
                        {341, 37, "Pr\xA2ximo"},
                        {422, 37, "Limpar"},
                        {489, 37,
                         "Gr\xA0"
                         "ficos"},
                        {578, 37, "Sair"}};

// Keys the editor takes: its alphabet, and "<", "@" and Ctrl+C for the squared sign.
const char kEditorKeys[] = "0123456789+-=()xycst<@\x03";

// The key codes of input byte `data[i]`; some kinds take the next byte too.
size_t key_for(const uint8_t* data, size_t size, size_t i, std::vector<int16_t>& out) {
  const uint8_t k = data[i];
  const bool has_next = i + 1 < size;
  if (k < 30) return out.insert(out.end(), {0, 80}), 1;               // Down
  if (k < 50) return out.insert(out.end(), {0, 72}), 1;               // Up
  if (k < 58) return out.insert(out.end(), {0, 77}), 1;               // Right
  if (k < 64) return out.insert(out.end(), {0, 75}), 1;               // Left
  if (k < 68) return out.push_back("PMHK"[k - 64]), 1;                // their codes as letters
  if (k < 100) return out.push_back(13), 1;                           // Enter
  if (k < 112) return out.push_back(27), 1;                           // Escape
  if (k < 128) return out.push_back("SsNn"[k % 4]), 1;                // the answers
  if (k < 192) return out.push_back(kEditorKeys[(k - 128) % 23]), 1;  // the editor's keys
  if (k < 204) return out.push_back(8), 1;                            // Backspace
  if (k < 224) {                                                      // an extended key
    out.push_back(0);
    if (has_next) out.push_back(data[i + 1]);
    return has_next ? 2 : 1;
  }
  if (has_next) out.push_back(data[i + 1]);  // any code at all
  return has_next ? 2 : 1;
}

enum class Screen { menu, editor, question, plot };

bool shows_message(const char* message) {
  size_t n = std::strlen(message);
  // The message, and nothing of the status colour after it on the erased strip.
  return shows_text(20, 452, message, n, 1) &&
         free_of(20 + 8 * static_cast<int>(n), 452, 611, 459, 1);
}

Screen which_screen() {
  if (shows_message(kIdleMessage)) return Screen::menu;
  if (shows_message(kEditorMessage)) return Screen::editor;
  if (shows_message(kEraseQuestion) || shows_message(kClearQuestion)) return Screen::question;
  if (shows_text(5, 470, kPlotHint, std::strlen(kPlotHint), 15)) return Screen::plot;
  fail("the status line shows none of its messages and no plot screen is up");
}

// The menu: all labels blue but one red; returns its entry (1 to 8).
int16_t highlighted_entry() {
  int16_t red = 0;
  for (int16_t i = 0; i < 8; ++i) {
    const Label& l = kMenu[i];
    size_t n = std::strlen(l.text);
    if (shows_text(l.x, l.y, l.text, n, 4)) {
      if (red) fail("two menu labels are red");
      red = static_cast<int16_t>(i + 1);
    } else if (!shows_text(l.x, l.y, l.text, n, 1)) {
      fail("menu label %s is neither blue nor red", l.text);
    }
  }
  if (!red) fail("no menu label is red");
  return red;
}

void check_store() {
  if (teq < 0 || teq > 6) fail("teq is %d", teq);
  if (eq < 1 || eq > 6) fail("eq is %d", eq);
  for (int16_t k = 1; k <= 6; ++k) {
    const char* s = slot(k);
    if (s[TAMEQ] != '\0') fail("slot %d lost its terminator byte", k);
    if (k > teq) continue;
    for (int i = 0; i < TAMEQ && s[i]; ++i)
      if (!in_alphabet(static_cast<unsigned char>(s[i])))
        fail("slot %d holds byte 0x%02X", k, static_cast<unsigned char>(s[i]));
  }
}

// The board shows exactly the stored equations: each stored panel its text, each empty panel
// nothing but its caption. `open_panel` is the panel the editor is drawn in (0 for none).
void check_board(int16_t open_panel) {
  for (int16_t k = 1; k <= 6; ++k) {
    Panel p = panel(k);
    if (!shows_text(p.caption_x, p.caption_y, caption(k), k == eq ? 4 : 1))
      fail("caption %d is not %s", k, k == eq ? "red" : "blue");
    if (k == open_panel) continue;
    if (k <= teq) {
      std::string text = slot_text(k);
      if (text.empty()) fail("stored slot %d is empty", k);
      if (!shows_text(p.text_x, p.text_y, text, 9)) fail("panel %d does not show its equation", k);
      if (!free_of(p.text_x + 8 * static_cast<int>(text.size()), p.text_y, p.x2 - 1, p.text_y + 7,
                   9))
        fail("panel %d shows more than its equation", k);
    } else {
      // No equation text (9) and no kind label (8) inside the box; the result lines (1) of the
      // panel to the left may run on into this one, up to 40 pixels, but no further.
      const uint8_t* fb = platform::framebuffer();
      for (int y = p.y1 + 1; y < p.y2; ++y)
        for (int x = p.x1 + 1; x < p.x2; ++x) {
          uint8_t colour = fb[y * platform::kWidth + x];
          if (colour == 9 || colour == 8 || (colour == 1 && x >= p.x1 + 40 && y >= p.y1 + 16))
            fail("empty panel %d shows colour %d at (%d, %d)", k, colour, x, y);
        }
    }
  }
}

// The board and store last found sound: most keys (menu moves, refused keys, the editor's
// keystrokes outside the board) change neither, and then the board need not be read again.
class CheckedState {
 public:
  bool same_as_now(Screen now) const {
    if (!valid_ || now != screen_ || teq != teq_ || eq != eq_) return false;
    for (int16_t k = 1; k <= 6; ++k)
      if (std::memcmp(store_[k - 1], slot(k), TAMEQ + 1) != 0) return false;
    return std::memcmp(pixels_.data(), board_pixels(), pixels_.size()) == 0;
  }
  void remember(Screen now) {
    valid_ = true;
    screen_ = now;
    teq_ = teq;
    eq_ = eq;
    for (int16_t k = 1; k <= 6; ++k) std::memcpy(store_[k - 1], slot(k), TAMEQ + 1);
    pixels_.assign(board_pixels(), board_pixels() + kBoardBytes);
  }

 private:
  // Rows 60 to 430 hold the six panels.
  static constexpr size_t kBoardBytes = (430 - 60 + 1) * platform::kWidth;
  static const uint8_t* board_pixels() { return platform::framebuffer() + 60 * platform::kWidth; }

  bool valid_ = false;
  Screen screen_ = Screen::menu;
  int16_t teq_ = 0, eq_ = 0;
  char store_[6][TAMEQ + 1] = {};
  std::vector<uint8_t> pixels_;
};

struct Run {
  platform::ScriptedDisplay screen;
  CheckedState checked;
  uint64_t steps_since_key = 0;
  uint64_t step_bound = 0;
  bool leaving = false;
  bool plotted = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_program();
  Run run;
  std::vector<int16_t> keys;
  uint64_t strokes = 2;  // the stream's, the two that close it and those that reach "Sair"
  for (size_t i = 0; i < size; ++strokes) i += key_for(data, size, i, keys);
  // Escape leaves the editor or the plot screen, "n" answers a question; neither does anything
  // in the menu loop.
  keys.insert(keys.end(), {27, 'n'});
  run.screen.add_keys(keys);

  run.screen.on_wait = [&run] {
    if (++run.steps_since_key > run.step_bound)
      fail("a plot does not end: more than %llu steps",
           static_cast<unsigned long long>(run.step_bound));
  };
  run.screen.on_key = [&run, &strokes] {
    run.steps_since_key = 0;
    check_store();
    Screen now = which_screen();
    if (now == Screen::plot && !run.plotted) run.plotted = true, tally("plotted");
    if (now != Screen::plot) {
      if (!run.checked.same_as_now(now)) {
        check_board(now == Screen::editor ? eq : 0);
        run.checked.remember(now);
      }
      highlighted_entry();
    }
    run.step_bound = store_step_bound(teq);
    if (run.screen.keys_left() > 0) return;
    if (run.leaving) fail("\"Sair\" did not end the program");
    if (now != Screen::menu) fail("the stream ended outside the menu loop");
    // Down to "Sair", then Enter.
    std::vector<int16_t> to_exit;
    for (int16_t entry = highlighted_entry(); entry != 8; ++entry, ++strokes)
      to_exit.insert(to_exit.end(), {0, 80});
    ++strokes;
    to_exit.push_back(13);
    run.screen.add_keys(to_exit);
    run.leaving = true;
  };

  platform::set_display(&run.screen);
  // "Sair" inside the stream ends the program as it should; the rest of the stream then goes to
  // a fresh start, as when the user runs it again.
  for (;;) {
    int result = -1;
    try {
      result = curvana_main();
    } catch (const platform::ScriptedDisplay::Ended&) {
      fail("the program asked for a key after the stream and \"Sair\"");
    }
    if (result != 0) fail("\"Sair\" ended with status %d", result);
    if (run.screen.is_open()) fail("graphics still open after \"Sair\"");
    check_store();
    if (run.leaving) break;
    reset_program();
  }
  tally("strokes", strokes);
  tally("codes", run.screen.keys_read());
  tally("streams");
  platform::set_display(nullptr);
  return 0;
}
