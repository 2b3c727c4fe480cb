// The picture's place on the page: the canvas fitted to #stage in device pixels, and the controls beside it.
//
// The program decides where the picture and the page's controls go (curvanaBridge.place: the
// picture's policy, the desktop window's too, and the controls' of platform/present/bar_placement.h);
// this module measures the space and the controls stacked and in a row, puts the canvas on whole
// device pixels and the controls where they cover none of it, does it again on every change of
// size, full screen and pixel ratio, and keeps the "Escala inteira" choice in local storage. The
// controls are always in sight; Alt+Shift+E and Alt+Shift+T also press them from the keyboard.

var curvanaFit = (function () {
  const KEY = "curvana.escalaInteira";
  const fit = {
    whole: false,
    placement: null, // [x, y, w, h, whole] in device pixels within #stage, as last applied
    bar: null, // [x, y, w, h, beside] of the controls in device pixels within #stage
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
    const left = Math.round(r.left * dpr),
      top = Math.round(r.top * dpr);
    const eps = 1e-6; // 730 * 1.25 gives 912 whether the product lands just above or below
    return {
      dpr,
      left,
      top,
      w: Math.max(0, Math.floor(r.right * dpr + eps) - left),
      h: Math.max(0, Math.floor(r.bottom * dpr + eps) - top),
    };
  }

  // The controls' box laid out one way ("column" or "row", the row wrapped within `width` CSS
  // pixels), in whole device pixels that hold it.
  function barShape(bar, form, width, dpr) {
    bar.className = form;
    bar.style.maxWidth = form === "row" ? width + "px" : "";
    const r = bar.getBoundingClientRect();
    return [Math.ceil(r.width * dpr - 1e-6), Math.ceil(r.height * dpr - 1e-6)];
  }

  fit.apply = function () {
    const stage = document.getElementById("stage");
    const canvas = document.getElementById("screen");
    const bar = document.getElementById("bar");
    if (!curvanaPage.running || !stage || !canvas || !bar) return;
    const m = measure(stage);
    ratio = m.dpr;
    const column = barShape(bar, "column", 0, m.dpr);
    const row = barShape(bar, "row", Math.floor(m.w / m.dpr), m.dpr);
    const placed = curvanaBridge.place(m.w, m.h, fit.whole, column, row);
    const [x, y, w, h] = placed.picture;
    const [bx, by, bw, , beside] = placed.bar;
    fit.placement = placed.picture;
    fit.bar = placed.bar;
    // The controls in their rectangle: its corner on the device grid, the box no larger than it.
    barShape(bar, bw === 0 ? "none" : beside ? "column" : "row", Math.floor(m.w / m.dpr), m.dpr);
    bar.style.left = (m.left + bx) / m.dpr + "px";
    bar.style.top = (m.top + by) / m.dpr + "px";
    // One CSS pixel of the canvas's box for each device pixel, shrunk by the ratio and moved
    // into place by a transform: layout rounds fractional CSS sizes to its own grid, which at
    // ratios like 1.25 leaves the last device column partly covered and blended with the margin;
    // a transform keeps the exact device rectangle.
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    canvas.style.transform = `translate(${(m.left + x) / m.dpr}px, ${(m.top + y) / m.dpr}px) scale(${1 / m.dpr})`;
    curvanaBridge.redraw();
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
    query.addEventListener(
      "change",
      () => {
        ratioChanged();
        watchRatio();
      },
      { once: true },
    );
  }
  setInterval(ratioChanged, 500);

  window.addEventListener("resize", fit.apply);
  document.addEventListener("fullscreenchange", fit.apply);
  watchRatio();
  // The stage changes size with the page's own layout too (a keypad beside or below it).
  const stage = document.getElementById("stage");
  if (stage && typeof ResizeObserver === "function")
    new ResizeObserver(() => fit.apply()).observe(stage);
  const button = document.getElementById("whole");
  if (button) {
    button.setAttribute("aria-pressed", fit.whole ? "true" : "false");
    button.addEventListener("click", (e) => {
      e.currentTarget.blur(); // by click or by key, the keys go back to the program
      fit.setWhole(!fit.whole);
    });
  }
  return fit;
})();
