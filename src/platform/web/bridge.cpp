// The page's bridge on the C++ side: every function the page calls (the exports; the link's
// export list is read from this file, see web/web.cmake) and every function the program calls of
// the page (the imports, answered by web/bridge.js, the one page module that touches the program's
// memory). Each translates between the page's numbers and text and the C++ side of page.h.
//
// An export is written `EMSCRIPTEN_KEEPALIVE type curvana_name(` at the start of a line; those
// between
// `#ifdef CURVANA_TEST_HOOKS` and its `#endif` exist only in the test build of the page.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "platform/input/pc_keys.h"
#include "platform/picture/picture_web.h"
#include "platform/present/bar_placement.h"
#include "platform/reader/announce.h"
#include "platform/sound/synth.h"
#include "platform/web/page.h"
#include "platform/web/trace_web.h"

// ---- Imports: the program asks the page ----
EM_JS(int, page_open, (), { return curvanaBridge.open(); });
EM_JS(void, page_close, (), { curvanaBridge.close(); });
EM_JS(void, page_show, (const void* rgba, int width, int height, const void* areas, int count),
      { curvanaBridge.show(rgba, width, height, areas, count); });
EM_ASYNC_JS(void, page_wait_key, (), { await curvanaBridge.waitKey(); });
EM_ASYNC_JS(void, page_sleep, (int ms), { await curvanaBridge.sleep(ms); });
EM_JS(void, page_trace_steps, (const double* steps, int count),
      { curvanaBridge.traceSteps(steps, count); });
EM_JS(void, page_trace_restart, (), { curvanaBridge.traceRestart(); });
EM_JS(double, page_audio_clock, (), { return curvanaBridge.audioClock(); });
#ifdef CURVANA_TEST_HOOKS
// The way the page presented before it sent changed areas: the whole frame at every present, set
// before the page loads, so that the benchmark can measure both ways side by side in one run.
EM_JS(int, page_whole_frames, (), { return window.curvanaWholeFrames ? 1 : 0; });
#endif

namespace {

// Two 32-byte buffers where the page writes a key event's `key` and `code` names (UTF-8).
char key_names[2][32];

// Where the page writes text for the program (UTF-8, each text ending in a zero byte): a link's
// fragment, two sentences to join.
constexpr int kTextBytes = 8192;
char text_in[kTextBytes];

std::string answer;  // the last text handed to the page, kept until the next call

}  // namespace

