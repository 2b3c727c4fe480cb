// The picture's place on the page: the canvas fitted to #stage in device pixels, and the controls.
//
// The program decides where the picture goes (_curvana_place, the same policy as the desktop
// window's); this module measures the space, puts the canvas there on whole device pixels,
// refits it on every change of size, full screen and pixel ratio, and keeps the "Escala inteira"
// choice in local storage. The controls (#bar) cost the picture no room: they float over its top
// edge and show only while the pointer is near them or one of them has the focus; Alt+Shift+E
// and Alt+Shift+T press them from the keyboard, as Tab belongs to the program.

var curvanaFit = (function () {
  const KEY = "curvana.escalaInteira";
  const fit = {
    whole: false,
    placement: null,  // [x, y, w, h, whole] in device pixels within #stage, as last applied
    fits: 0,          // how many times the canvas was fitted (tests read it)
  };
  try {
    fit.whole = localStorage.getItem(KEY) === "1";
  } catch (e) {
    // Storage may be refused (a file page in some browsers, private modes): the choice then lasts
    // for the visit only.
  }

  // #stage in device pixels: its corner rounded onto the device grid, its far edge rounded down
  // (a device pixel only partly inside is not the stage's). Taken from the CSS box times the
  // ratio: the ResizeObserver's device-pixel box does not follow every zoom and emulation.
  function measure(stage) {
    const dpr = window.devicePixelRatio || 1;
    const r = stage.getBoundingClientRect();
    const left = Math.round(r.left * dpr), top = Math.round(r.top * dpr);
    const eps = 1e-6;  // 730 * 1.25 gives 912 whether the product lands just above or below
    return {
      dpr, left, top,
      w: Math.max(0, Math.floor(r.right * dpr + eps) - left),
      h: Math.max(0, Math.floor(r.bottom * dpr + eps) - top),
    };
  }

  fit.apply = function () {
    const page = Module.curvanaPage;
    const stage = document.getElementById("stage");
    const canvas = document.getElementById("screen");
    if (!page || !page.running || !stage || !canvas || typeof _curvana_place !== "function") return;
    const m = measure(stage);
    ratio = m.dpr;
    const p = _curvana_place(m.w, m.h, fit.whole ? 1 : 0) >> 2;
    const [x, y, w, h, whole] = HEAP32.subarray(p, p + 5);
    fit.placement = [x, y, w, h, whole];
    fit.fits++;
    // One CSS pixel of the canvas's box for each device pixel, shrunk by the ratio and moved
    // into place by a transform: layout rounds fractional CSS sizes to its own grid, which at
    // ratios like 1.25 leaves the last device column partly covered and blended with the margin;
    // a transform keeps the exact device rectangle.
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    canvas.style.transform =
      `translate(${(m.left + x) / m.dpr}px, ${(m.top + y) / m.dpr}px) scale(${1 / m.dpr})`;
    _curvana_redraw();
  };

  fit.setWhole = function (on) {
    fit.whole = !!on;
    try {
      localStorage.setItem(KEY, fit.whole ? "1" : "0");
    } catch (e) {}
    const button = document.getElementById("whole");
    if (button) button.setAttribute("aria-pressed", fit.whole ? "true" : "false");
    fit.apply();
  };

  // A change of device pixel ratio without a resize (the window moved to another monitor, the
  // system's scale changed) answers only a resolution query, asked anew for each ratio. Not every
  // browser sends its change event (Chromium's device emulation does not), so the ratio is also
  // looked at twice a second: a comparison, nothing more, and throttled in a hidden tab.
  let ratio = window.devicePixelRatio || 1;
  function ratioChanged() {
    if ((window.devicePixelRatio || 1) === ratio) return;
    ratio = window.devicePixelRatio || 1;
    fit.apply();
  }
  function watchRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener("change", () => {
      ratioChanged();
      watchRatio();
    }, { once: true });
  }
  setInterval(ratioChanged, 500);

  // The controls show while the pointer is near the top of the page, for a few seconds.
  let hideTimer = 0;
  function pointerMoved(e) {
    const bar = document.getElementById("bar");
    if (!bar) return;
    const near = e.clientY < bar.offsetHeight + 24;
    document.body.classList.toggle("controls", near);
    clearTimeout(hideTimer);
    if (near) hideTimer = setTimeout(() => document.body.classList.remove("controls"), 3000);
  }

  // Alt+Shift+E and Alt+Shift+T press the buttons; the program never sees those chords.
  function accessKey(e) {
    if (!e.altKey || !e.shiftKey || e.ctrlKey || e.metaKey) return;
    const id = { KeyE: "whole", KeyT: "fullscreen" }[e.code];
    if (!id || !document.getElementById(id)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) document.getElementById(id).click();
  }

  window.addEventListener("resize", fit.apply);
  document.addEventListener("fullscreenchange", fit.apply);
  window.addEventListener("pointermove", pointerMoved);
  window.addEventListener("pointerdown", pointerMoved, true);  // a touch screen has no hover
  window.addEventListener("keydown", accessKey, true);  // before the program's own handler
  watchRatio();
  // The stage changes size with the page's own layout too (a keypad beside or below it).
  const stage = document.getElementById("stage");
  if (stage && typeof ResizeObserver === "function") new ResizeObserver(() => fit.apply()).observe(stage);
  const button = document.getElementById("whole");
  if (button) {
    button.setAttribute("aria-pressed", fit.whole ? "true" : "false");
    button.addEventListener("click", (e) => {
      if (e.detail > 0) e.currentTarget.blur();  // a click: keys go back to the program
      fit.setWhole(!fit.whole);
    });
  }
  return fit;
})();
