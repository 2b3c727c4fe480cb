// Escape in full screen: kept for the program where the browser lets the page lock it, otherwise the user is told once what Escape does there.
//
// In full screen browsers take the first Escape to leave it, and the program never sees it (so a
// plot screen stays and an editor is not cancelled). Chromium's Keyboard Lock hands Escape to the
// page while in full screen and leaves full screen on a long press instead, saying so itself.
// Elsewhere the page shows a short note the first time full screen opens.
(function () {
  let told = false;
  function note() {
    const box = document.createElement("div");
    box.id = "fullscreen-note";
    box.setAttribute("role", "status");
    box.textContent =
      "Em tela cheia, Esc é do navegador: sai da tela cheia e não chega ao Curvana. " +
      "Tecle Esc outra vez para o Curvana. F11 ou Alt+Enter também saem da tela cheia.";
    // At the bottom: browsers say how to leave full screen at the top, over the page, for the
    // first seconds (Firefox's banner would hide the note there).
    box.style.cssText =
      "position:fixed;left:50%;bottom:16px;transform:translateX(-50%);z-index:10;" +
      "max-width:36em;padding:10px 16px;background:#222;color:#eee;border:1px solid #888;" +
      "font:15px/1.4 system-ui,sans-serif;text-align:center;pointer-events:none"; // never in a tap's way
    document.body.appendChild(box);
    setTimeout(() => box.remove(), 8000);
  }
  document.addEventListener("fullscreenchange", () => {
    const keyboard = navigator.keyboard;
    const lockable = keyboard && typeof keyboard.lock === "function";
    if (!document.fullscreenElement) {
      if (lockable) keyboard.unlock();
      const shown = document.getElementById("fullscreen-note");
      if (shown) shown.remove();
      return;
    }
    if (lockable) {
      keyboard.lock(["Escape"]).catch(() => {});
    } else if (!told) {
      told = true;
      note();
    }
  });
})();
