// The page's C++ side as the bridge (bridge.cpp) sees it: what the page asks of the display, the
// screen's mirror, the audio trace and the stored equations, and what they ask of the page. Only
// bridge.cpp turns these into the page's exports and imports.
#pragma once
#include <emscripten/em_macros.h>  // Required for: EM_IMPORT

#include <cstdint>
#include <string>

#include "platform/input/pc_keys.h"
#include "platform/present/placement.h"

namespace platform::page {

// ---- Asked by the page (display_web.cpp) ----

// What else the page tells of a key press.
struct PageKey {
  bool altgr = false;       // the layout's AltGr is held
  bool meta = false;        // Cmd or the Windows key is held
  bool composing = false;   // an input method is composing
  bool on_control = false;  // a control of the page reached with Tab has the focus
  bool own_keys = false;    // a control that keeps every key has it ("Guardar imagem")
  bool ended = false;       // the program has ended: the page shows its closing screen
};
// A key press named by the KeyboardEvent's `key` and `code`: the codes it gives when it was
// offered to the program (count, then the codes in bits 8 to 23; then they are queued when the
// program takes them) and where it goes from bit 24 on (a KeyRoute, platform/input/key_route.h).
int key(const char* key, const char* code, Modifiers mods, const PageKey& how);
int keys_waiting();
// A pointer event on the canvas (kind 0 down, 1 move, 2 up, 3 cancelled) at device pixel (x, y)
// of its w x h box; returns the key strokes it queued.
int pointer(int kind, int id, int x, int y, int w, int h, bool primary);
// One key stroke of the on-screen keypad; false when the buffer was full.
bool stroke(KeyCodes k);
// The picture's place in the page's space changed (device pixels).
void place(const Placement& where, bool whole_scale);
// Shows the screen again at once (the program may be waiting).
void redraw();
// The page is hidden or frozen, or can be seen again (Pacing::set_hidden).
void set_hidden(bool hidden);
#ifdef CURVANA_TEST_HOOKS
// What delay was asked for since the page started: milliseconds and calls.
double delay_ms();
double delay_calls();
#endif

// ---- Asked by the page (announce_web.cpp, stored_web.cpp; and trace_web.h, picture_web.h) ----

// The JSON of the screen's view with what was said since the last call; nullptr when nothing
// changed.
const char* screen_json();
// How many equations the program holds.
int stored_count();
// The fragment of a link: nullptr when it holds no set of equations; "" when its set can be
// typed (with `enter`, its strokes wait for the program's first key reads); or the message that
// refuses it. Points into storage kept until the next call.
const char* link_equations(const char* fragment, bool enter);
// The fragment (without "#") of a link that enters the stored set again.
std::string stored_fragment();
// The stored set as a text file, one equation a line.
std::string stored_lines();

}  // namespace platform::page

// ---- Asked of the page (declared in bridge.cpp, answered by web/bridge.js) ----
extern "C" {
// The canvas is there (1) or not (0); the program's screen is shown.
int page_open();
// After "Sair": the page's closing screen.
void page_close();
// Draws the areas (x, y, w, h each, in the picture's pixels) of the width x height RGBA picture
// at `rgba` on the canvas, read in place from the program's memory.
void page_show(const void* rgba, int width, int height, const void* areas, int count);
// Both return to the program only on a later turn of the browser's event loop (asynchronous
// imports carry the name EM_ASYNC_JS gives them).
void page_wait_key() EM_IMPORT(__asyncjs__page_wait_key);
void page_sleep(int ms) EM_IMPORT(__asyncjs__page_sleep);
// `count` steps of the audio trace, as trace_web.cpp lays them out.
void page_trace_steps(const double* steps, int count);
// Drops what the page still has to play.
void page_trace_restart();
// The page's audio clock in seconds; below 0 while its audio does not run (nothing is played).
double page_audio_clock();
#ifdef CURVANA_TEST_HOOKS
// Whether every present sends the whole frame (the benchmark's switch).
int page_whole_frames();
#endif
}
