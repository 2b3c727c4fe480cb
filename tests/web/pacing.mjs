// Pacing of the web page: plots a sine curve (about 16 000 steps of delay(1)) in headless
// Chromium and prints how long it took against the milliseconds the program asked for, and the
// size of the page; then the cost of one present (the screen converted and put on the canvas) at
// a whole-number scale and at fractions.
//
//   node tests/web/pacing.mjs [--json] [--som]
//
// prints, for example:
//   web pacing: 16001 delays, 16001 ms asked, 16012 ms taken, ratio 1.0007; page 151234 bytes
// or with --json one line {"delays":...,"asked_ms":...,"taken_ms":...,"ratio":...,"page_bytes":...}.
// With --som the page's audio trace is on (its "Som" control clicked first).
// The page measured is the test page, build-web/curvana-test.html (make web; CURVANA_WEB_PAGE
// names another); the size is the shipped page's, build-web/curvana.html.
import fs from "node:fs";
import path from "node:path";

import * as h from "./harness.mjs";

// Novo, the equation 5s (y = 5 sin x), Enter; then Gráficos (six entries on) and Enter.
const ENTER_EQUATION = ["Enter", "5", "s", "Enter"];
const TO_GRAFICOS = [
  "ArrowRight",
  "ArrowRight",
  "ArrowRight",
  "ArrowRight",
  "ArrowRight",
  "ArrowRight",
];

const server = await h.serve();
const browser = await h.launch();
try {
  const { page } = await h.open_page(browser, server.url);
  if (process.argv.includes("--som")) await page.locator("#som").click();
  for (const key of [...ENTER_EQUATION, ...TO_GRAFICOS]) await page.keyboard.press(key);
  await h.wait_idle(page);
  const before = await page.evaluate(() => ({
    ms: window.curvanaPage.delayMs(),
    calls: window.curvanaPage.delayCalls(),
    t: performance.now(),
    presents: window.curvanaPage.presents,
  }));
  await page.keyboard.press("Enter");
  await h.wait_idle(page, 600000);
  const after = await page.evaluate(() => ({
    ms: window.curvanaPage.delayMs(),
    calls: window.curvanaPage.delayCalls(),
    t: window.curvanaPage.idleSince, // when the program began to wait for Escape
    peak: window.curvanaPage.asyncifyPeak,
    presents: window.curvanaPage.presents,
  }));
  const asked = after.ms - before.ms,
    taken = after.t - before.t;
  const result = {
    delays: after.calls - before.calls,
    asked_ms: asked,
    taken_ms: Math.round(taken),
    ratio: Number((taken / asked).toFixed(4)),
    page_bytes: fs.statSync(path.join(h.root, "build-web/curvana.html")).size,
    frames_per_s: Number(((after.presents - before.presents) / (taken / 1000)).toFixed(1)),
    asyncify_peak_bytes: after.peak,
  };
  if (result.delays < 1000) throw new Error(`the plot made only ${result.delays} delays`);
  await page.context().close();
  // A present at each size: the mean of 40 redraws, after 5 to warm up. At a whole number the
  // page draws 640x480 and the browser multiplies it when it composites, outside this figure.
  result.present_ms = {};
  for (const [name, viewport, whole] of [
    ["whole 2 (1280x960)", { width: 1280, height: 960 }, true],
    ["fraction 1.6 (1024x768)", { width: 1024, height: 768 }, false],
    ["fraction 2.25 (1920x1080)", { width: 1920, height: 1080 }, false],
  ]) {
    const init = whole ? () => localStorage.setItem("curvana.escalaInteira", "1") : undefined;
    const { page: p } = await h.open_page(browser, server.url, { viewport, init });
    result.present_ms[name] = await p.evaluate(() => {
      for (let i = 0; i < 5; i++) _curvana_redraw();
      const t = performance.now();
      for (let i = 0; i < 40; i++) _curvana_redraw();
      return Number(((performance.now() - t) / 40).toFixed(3));
    });
    await p.context().close();
  }
  if (process.argv.includes("--json")) {
    console.log(JSON.stringify(result));
  } else {
    console.log(
      `web pacing: ${result.delays} delays, ${asked} ms asked, ${result.taken_ms} ms ` +
        `taken, ratio ${result.ratio}; page ${result.page_bytes} bytes; present ` +
        Object.entries(result.present_ms)
          .map(([k, v]) => `${k} ${v} ms`)
          .join(", "),
    );
  }
} finally {
  await browser.close();
  await server.close();
}
