// The page's bridge to the program: the one module that touches the program's exports, its memory and the runtime's Module.
//
// Every other module of the page calls the named functions here, in the page's own terms (names,
// numbers, arrays, text); the program's calls of the page (the imports of
// src/platform/web/bridge.cpp) arrive here and go on to the module that answers them. The
// exports are those of bridge.cpp; the test `tests/web/bridge.test.mjs` checks that each is used
// here and that no other module reaches past this one.

var curvanaBridge = (function () {
  const bridge = {
    ready: false, // the program's exports can be called (its runtime is initialised)
  };

  // ---- The runtime ----

  // No module of the page calls another as it loads: what the runtime tells goes from here to
  // the module that answers it, looked up when it comes, so the scripts' order does not matter.

  // Once the runtime is initialised, before the program's main runs, in this order: a link's set
  // of equations waits to be typed (web/share.js), the pace knows whether the page is hidden
  // (web/visibility.js), the audio trace is on when it was left on (web/sound.js).
  Module.onRuntimeInitialized = function () {
    bridge.ready = true;
    curvanaShare.programReady();
    curvanaVisibility.programReady();
    curvanaSound.programReady();
  };

  // The program's text output (its start-up failure screen), one byte at a time, and the
  // runtime's abort with its reason (web/glue.js).
  Module.stdout = (byte) => curvanaPage.print(byte);
  Module.onAbort = (what) => curvanaPage.abort(what);
  Module.printErr = (text) => console.warn(text);
  Module.stdin = () => null; // no terminal: a key read in text mode is end of input

  // When this browser cannot run the program (web/canrun.js) it is never started: its
  // WebAssembly is handed to a hook that never completes. The runtime reads the hook once every
  // script of the page has run, so the answer is asked for then, whatever the scripts' order.
  let instantiate; // the hook the runtime's own copy of Module puts back
  Object.defineProperty(Module, "instantiateWasm", {
    configurable: true,
    enumerable: true,
    get: () => (curvanaCannotRun ? () => ({}) : instantiate),
    set: (hook) => {
      instantiate = hook;
    },
  });

  // ---- Keys and pointer ----

  // The codes of a packed answer of curvana_key: the count in bits 0 to 7, the codes in bits 8
  // to 23.
  function codes(r) {
    const count = r & 255;
    return count === 0 ? [] : count === 1 ? [(r >> 8) & 255] : [0, (r >> 16) & 255];
  }
  function named(key, code, mods) {
    const names = _curvana_key_names();
    stringToUTF8(key || "", names, 32);
    stringToUTF8(code || "", names + 32, 32);
    return _curvana_key(mods);
  }

  // Where a key press goes, as the program's key routing decides (src/platform/input/key_route.h),
  // by its `key` and `code` names and what is held or focused ({ctrl, alt, shift, altgr, meta,
  // composing, onControl, ownKeys, ended}): {route, codes}, the route one of "fullScreen", "wholeScale"
  // (the "Escala inteira" control), "program" (its codes are queued), "held" (kept from the
  // browser, given to nobody) or "browser"; the codes when the press was offered to the program.
  const ROUTES = ["fullScreen", "picture", "wholeScale", "program", "held", "browser"];
  bridge.key = function (key, code, how) {
    const r = named(
      key,
      code,
      (how.ctrl ? 1 : 0) |
        (how.alt ? 2 : 0) |
        (how.shift ? 4 : 0) |
        (how.altgr ? 8 : 0) |
        (how.meta ? 16 : 0) |
        (how.composing ? 32 : 0) |
        (how.onControl ? 64 : 0) |
        (how.ended ? 128 : 0) |
        (how.ownKeys ? 256 : 0),
    );
    return { route: ROUTES[(r >> 24) & 7], codes: codes(r) };
  };
  // A character typed as text (an input method's), as the key that gives it: its codes.
  bridge.character = function (ch) {
    return codes(named(ch, "", 0));
  };
  // One keystroke of the on-screen keypad, [code] or [0, code]: true when queued.
  bridge.stroke = function (strokeCodes) {
    return (
      (strokeCodes.length === 2
        ? _curvana_stroke(strokeCodes[1], 1)
        : _curvana_stroke(strokeCodes[0], 0)) === 1
    );
  };
  // A pointer event on the canvas ("pointerdown", "pointermove", "pointerup", "pointercancel")
  // at device pixel (x, y) of its w x h box: the number of keystrokes it queued.
  const KINDS = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  bridge.pointer = function (type, id, x, y, w, h, primary) {
    return _curvana_pointer(KINDS[type], id, x, y, w, h, primary ? 1 : 0);
  };
  bridge.keysWaiting = () => _curvana_keys_waiting();

  // ---- The picture's place, the screen ----

  // The picture's place and the controls' in a space of w x h device pixels, given the controls'
  // size stacked and in a row ([w, h] each): {picture: [x, y, w, h, whole], bar: [x, y, w, h,
  // beside]}.
  bridge.place = function (w, h, whole, column, row) {
    const p = _curvana_place(w, h, whole ? 1 : 0, column[0], column[1], row[0], row[1]) >> 2;
    const out = Array.from(HEAP32.subarray(p, p + 10));
    return { picture: out.slice(0, 5), bar: out.slice(5) };
  };
  bridge.redraw = () => _curvana_redraw();
  bridge.pageHidden = (hidden) => _curvana_page_hidden(hidden ? 1 : 0);

  // The two files F12 writes, of the screen as it stands (web/picture.js): [{name, bytes}], the
  // exact picture and the 4x copy, their PNG bytes copied out of the program's memory.
  bridge.pictures = function () {
    _curvana_picture_take();
    return [0, 1].map((which) => {
      const bytes = _curvana_picture_bytes(which);
      return {
        name: UTF8ToString(_curvana_picture_name(which)),
        bytes: HEAPU8.slice(bytes, bytes + _curvana_picture_size(which)),
      };
    });
  };

  // The program's view of its screen and what it said since the last call (web/a11y.js), or
  // null when nothing changed.
  bridge.screen = function () {
    const ptr = _curvana_screen();
    return ptr ? JSON.parse(UTF8ToString(ptr)) : null;
  };

  // ---- Text for the program ----

  // Writes texts into the program's text buffer, each ending in a zero byte; false when they do
  // not fit.
  function write(texts) {
    const buffer = _curvana_text_buffer(),
      room = _curvana_text_bytes();
    let at = 0;
    for (const text of texts) {
      const bytes = lengthBytesUTF8(text) + 1;
      if (at + bytes > room) return false;
      stringToUTF8(text, buffer + at, bytes);
      at += bytes;
    }
    return true;
  }

  // Two sentences told one after the other, joined as the program joins what it says.
  bridge.joinSentences = function (first, next) {
    // The program's sentences are a line of its screen each, far shorter than the buffer.
    if (!write([first, next])) return first + " " + next;
    return UTF8ToString(_curvana_join_sentences());
  };

  // The program's verdict on a link's fragment: null (no set), "" (a set it can type; with
  // `enter` it is typed at start) or the message that refuses it.
  bridge.linkEquations = function (hash, enter) {
    if (!write([hash]))
      return hash.startsWith("#eq=") ? "link longo demais para um conjunto de equações" : null;
    const answer = _curvana_link_equations(enter ? 1 : 0);
    return answer === 0 ? null : UTF8ToString(answer);
  };
  bridge.equationsStored = () => _curvana_equations_stored();
  bridge.storedFragment = () => UTF8ToString(_curvana_stored_fragment());
  bridge.storedLines = () => UTF8ToString(_curvana_stored_lines());

  // The audio trace on or off (web/sound.js), once the program can be asked.
  bridge.trace = function (on) {
    if (bridge.ready) _curvana_trace(on ? 1 : 0);
  };
  // The synthesiser's constants, in the order src/platform/sound/synth.h gives them.
  bridge.soundConstants = function () {
    const ptr = _curvana_sound_constants() >> 3;
    return Array.from(HEAPF64.subarray(ptr, ptr + _curvana_sound_constants_count()));
  };

  // ---- What the program asks of the page (src/platform/web/bridge.cpp's imports) ----

  bridge.open = () => curvanaPage.open();
  bridge.close = () => curvanaPage.close();
  // The changed areas of the width x height RGBA picture at `rgba`: the pixels are a view of the
  // program's memory, made anew only when the picture or the memory moved.
  let pixels = null;
  bridge.show = function (rgba, width, height, areas, count) {
    if (
      !pixels ||
      pixels.buffer !== HEAPU8.buffer ||
      pixels.byteOffset !== rgba ||
      pixels.length !== width * height * 4
    )
      pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    curvanaPage.show(pixels, width, height, HEAP32.subarray(areas >> 2, (areas >> 2) + 4 * count));
    curvanaA11y.update(); // the mirror follows the screen shown
  };
  bridge.waitKey = () => curvanaPage.waitKey();
  bridge.sleep = (ms) => curvanaPage.sleep(ms);
  // `count` steps of the audio trace (their fields as src/platform/web/trace_web.cpp lays them
  // out) in a view of the program's memory from the first on.
  bridge.traceSteps = function (ptr, count) {
    curvanaSound.steps(HEAPF64.subarray(ptr >> 3), count);
  };
  bridge.traceRestart = () => curvanaSound.restart();
  bridge.audioClock = () => curvanaSound.clock();

  return bridge;
})();
