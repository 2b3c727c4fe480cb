// The page's half of the browser display (src/platform/web/display_web.cpp has the other half): the
// canvas, the full-screen toggle, keyboard events, the waits that hand the browser its turn, and
// what the page shows after "Sair" or when the program cannot run (web/fit.js places the canvas).
//
// After "Sair" the page shows a closing screen with a button that loads the page afresh (the
// equations live only in memory, as on the desktop). When the graphics cannot start, the
// program's own failure text is shown on the page. Without WebAssembly the page says so plainly.

var curvanaPage = (function () {
  const page = {
    running: false,
    ended: false,     // the program has left through "Sair"
    waiting: false,   // the program waits for a key and has none
    idleSince: 0,     // performance.now() when it began to wait
    wake: null,
    output: "",
    // Measurements read by tests and benchmarks.
    asyncifyPeak: 0,  // most bytes of the Asyncify stack in use at any wait
    sleeps: 0,
    presents: 0,
    keyLog: null,     // when an array, the codes of every key press are appended to it
  };
  let canvas = null, ctx = null, image = null;  // image: the picture in the program's memory

  function show(state) {
    document.body.className = state;
  }

  function toggleFullscreen() {
    // Not allowed here: web/unavailable.js says why.
    if (typeof curvanaUnavailable === "object" && curvanaUnavailable.explain("fullscreen")) return;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  function wakeUp() {
    if (!page.wake) return;
    const resume = page.wake;
    page.wake = null;
    page.waiting = false;
    resume();
  }

  function onControl() {
    const focused = document.activeElement;
    // The input-method field (ime.js) is no control: keys there are the program's too.
    if (!focused || focused === document.body || focused === canvas || focused.id === "ime")
      return false;
    try {
      return focused.matches(":focus-visible");
    } catch (e) {
      return true;  // a browser without :focus-visible: the focused control has the keys
    }
  }

  function onKey(e) {
    if (!page.running) return;  // the closing screen keeps the browser's own keys
    if (e.key === "F11" || (e.altKey && e.key === "Enter")) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // Cmd shortcuts on a Mac and keys composing a character belong to the browser, and so do
    // the keys typed on a control of the page reached with Tab (a control only clicked keeps
    // the program's keys).
    if (e.metaKey || e.isComposing || onControl()) return;
    const names = _curvana_key_names();
    stringToUTF8(e.key || "", names, 32);
    stringToUTF8(e.code || "", names + 32, 32);
    const r = _curvana_key((e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0) |
                           (e.getModifierState && e.getModifierState("AltGraph") ? 8 : 0));
    // The program decides which keys it takes (bit 24), and which few the page keeps from the
    // browser without giving them to the program (bit 25); every other key is the browser's.
    const count = r & 255, taken = (r >> 24) & 1, kept = (r >> 25) & 1;
    const codes = count === 0 ? [] : count === 1 ? [(r >> 8) & 255] : [0, (r >> 16) & 255];
    if (page.keyLog && count > 0) page.keyLog.push({ codes, prevented: taken === 1 || kept === 1 });
    if (!taken && !kept) return;
    e.preventDefault();
    if (taken) wakeUp();
  }

  function measure() {
    // While the program sleeps its call stack is saved in the Asyncify data: a header of the
    // current position and the limit, the saved frames below the limit.
    if (typeof Asyncify === "undefined" || !Asyncify.currData) return;
    const current = HEAP32[Asyncify.currData >> 2];
    const start = HEAP32[(Asyncify.currData >> 2) + 1] - Asyncify.StackSize;
    page.asyncifyPeak = Math.max(page.asyncifyPeak, current - start);
  }

  page.open = function () {
    canvas = document.getElementById("screen");
    ctx = canvas && canvas.getContext("2d", { alpha: false });
    if (!ctx) return 0;
    page.running = true;
    show("running");
    curvanaFit.apply();  // web/fit.js: the canvas's size and place
    canvas.focus();  // the program has the keyboard; Tab leads on to the page's controls
    return 1;
  };

  // Draws the changed areas (x, y, w, h as 32-bit integers at `areas`) of the picture (width x
  // height RGBA pixels at `rgba`), read in place from the program's memory. The canvas takes the
  // picture's size: 640x480 at a whole number, the picture in device pixels at a fraction.
  page.show = function (rgba, width, height, areas, count) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== rgba ||
        image.width !== width || image.height !== height)
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width,
                            height);
    for (let i = 0, a = areas >> 2; i < count; i++, a += 4)
      ctx.putImageData(image, 0, 0, HEAP32[a], HEAP32[a + 1], HEAP32[a + 2], HEAP32[a + 3]);
    page.presents++;
  };

  page.close = function () {
    page.running = false;
    page.ended = true;
    show("ended");
    document.getElementById("again").focus();
  };

  page.waitKey = async function () {
    await new Promise((resolve) => {
      page.wake = resolve;
      page.waiting = true;
      page.idleSince = performance.now();
    });
    measure();
  };

  page.sleep = async function (ms) {
    page.sleeps++;
    await new Promise((resolve) => setTimeout(resolve, ms));
    measure();
  };

  // True when the program waits for a key with none queued: everything typed so far is handled
  // and the canvas shows the screen as it stands.
  page.idle = function () {
    return page.running && page.waiting && _curvana_keys_waiting() === 0;
  };
  // Idle, or ended with its last screen left on the (hidden) canvas.
  page.settled = function () {
    return page.ended || page.idle();
  };
  page.keysWaiting = function () {
    return _curvana_keys_waiting();
  };
  page.asyncifyStackSize = function () {
    return Asyncify.StackSize;
  };
  page.delayMs = function () {
    return _curvana_delay_ms();
  };
  page.delayCalls = function () {
    return _curvana_delay_calls();
  };

  function fail(text) {
    if (curvanaCannotRun) return;  // the page already says why
    page.running = false;
    document.getElementById("output").textContent = text.replace(/\x1b\[[0-9;]*[A-Za-z]/g, "");
    show("failed");
  }

  // The text screen of the start-up failure path, one byte at a time: its last line ends without
  // a line break and is shown all the same.
  function print_byte(byte) {
    if (byte === null || byte === undefined) return;
    page.output += String.fromCharCode(byte);
    if (!page.running) fail(page.output.trim());
  }

  Module.stdout = print_byte;
  Module.printErr = (text) => console.warn(text);
  Module.stdin = () => null;  // no terminal: a key read in text mode is end of input
  Module.onAbort = (what) => fail(page.output + "\nErro interno: " + what);
  Module.curvanaPage = page;
  page.wakeUp = wakeUp;  // for the page's other ways in: the keypad, taps on the canvas

  window.addEventListener("keydown", onKey, true);
  // The page's script stands at the end of its body, so the elements are there already.
  document.getElementById("fullscreen").addEventListener("click", (e) => {
    e.currentTarget.blur();  // keys go to the program, not to a focused button
    toggleFullscreen();
  });
  document.getElementById("again").addEventListener("click", () => location.reload());
  return page;
})();
