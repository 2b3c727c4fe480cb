// The page in a real Firefox ESR window on a private Xvfb with a window manager, typed at with
// real X key events (xdotool): the downloads panel "Guardar imagem" opens, full screen and its
// Escape note, and the pace of a plot in a background tab, hidden by the browser itself.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe } from "node:test";

import { PNG } from "pngjs";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";
import { start_x, xdotool } from "./window.mjs";

const index = new Map(h.PALETTE.map((rgb, i) => [rgb, i]));
function png_file_indices(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  const out = new Uint8Array(png.width * png.height);
  for (let p = 0; p < out.length; p++) {
    const d = png.data;
    const i = index.get((d[4 * p] << 16) | (d[4 * p + 1] << 8) | d[4 * p + 2]);
    out[p] = i === undefined ? 255 : i;
  }
  return { width: png.width, height: png.height, indices: out };
}

// Polls `probe` until it gives something, for at most `ms`.
async function until(what, probe, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// page.waitForFunction that says what it waited for when it times out.
async function wait_for(page, what, fn, timeout = 30000) {
  await page.waitForFunction(fn, null, { timeout }).catch((e) => {
    throw new Error(`timed out waiting for ${what}: ${e.message}`);
  });
}

describe("the page in a Firefox ESR window", () => {
  const procs = [];
  let server, browser, display, downloads;
  const xkey = (...keys) => xdotool(display, ["key", "--delay", "20", ...keys]);
  before(
    async () => {
      display = await start_x(procs);
      server = await h.serve();
      fs.mkdirSync(h.out_dir, { recursive: true }); // a fresh clone has no build-web/test-out yet
      downloads = fs.mkdtempSync(path.join(h.out_dir, "firefox-downloads-"));
      browser = await h.launch("firefox", { display, downloads });
    },
    { timeout: 60000 },
  );
  after(
    async () => {
      await browser?.close();
      await server?.close();
      await h.stop_groups(procs);
      if (downloads) fs.rmSync(downloads, { recursive: true, force: true });
    },
    { timeout: 30000 },
  );

  // The window's page, with the keyboard: real keys reach the program.
  async function window_page() {
    const { page, errors } = await h.open_page(browser, server.url, { viewport: null });
    await page.bringToFront();
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    await xkey("Right");
    await wait_for(
      page,
      "a real key to reach the program",
      () => window.curvanaPage.keyLog.length === 1 && window.curvanaPage.idle(),
    );
    return { page, errors };
  }

  test("Guardar imagem saves the screen; after Firefox's downloads panel Escape gives the keys back", async () => {
    const { page, errors } = await window_page();
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    await page.evaluate(() => document.getElementById("picture").click());
    const files = await until("the two downloads", () => {
      const f = fs
        .readdirSync(downloads)
        .filter((n) => /^curvana-.*\.png$/.test(n))
        .sort();
      return f.length === 2 ? f : null;
    });
    assert.match(files[0], /^curvana-\d{4}-\d\d-\d\d-\d{6}-4x\.png$/);
    assert.equal(files[1], files[0].replace("-4x.png", ".png"));
    // Written whole: Firefox moves each file into place once it is complete.
    const exact = png_file_indices(path.join(downloads, files[1]));
    assert.deepEqual([exact.width, exact.height], [640, 480]);
    const expected = h.scripted_render("firefox-picture", [0, 77]);
    assert.equal(h.compare("firefox-picture", expected, exact.indices), "");
    const print = png_file_indices(path.join(downloads, files[0]));
    assert.deepEqual([print.width, print.height], [2560, 1920]);
    // Firefox's panel has the keyboard now, as it opens on every first download; the page says
    // how to come back, and Escape (the panel's) gives the program the keys again.
    await wait_for(
      page,
      "the downloads panel to take the keys and the page's note",
      () => !document.hasFocus() && document.getElementById("download-note"),
    );
    assert.match(
      await page.evaluate(() => document.getElementById("download-note").textContent),
      /Esc/,
    );
    await xkey("Escape");
    await wait_for(
      page,
      "the keys back on the picture after Escape",
      () =>
        document.hasFocus() &&
        document.activeElement.id === "screen" &&
        !document.getElementById("download-note"),
    );
    await xkey("Left");
    await wait_for(
      page,
      "Left to reach the program",
      () => window.curvanaPage.keyLog.length === 1 && window.curvanaPage.idle(),
    );
    assert.deepEqual(await page.evaluate(() => window.curvanaPage.keyLog.map((k) => k.codes)), [
      [0, 75],
    ]);
    assert.equal(
      h.compare(
        "firefox-after-picture",
        h.scripted_render("firefox-after-picture", []),
        await h.canvas_indices(page),
      ),
      "",
    );
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("F11 opens full screen with its Escape note in sight; Escape leaves it and the program sees neither", async () => {
    const { page, errors } = await window_page();
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    await xkey("F11");
    await wait_for(
      page,
      "full screen and its note",
      () => document.fullscreenElement !== null && document.getElementById("fullscreen-note"),
    );
    // Firefox says how to leave full screen in a banner at the top for its first seconds: the
    // note keeps to the bottom half, clear of it.
    const box = await page.evaluate(() => {
      const r = document.getElementById("fullscreen-note").getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, height: innerHeight };
    });
    assert.ok(box.top > box.height / 2 && box.bottom <= box.height, JSON.stringify(box));
    await xkey("Escape");
    await wait_for(
      page,
      "Escape to leave full screen",
      () => document.fullscreenElement === null && !document.getElementById("fullscreen-note"),
    );
    // A key after it reaches the program: the Escape before it did not.
    await xkey("Left");
    await wait_for(
      page,
      "Left to reach the program",
      () => window.curvanaPage.keyLog.length > 0 && window.curvanaPage.idle(),
    );
    assert.deepEqual(await page.evaluate(() => window.curvanaPage.keyLog.map((k) => k.codes)), [
      [0, 75],
    ]);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test(
    "a plot in a background tab, hidden by Firefox for 10 s, keeps the pace of one in view",
    { timeout: 90000 },
    async () => {
      // 5s: y = 5 sin x, about 16 000 steps of a millisecond. Two tabs of one window.
      const keys = ["Enter", "5", "s", "Enter", ...Array(6).fill("ArrowRight")];
      const tabs = {
        view: (await h.open_page(browser, server.url, { viewport: null })).page,
        background: (await h.open_page(browser, server.url, { viewport: null })).page,
      };
      for (const p of Object.values(tabs)) {
        for (const k of keys) await h.press(p, k);
        await h.wait_idle(p);
      }
      const start = {};
      for (const [name, p] of Object.entries(tabs)) {
        await h.press(p, "Enter");
        start[name] = await p.evaluate(() => [window.curvanaPage.delayMs(), performance.now()]);
      }
      await tabs.view.bringToFront();
      await tabs.background.waitForFunction(() => document.visibilityState === "hidden", null, {
        timeout: 5000,
      });
      const sleeps0 = await tabs.background.evaluate(() => window.curvanaPage.sleeps);
      // The time the tab stays hidden is the scenario itself, not a wait for something.
      await new Promise((resolve) => setTimeout(resolve, 10000));
      assert.equal(await tabs.background.evaluate(() => document.visibilityState), "hidden");
      // Really in the background: its timers were throttled (in view it sleeps 60 times a second).
      const sleeps = (await tabs.background.evaluate(() => window.curvanaPage.sleeps)) - sleeps0;
      assert.ok(sleeps < 100, `the background tab slept ${sleeps} times in 10 s: not throttled`);
      assert.equal(await tabs.view.evaluate(() => document.visibilityState), "visible");
      await tabs.background.bringToFront();
      await tabs.background.waitForFunction(() => document.visibilityState === "visible", null, {
        timeout: 5000,
      });
      // Each plot from its first step to the hint: the same time, hidden or not (a hidden tab's
      // timers wake it about once a second, and it runs the steps that are due back to back).
      const expected = h.scripted_render("firefox-hidden-plot", [
        13,
        53,
        115,
        13,
        ...Array(6).fill([0, 77]).flat(),
        13,
      ]);
      const took = {};
      for (const [name, p] of Object.entries(tabs)) {
        await h.wait_idle(p);
        took[name] = (await p.evaluate(() => window.curvanaPage.idleSince)) - start[name][1];
        assert.equal(
          h.compare(`firefox-hidden-plot-${name}`, expected, await h.canvas_indices(p)),
          "",
          name,
        );
      }
      // Against the time the program asked for: the tab in view is the control, looser, as a busy
      // machine's stalls restart its pace.
      const asked = (await tabs.view.evaluate(() => window.curvanaPage.delayMs())) - start.view[0];
      assert.ok(
        Math.abs(took.background / asked - 1) <= 0.02,
        `the hidden tab's plot took ${took.background.toFixed(0)} ms for ${asked} ms asked (in view ${took.view.toFixed(0)} ms)`,
      );
      assert.ok(
        Math.abs(took.view / asked - 1) <= 0.05,
        `in view ${took.view.toFixed(0)} ms for ${asked} ms asked`,
      );
      for (const p of Object.values(tabs)) await p.context().close();
    },
  );
});
