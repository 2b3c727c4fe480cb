// Whether this browser can run the program at all; when it cannot, the page says why and the program is never started.
//
// Each reason has its own short panel in the page (no-wasm, wasm-off, wasm-blocked, no-canvas;
// without JavaScript the page's <noscript> speaks, and where a server policy blocks the page's
// inline code, #blocked, which needs no script). The program's runtime is then held before it starts:
// its WebAssembly is never instantiated, so nothing of it runs or reports an error of its own.
var curvanaCannotRun = (function () {
  if (typeof WebAssembly !== "object" || typeof WebAssembly.Module !== "function") {
    // A browser of these years has WebAssembly: without it, a setting or policy switched it off
    // (a JIT-less mode, say), and opening another browser is no answer. structuredClone came to
    // every browser well after WebAssembly did.
    return typeof structuredClone === "function" ? "wasm-off" : "no-wasm";
  }
  // The smallest module there is (the header alone): a policy that forbids WebAssembly (a Content
  // Security Policy without 'wasm-unsafe-eval', say) refuses even this one.
  try {
    new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  } catch (e) {
    return "wasm-blocked";
  }
  const probe = document.createElement("canvas");
  if (!probe.getContext || !probe.getContext("2d")) return "no-canvas";
  return null;
})();

document.body.className = curvanaCannotRun || "loading";
// The parts kept out of sight for a page whose scripts never run: from here on the page's style
// shows them.
for (const id of ["screen", "keypad", "a11y", "bar"]) document.getElementById(id).hidden = false;
// The runtime aborts at once, with an error of its own, when WebAssembly is missing; an empty
// stand-in lets it reach the bridge's hook (web/bridge.js), which simply never completes.
if (curvanaCannotRun && typeof WebAssembly !== "object") globalThis.WebAssembly = {};
