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
    ended: false, // the program has left through "Sair"
    waiting: false, // the program waits for a key and has none
    idleSince: 0, // performance.now() when it began to wait
    wake: null,
    output: "",
  };
  let canvas = null,
    surface = null, // what is drawn on: the canvas, or the OffscreenCanvas it handed its control to
    ctx = null,
    image = null; // image: the picture in the program's memory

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
      return true; // a browser without :focus-visible: the focused control has the keys
    }
  }

  // The program's keys (web/keyboard.js calls this in its turn).
  page.key = function (e) {
    if (!page.running && !page.ended) return; // the program is yet to start, or cannot
    // The program decides where the key goes (src/platform/input/key_route.h): F11 and
    // Alt+Enter toggle full screen; Alt+Shift+T and Alt+Shift+E press "Tela cheia" and "Escala
    // inteira"; Cmd shortcuts on a Mac, keys composing a character and the keys typed on a
    // control of the page reached with Tab (a control only clicked keeps the program's keys) are
    // the browser's, and so is every key on the closing screen and on "Guardar imagem" (a key
    // pressed there, Enter, Space, Tab away, stays with it); the keys the program takes are its
    // own, and a few are held from the browser without going to the program; every other key is
    // the browser's.
    const k = curvanaBridge.key(e.key, e.code, {
      ctrl: e.ctrlKey,
      alt: e.altKey,
      shift: e.shiftKey,
      altgr: !!(e.getModifierState && e.getModifierState("AltGraph")),
      meta: e.metaKey,
      composing: e.isComposing,
      onControl: onControl(),
      ended: page.ended,
      ownKeys: e.target && e.target.id === "picture",
    });
    if (k.route === "browser") return;
    e.preventDefault();
    if (k.route === "fullScreen" && !e.repeat) toggleFullscreen();
    if (k.route === "wholeScale" && !e.repeat) document.getElementById("whole").click();
    if (k.route === "program") wakeUp();
  };

  // The canvas is drawn through an OffscreenCanvas it hands its control to, where the browser has
  // them: the browser then takes each frame as it stands at its next rendering, without the copy
  // of the whole canvas that Firefox makes at the first putImageData of each present while its
  // compositor still holds the last frame: while plotting Firefox takes a fifth less of a core,
  // Chromium a quarter less (tests/web/browser-cpu.mjs). The canvas stays the page's element, with
  // its focus, role and place (web/fit.js); its width and height follow the OffscreenCanvas's at
  // each frame. The control is handed over once: the program may open the screen again.
  function context() {
    if (ctx) return ctx;
    surface = canvas;
    if (typeof canvas.transferControlToOffscreen === "function") {
      try {
        surface = canvas.transferControlToOffscreen();
      } catch (e) {
        surface = canvas; // a canvas that cannot hand over its control is drawn on itself
      }
    }
    return surface.getContext("2d", { alpha: false });
  }

  page.open = function () {
    canvas = document.getElementById("screen");
    ctx = canvas && context();
    if (!ctx) return 0;
    page.running = true;
    show("running");
    curvanaFit.apply(); // web/fit.js: the canvas's size and place
    // The program has the keyboard; Tab leads on to the page's controls. The canvas has had the
    // focus since the page's script ran, unless the user put it elsewhere in the meantime.
    canvas.focus();
    return 1;
  };

  // Draws the changed areas (x, y, w, h in a row for each, in `areas`) of the picture (width x
  // height RGBA `pixels`, a view of the program's memory). The canvas takes the picture's size:
  // 640x480 at a whole number, the picture in device pixels at a fraction.
  page.show = function (pixels, width, height, areas) {
    if (surface.width !== width || surface.height !== height) {
      surface.width = width;
      surface.height = height;
    }
    if (!image || image.data !== pixels || image.width !== width || image.height !== height)
      image = new ImageData(pixels, width, height);
    for (let a = 0; a < areas.length; a += 4)
      ctx.putImageData(image, 0, 0, areas[a], areas[a + 1], areas[a + 2], areas[a + 3]);
  };

  page.close = function () {
    page.running = false;
    page.ended = true;
    show("ended");
    document.getElementById("again").focus();
  };

  page.waitKey = function () {
    return new Promise((resolve) => {
      page.wake = resolve;
      page.waiting = true;
      page.idleSince = performance.now();
    });
  };

  page.sleep = function (ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  };

  // True when the program waits for a key with none queued: everything typed so far is handled
  // and the canvas shows the screen as it stands.
  page.idle = function () {
    return page.running && page.waiting && curvanaBridge.keysWaiting() === 0;
  };
  // Idle, or ended with its last screen left on the (hidden) canvas.
  page.settled = function () {
    return page.ended || page.idle();
  };
  page.keysWaiting = function () {
    return curvanaBridge.keysWaiting();
  };

  function fail(text) {
    if (curvanaCannotRun) return; // the page already says why
    page.running = false;
    // Without the terminal's colour codes.
    // eslint-disable-next-line no-control-regex
    document.getElementById("output").textContent = text.replace(/\x1b\[[0-9;]*[A-Za-z]/g, "");
    show("failed");
  }

  // The text screen of the start-up failure path, one byte at a time: its last line ends without
  // a line break and is shown all the same.
  page.print = function (byte) {
    if (byte === null || byte === undefined) return;
    page.output += String.fromCharCode(byte);
    if (!page.running) fail(page.output.trim());
  };
  // The runtime stopped with an error of its own.
  page.abort = function (what) {
    fail(page.output + "\nErro interno: " + what);
  };
  page.wakeUp = wakeUp; // for the page's other ways in: the keypad, taps on the canvas

  // The canvas takes the focus now, as the program loads, not when it starts: Orca picks its
  // browse or focus mode for a page once, as the page's load ends (which in Chromium comes before
  // the program has started), by where the focus is then, and takes a later move into the
  // application for a silent change of document. The application it finds keeps the focus, so
  // the program's start changes nothing for it. Its summary is the loading note till then
  // (web/shell.html).
  if (!curvanaCannotRun) document.getElementById("screen").focus();

  // The page's script stands at the end of its body, so the elements are there already.
  document.getElementById("fullscreen").addEventListener("click", (e) => {
    e.currentTarget.blur(); // keys go to the program, not to a focused button
    toggleFullscreen();
  });
  document.getElementById("again").addEventListener("click", () => location.reload());
  return page;
})();
