// The page's mirror of the screen for assistive technology: the program's view of its screen (the
// menu, the six panels, the status line, the editor, the plot's progress) as page elements, and
// its announcements in live regions.
//
// The program describes its screen itself (src/platform/reader/announce.cpp) and hands the description
// over as JSON after a frame is shown; this module only puts it into the page. Nothing here takes
// the keyboard focus: the elements are text, not controls, so every key still reaches the program.

var curvanaA11y = (function () {
  const mirror = {};
  const $ = (id) => document.getElementById(id);

  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  // A live region speaks when its text changes; the same text told twice in a row (a menu label
  // come round again) is said again by emptying the region first.
  function announce(element, text) {
    if (element.textContent === text) element.textContent = "";
    element.textContent = text;
  }

  function renderMenu(menu) {
    const bar = $("a11y-menu");
    while (bar.children.length < menu.length) bar.appendChild(document.createElement("li"));
    while (bar.children.length > menu.length) bar.lastChild.remove();
    menu.forEach((item, i) => {
      const el = bar.children[i];
      setText(el, item.label);
      if (item.current) el.setAttribute("aria-current", "true");
      else el.removeAttribute("aria-current");
    });
  }

  function renderPanels(panels) {
    const board = $("a11y-panels");
    while (board.children.length < panels.length)
      board.appendChild(document.createElement("section"));
    while (board.children.length > panels.length) board.lastChild.remove();
    panels.forEach((p, i) => {
      const section = board.children[i];
      section.setAttribute("aria-label", p.name);
      if (p.current) section.setAttribute("aria-current", "true");
      else section.removeAttribute("aria-current");
      const lines = p.lines.length || p.editing ? p.lines.slice() : ["vazia"];
      if (p.editing) lines.push(p.editor === "" ? "vazio" : p.editor);
      while (section.children.length < lines.length)
        section.appendChild(document.createElement("p"));
      while (section.children.length > lines.length) section.lastChild.remove();
      lines.forEach((line, j) => setText(section.children[j], line));
    });
  }

  function render(view) {
    const main = view.kind === "main";
    document.body.dataset.screen = view.kind;
    // The focused canvas keeps its name; what the screen shows is its content.
    setText($("a11y-summary"), view.summary || "Curvana");
    $("a11y-main").hidden = !main;
    $("a11y-plot-screen").hidden = view.kind !== "plot";
    renderMenu(view.menu);
    renderPanels(view.panels);
    const editing = view.panels.find((p) => p.editing);
    $("a11y-editor-box").hidden = !editing;
  }

  // A burst of changes (a held key's repeats, keys typed ahead, a plot's curves) is told once,
  // when it settles: SETTLE_MS without a change, or at the latest MAX_MS after its first change.
  // For each part of the screen the last thing it said, in the order they last spoke. The wait
  // also lets the browser show a live region that the same update brought out of a hidden part
  // of the mirror: text that arrives together with the region is part of its appearance, not a
  // change, and Firefox speaks none of it (the start of a plot, say). A timer, not frames: a
  // hidden page draws none.
  const SETTLE_MS = 200,
    MAX_MS = 1500;
  let pending = new Map(); // about -> the announcement
  let settle = 0,
    cap = 0;

  function flush() {
    (clearTimeout(settle), clearTimeout(cap));
    settle = cap = 0;
    const regions = {
      menu: "a11y-say",
      panel: "a11y-say",
      editor: "a11y-editor",
      status: "a11y-status",
      plot: "a11y-plot",
    };
    const batch = new Map();
    let asking = null;
    for (const a of pending.values()) {
      const id = regions[a.about] || "a11y-say";
      if (id === "a11y-status") asking = a.assertive;
      // Joined as the program joins its sentences, so that the voice pauses between them.
      const prev = batch.get(id);
      batch.set(id, prev === undefined ? a.text : curvanaBridge.joinSentences(prev, a.text));
    }
    pending = new Map();
    // The status region holds the status line, the question too while it is asked: then it
    // interrupts.
    if (asking !== null)
      $("a11y-status").setAttribute("aria-live", asking ? "assertive" : "polite");
    // A region gone with its screen by now (the editor closed, the plot left) tells nothing.
    batch.forEach((text, id) => shown(id) && announce($(id), text));
  }

  function shown(id) {
    for (let e = $(id); e; e = e.parentElement) if (e.hidden) return false;
    return true;
  }

  function told(said) {
    for (const a of said) {
      pending.delete(a.about);
      pending.set(a.about, a);
    }
    if (said.length === 0) return;
    clearTimeout(settle);
    settle = setTimeout(flush, SETTLE_MS);
    if (!cap) cap = setTimeout(flush, MAX_MS);
  }
  // Nothing waits to be told (tests read the live regions once it holds).
  mirror.quiet = () => pending.size === 0;
  // What the page itself tells at once, after what the program's screen still had to say (the
  // answer to a press of one of the page's own controls).
  mirror.say = function (text, about) {
    flush();
    announce($("a11y-say"), text);
  };

  // After each frame shown (web/bridge.js): what changed on the screen and what was said.
  mirror.update = function () {
    const data = curvanaBridge.screen();
    if (!data) return;
    render(data);
    told(data.said);
  };
  return mirror;
})();
