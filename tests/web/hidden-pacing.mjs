// Pacing of the web page across a hidden interval: the sine curve 5s (about 16 000 steps of
// delay(1)) plotted in two windows of a headful Chromium under a private X server, one left in
// view and one minimised for 10 s from the second second on; prints how long each plot took
// against the milliseconds it asked for.
//
//   node tests/web/hidden-pacing.mjs [--json]
//
// prints, for example:
//   web pacing with 10 s minimised: ratio 1.0004 (in view 1.0003)
import * as h from "./harness.mjs";
import { RawChrome, start_x } from "./window.mjs";

const TO_PLOT = ["Enter", "5", "s", "Enter", ...Array(6).fill("ArrowRight")];
const HIDDEN_MS = 10000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const READ = "[window.curvanaPage.delayMs(), performance.now(), window.curvanaPage.idleSince]";

const procs = [];
const display = await start_x(procs);
const server = await h.serve();
const chrome = await RawChrome.start(display);
try {
  const pages = await h.open_typed(chrome, server.url, ["view", "hidden"], TO_PLOT);
  for (const p of Object.values(pages)) {
    await chrome.press(p, "Enter");
    p.start = await chrome.evaluate(p, READ);
  }
  await sleep(2000);
  const state = (windowState) =>
    chrome.send("Browser.setWindowBounds", {
      windowId: pages.hidden.windowOf,
      bounds: { windowState },
    });
  await state("minimized");
  await sleep(HIDDEN_MS);
  const hidden = await chrome.evaluate(pages.hidden, "document.visibilityState");
  await state("normal");
  if (hidden !== "hidden") throw new Error("the minimised page was not hidden");
  const result = { hidden_s: HIDDEN_MS / 1000 };
  for (const [name, p] of Object.entries(pages)) {
    await chrome.wait(p, "window.curvanaPage.settled()", 120000);
    const end = await chrome.evaluate(p, READ);
    result[`${name}_ratio`] = Number(((end[2] - p.start[1]) / (end[0] - p.start[0])).toFixed(4));
  }
  if (process.argv.includes("--json")) console.log(JSON.stringify(result));
  else
    console.log(
      `web pacing with ${result.hidden_s} s minimised: ratio ${result.hidden_ratio} ` +
        `(in view ${result.view_ratio})`,
    );
} finally {
  await chrome.close();
  await server.close();
  await h.stop_groups(procs);
}
