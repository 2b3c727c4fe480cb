// The page's controls that this browser or the page embedding it does not allow: shown as unavailable, with the reason, instead of doing nothing.
//
// "Tela cheia" in a frame whose page withholds full screen (an iframe without allow="fullscreen")
// or in a browser without it; "Som" without Web Audio. Such a button stays in its place, marked
// aria-disabled and greyed, its label saying "indisponível"; a press (or F11, Alt+Enter for full
// screen) tells the reason in a short note and to screen readers, and does nothing else.

var curvanaUnavailable = (function () {
  const reasons = {}; // button id -> why it is unavailable

  function explain(id) {
    const why = reasons[id];
    if (!why) return false;
    if (typeof curvanaA11y === "object") curvanaA11y.say(why, "unavailable");
    let note = document.getElementById("unavailable-note");
    if (!note) {
      // Out of the pointer's way, so it never stands between a finger and the picture.
      note = document.createElement("div");
      note.id = "unavailable-note";
      note.setAttribute("aria-hidden", "true"); // told through the mirror above
      note.style.cssText =
        "position:fixed;left:50%;bottom:16px;transform:translateX(-50%);z-index:10;" +
        "max-width:30em;padding:8px 14px;background:#222;color:#eee;border:1px solid #888;" +
        "font:14px/1.4 system-ui,sans-serif;text-align:center;pointer-events:none";
      document.body.appendChild(note);
    }
    note.textContent = why;
    clearTimeout(note.timer);
    note.timer = setTimeout(() => note.remove(), 6000);
    return true;
  }

  function mark(id, why) {
    const button = document.getElementById(id);
    if (!button) return;
    reasons[id] = why;
    button.setAttribute("aria-disabled", "true");
    button.removeAttribute("aria-pressed");
    button.textContent += " (indisponível)";
    button.title = why;
    // Before the button's own handler, which then never runs.
    button.addEventListener(
      "click",
      (e) => {
        e.stopImmediatePropagation();
        if (e.detail > 0) button.blur(); // a click: keys go back to the program
        explain(id);
      },
      true,
    );
  }

  // Once every module of the page has set its controls up (the page's scripts run as one, and
  // the microtask after it), so that no module's own set-up undoes the marks.
  queueMicrotask(markAll);
  function markAll() {
    if (!document.fullscreenEnabled || !document.documentElement.requestFullscreen) {
      mark(
        "fullscreen",
        window.self !== window.top
          ? "Tela cheia indisponível: a página que inclui o Curvana não permite tela cheia."
          : "Tela cheia indisponível: este navegador não oferece tela cheia a páginas.",
      );
    }
    if (!window.AudioContext && !window.webkitAudioContext) {
      mark(
        "som",
        "Som indisponível: este navegador não oferece Web Audio, com que o Curvana toca as curvas.",
      );
    }
  }
  return { explain, unavailable: (id) => id in reasons };
})();
