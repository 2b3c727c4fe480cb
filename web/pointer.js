// Taps and clicks on the canvas, handed to the program's display, which decides what they type
// (src/platform/input/pointer.cpp): a menu button, the finished plot; drags and pinches type nothing.

(function () {
  const canvas = document.getElementById("screen");
  const KINDS = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };

  function send(e) {
    const page = Module.curvanaPage;
    if (!page || !page.running) return;
    if (e.type === "pointerdown") {
      e.preventDefault();  // no text selection or focus change from a press on the picture
      canvas.setPointerCapture(e.pointerId);  // the release counts even off the canvas
    }
    // The canvas shows the whole picture across its box, in device pixels.
    const box = canvas.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const queued = _curvana_pointer(
      KINDS[e.type], e.pointerId,
      Math.floor((e.clientX - box.left) * dpr), Math.floor((e.clientY - box.top) * dpr),
      Math.round(box.width * dpr), Math.round(box.height * dpr),
      e.button === 0 ? 1 : 0);
    if (page.keyLog && queued > 0) page.keyLog.push({ pointer: e.pointerType, strokes: queued });
    if (queued > 0) page.wakeUp();
  }

  for (const type in KINDS) canvas.addEventListener(type, send);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
})();
