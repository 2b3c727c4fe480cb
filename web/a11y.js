// The page's mirror of the screen for assistive technology: the program's view of its screen (the
// menu, the six panels, the status line, the editor, the plot's progress) as page elements, and
// its announcements in live regions.
//
// The program describes its screen itself (src/platform/announce.cpp) and hands the description
// over as JSON after a frame is shown; this module only puts it into the page. Nothing here takes
// the keyboard focus: the elements are text, not controls, so every key still reaches the program.

var curvanaA11y = (function () {
  const mirror = {
    log: [],     // every announcement received, in order: {text, assertive, about}
    view: null,  // the last view of the screen
  };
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
    while (board.children.length < panels.length) board.appendChild(document.createElement("section"));
    while (board.children.length > panels.length) board.lastChild.remove();
    panels.forEach((p, i) => {
      const section = board.children[i];
      section.setAttribute("aria-label", p.name);
      if (p.current) section.setAttribute("aria-current", "true");
      else section.removeAttribute("aria-current");
      const lines = p.lines.length || p.editing ? p.lines.slice() : ["vazia"];
      if (p.editing) lines.push(p.editor === "" ? "vazio" : p.editor);
      while (section.children.length < lines.length) section.appendChild(document.createElement("p"));
      while (section.children.length > lines.length) section.lastChild.remove();
      lines.forEach((line, j) => setText(section.children[j], line));
    });
  }

  function render(view) {
    const main = view.kind === "main";
    document.body.dataset.screen = view.kind;
    $("screen").setAttribute("aria-label", view.summary || "Curvana");
    $("a11y-main").hidden = !main;
    $("a11y-plot-screen").hidden = view.kind !== "plot";
    renderMenu(view.menu);
    renderPanels(view.panels);
    const editing = view.panels.find((p) => p.editing);
    $("a11y-editor-box").hidden = !editing;
    // The live regions hold what they last told, so a screen reader reading the page finds the
    // same text there that it heard; the status line keeps the question while it is asked.
    if (!view.question) setText($("a11y-question"), "");
  }

  // A live region that this update brings out of a hidden part of the mirror is filled only once
  // the browser has shown it: text that arrives together with the region itself is part of its
  // appearance, not a change, and Firefox speaks none of it (the start of a plot, say).
  const pending = new Map();
  const fresh = new Set();  // regions shown since the last frames drawn
  let flushTimer = 0;
  function flush() {
    clearTimeout(flushTimer);
    fresh.clear();
    pending.forEach((text, id) => announce($(id), text));
    pending.clear();
  }
  function shown(id) {
    for (let e = $(id); e; e = e.parentElement) if (e.hidden) return false;
    return true;
  }

  function told(said) {
    // One change of the screen is one update of each region: several polite announcements of
    // the same part in one batch are said together.
    const regions = { menu: "a11y-say", panel: "a11y-say", editor: "a11y-editor",
                      status: "a11y-status", plot: "a11y-plot" };
    const batch = new Map();
    for (const a of said) {
      mirror.log.push(a);
      const id = a.assertive ? "a11y-question" : regions[a.about] || "a11y-say";
      // Sentences joined end with a full stop, so that the voice pauses between them.
      const prev = batch.get(id);
      batch.set(id, prev === undefined ? a.text : (/[.:?]$/.test(prev) ? prev : prev + ".") + " " + a.text);
    }
    batch.forEach((text, id) => {
      if (fresh.has(id)) pending.set(id, text);
      else announce($(id), text);
    });
  }

  const LIVE = ["a11y-say", "a11y-question", "a11y-editor", "a11y-status", "a11y-plot"];

  function update() {
    if (typeof _curvana_screen !== "function") return;
    const ptr = _curvana_screen();
    if (!ptr) return;
    const data = JSON.parse(UTF8ToString(ptr));
    mirror.view = data;
    const hidden = LIVE.filter((id) => !shown(id));
    render(data);
    const appeared = hidden.filter(shown);
    if (appeared.length > 0) {
      // Two frames: the browser has laid the regions out and told assistive technology of them.
      // A hidden page draws no frames, hence the timer.
      if (fresh.size === 0) {
        requestAnimationFrame(() => requestAnimationFrame(flush));
        flushTimer = setTimeout(flush, 200);
      }
      appeared.forEach((id) => fresh.add(id));
    }
    told(data.said);
  }

  const page = Module.curvanaPage;
  const show = page.show;
  page.show = function () {
    const shown = show.apply(page, arguments);
    update();
    return shown;
  };
  return mirror;
})();
