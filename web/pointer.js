// Taps and clicks on the canvas, handed to the program's display, which decides what they type
// (src/platform/input/pointer.cpp): a menu button, the finished plot; drags and pinches type nothing.

(function () {
  const canvas = document.getElementById("screen");
  const TYPES = ["pointerdown", "pointermove", "pointerup", "pointercancel"];

  function send(e) {
    if (!curvanaPage.running) return;
    if (e.type === "pointerdown") {
      e.preventDefault(); // no text selection or focus change from a press on the picture
      canvas.setPointerCapture(e.pointerId); // the release counts even off the canvas
    }
    // The canvas shows the whole picture across its box, in device pixels.
    const box = canvas.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const queued = curvanaBridge.pointer(
      e.type,
      e.pointerId,
      Math.floor((e.clientX - box.left) * dpr),
      Math.floor((e.clientY - box.top) * dpr),
      Math.round(box.width * dpr),
      Math.round(box.height * dpr),
      e.button === 0,
    );
    if (queued > 0) curvanaPage.wakeUp();
  }

  for (const type of TYPES) canvas.addEventListener(type, send);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
})();