// ---- Exports: the page asks the program ----
extern "C" {

// The buffers of the key names.
EMSCRIPTEN_KEEPALIVE char* curvana_key_names() {
  return &key_names[0][0];
}

// The key event named in the buffers, with bits 1 Ctrl, 2 Alt, 4 Shift, 8 AltGr, 16 Cmd or the
// Windows key, 32 an input method composing, 64 a control of the page focused by Tab, 128 the
// program ended, 256 a control that keeps every key focused. Returns where it goes from bit 24 on
// (platform::KeyRoute: 0 full screen, 2 the "Escala inteira" control, 3 the program, 4 held from
// the browser and given to nobody, 5 the browser) and, when it was offered to the program, its
// codes: the count in bits 0 to 7, the codes in bits 8 to 15 and 16 to 23.
EMSCRIPTEN_KEEPALIVE int curvana_key(int flags) {
  key_names[0][31] = key_names[1][31] = 0;
  platform::Modifiers mods;
  mods.ctrl = (flags & 1) != 0;
  mods.alt = (flags & 2) != 0;
  mods.shift = (flags & 4) != 0;
  platform::page::PageKey how;
  how.altgr = (flags & 8) != 0;
  how.meta = (flags & 16) != 0;
  how.composing = (flags & 32) != 0;
  how.on_control = (flags & 64) != 0;
  how.ended = (flags & 128) != 0;
  how.own_keys = (flags & 256) != 0;
  return platform::page::key(key_names[0], key_names[1], mods, how);
}

// A pointer event on the canvas (web/pointer.js): `kind` 0 down, 1 move, 2 up, 3 cancelled, at
// device pixel (x, y) of the canvas's w x h; `primary` is the left button, a fingertip or a pen
// tip. Returns the number of key strokes it queued.
EMSCRIPTEN_KEEPALIVE int curvana_pointer(int kind, int id, int x, int y, int w, int h,
                                         int primary) {
  return platform::page::pointer(kind, id, x, y, w, h, primary != 0);
}

// A key of the on-screen keypad (web/keypad.js): the plain code, or 0 and then `code` when
// `extended`. Returns 1 when queued.
EMSCRIPTEN_KEEPALIVE int curvana_stroke(int code, int extended) {
  const uint8_t c = static_cast<uint8_t>(code);
  return platform::page::stroke(extended ? platform::extended(c) : platform::plain(c)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int curvana_keys_waiting() {
  return platform::page::keys_waiting();
}

// The picture's place and the page's controls in the page's space of space_w x space_h device
// pixels (the whole-number scale when `whole` is 1), given the controls' size stacked (column_w
// x column_h) and in a row (row_w x row_h; see platform/present/bar_placement.h): the picture's x,
// y, w, h and whole number (0 for a fraction), the controls' x, y, w, h, and 1 when they stand
// beside the picture (0 above it), ten ints.
EMSCRIPTEN_KEEPALIVE const int* curvana_place(int space_w, int space_h, int whole, int column_w,
                                              int column_h, int row_w, int row_h) {
  static int out[10];
  const platform::PageLayout l =
      platform::place_with_bar(space_w, space_h, whole != 0, {column_w, column_h}, {row_w, row_h});
  platform::page::place(l.picture, whole != 0);
  const platform::Placement& p = l.picture;
  out[0] = p.x, out[1] = p.y, out[2] = p.w, out[3] = p.h, out[4] = p.whole;
  out[5] = l.bar.x, out[6] = l.bar.y, out[7] = l.bar.w, out[8] = l.bar.h, out[9] = l.beside;
  return out;
}

// Shows the screen again at once, as after a change of place (the program may be waiting).
EMSCRIPTEN_KEEPALIVE void curvana_redraw() {
  platform::page::redraw();
}

// The page is hidden or frozen (1) or can be seen again (0): see Pacing::set_hidden.
EMSCRIPTEN_KEEPALIVE void curvana_page_hidden(int hidden) {
  platform::page::set_hidden(hidden != 0);
}

// The view of the screen and its announcements as JSON for the page's mirror (web/a11y.js);
// null when neither changed since the last call.
EMSCRIPTEN_KEEPALIVE const char* curvana_screen() {
  return platform::page::screen_json();
}

// The two texts in the text buffer, one after the other, joined as the announcer joins sentences.
EMSCRIPTEN_KEEPALIVE const char* curvana_join_sentences() {
  text_in[kTextBytes - 1] = 0;
  const std::string first = text_in;
  const size_t second = first.size() + 1;
  answer = platform::joined_sentences(first, second < kTextBytes ? text_in + second : "");
  return answer.c_str();
}

// Turns the trace on (1) or off (0), from the page's "Som" control.
EMSCRIPTEN_KEEPALIVE void curvana_trace(int on) {
  platform::set_web_trace(on != 0);
}

// The synthesiser's constants (platform/sound/synth.h, synth_constants()) and their count.
EMSCRIPTEN_KEEPALIVE const double* curvana_sound_constants() {
  return platform::trace::synth_constants().data();
}
EMSCRIPTEN_KEEPALIVE int curvana_sound_constants_count() {
  return static_cast<int>(platform::trace::synth_constants().size());
}

// Takes the pair of pictures F12 writes, of the screen as it stands ("Guardar imagem").
EMSCRIPTEN_KEEPALIVE void curvana_picture_take() {
  platform::take_page_pictures();
}
// File `which` of it (0 the exact picture, 1 the 4x copy): its name (ASCII, NUL-terminated), its
// PNG bytes and their count.
EMSCRIPTEN_KEEPALIVE const char* curvana_picture_name(int which) {
  return platform::page_picture(which).name.c_str();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* curvana_picture_bytes(int which) {
  return platform::page_picture(which).bytes.data();
}
EMSCRIPTEN_KEEPALIVE int curvana_picture_size(int which) {
  return static_cast<int>(platform::page_picture(which).bytes.size());
}

// How many equations the program holds (leaving a page that holds some asks first).
EMSCRIPTEN_KEEPALIVE int curvana_equations_stored() {
  return platform::page::stored_count();
}

// Where the page writes text for the program, and its size in bytes.
EMSCRIPTEN_KEEPALIVE char* curvana_text_buffer() {
  return text_in;
}
EMSCRIPTEN_KEEPALIVE int curvana_text_bytes() {
  return kTextBytes;
}

// The link's fragment in the text buffer: null when it holds no set of equations; otherwise ""
// when its set can be typed, and then with `enter` its strokes wait for the program's first key
// reads; or the message that refuses it, and nothing is entered.
EMSCRIPTEN_KEEPALIVE const char* curvana_link_equations(int enter) {
  text_in[kTextBytes - 1] = 0;
  return platform::page::link_equations(text_in, enter != 0);
}

// The fragment, without "#", of a link that enters the stored set again.
EMSCRIPTEN_KEEPALIVE const char* curvana_stored_fragment() {
  answer = platform::page::stored_fragment();
  return answer.c_str();
}

// The stored set as a text file, one equation a line (what --equacoes reads).
EMSCRIPTEN_KEEPALIVE const char* curvana_stored_lines() {
  answer = platform::page::stored_lines();
  return answer.c_str();
}

#ifdef CURVANA_TEST_HOOKS
// What delay was asked for since the page started: milliseconds and calls.
EMSCRIPTEN_KEEPALIVE double curvana_delay_ms() {
  return platform::page::delay_ms();
}
EMSCRIPTEN_KEEPALIVE double curvana_delay_calls() {
  return platform::page::delay_calls();
}
#endif
}
