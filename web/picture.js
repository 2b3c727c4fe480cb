// The page's own "Guardar imagem" control: the screen as it stands, saved as two PNG downloads.
//
// The files are the very bytes F12 writes on the desktop, named and encoded by the program
// (src/platform/picture/): the framebuffer as a palette PNG, exactly 640x480, and a copy of 4x4
// blocks for printing, named with the date and time. This module only downloads them. F12 stays
// the browser's here; the control is an ordinary button, reached and pressed with the
// keyboard as any other, and the keys pressed on it are its own, never the program's.

(function () {
  const bar = document.getElementById("bar");
  if (!bar) return;
  const button = document.createElement("button");
  button.id = "picture";
  button.type = "button";
  button.textContent = "Guardar imagem";
  button.title =
    "Guarda a tela em dois arquivos PNG: 640×480 e uma cópia 4 vezes maior, para imprimir";
  bar.insertBefore(button, document.getElementById("fullscreen"));

  function download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // Firefox opens its downloads panel on a download and gives it the keyboard (its default, which
  // no page can change): the next keys would move in its list, and Enter would open the picture.
  // When the page loses the focus right after a save, a note says how to come back; once the
  // page has the focus again the picture has the keys.
  const NOTE =
    "O navegador abriu a sua lista de downloads, que agora recebe as teclas. " +
    "Tecle Esc para voltar ao Curvana.";
  let note = null;
  function noteShown() {
    if (note) return;
    note = document.createElement("div");
    note.id = "download-note";
    note.setAttribute("role", "alert");
    note.setAttribute("aria-live", "assertive");
    note.textContent = NOTE;
    note.style.cssText =
      "position:fixed;left:50%;bottom:16px;transform:translateX(-50%);z-index:10;" +
      "max-width:36em;padding:10px 16px;background:#222;color:#eee;border:1px solid #888;" +
      "font:15px/1.4 system-ui,sans-serif;text-align:center";
    document.body.appendChild(note);
  }
  function backToProgram() {
    if (note) (note.remove(), (note = null));
    const canvas = document.getElementById("screen");
    if (curvanaPage.running && canvas) canvas.focus();
  }
  // The panel comes once the browser has the file, which on a busy machine takes seconds.
  const WATCH_MS = 10000;
  function watchFocus() {
    const until = performance.now() + WATCH_MS;
    const lost = () => {
      window.removeEventListener("blur", lost);
      if (performance.now() > until) return;
      noteShown();
      window.addEventListener("focus", backToProgram, { once: true });
    };
    window.addEventListener("blur", lost);
    setTimeout(() => window.removeEventListener("blur", lost), WATCH_MS);
  }

  button.addEventListener("click", () => {
    button.blur(); // keys go back to the program
    if (!curvanaPage.running) return;
    // Both files of the screen as it is now: a plot in progress goes on drawing afterwards.
    const files = curvanaBridge.pictures().map((file) => ({
      name: file.name,
      blob: new Blob([file.bytes], { type: "image/png" }),
    }));
    watchFocus();
    for (const file of files) download(file.blob, file.name);
  });
})();
