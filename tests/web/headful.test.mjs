// The page in a real window: Chromium headful under a private Xvfb with a window manager, without
// the flags with which Playwright keeps background pages running at full speed. Escape in full
// screen as the X server delivers it, and the pace of a plot in a minimised window and in one the
// browser froze as well, side by side with one left in view.
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";

import { chromium } from "playwright-core";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";
import { CANVAS_INDICES, RawChrome, STEPS_AND_TIME, start_x, xdotool } from "./window.mjs";

// Two trigonometric curves, about 32 s of plotting, long enough for 2 s in view, 10 s hidden and
// 2 s shown again: Novo and an equation, twice, then Gráficos. The plot begins with the Enter
// that follows.
const EQUATIONS = ["5s", "3c"];
const TO_PLOT = [
  ...EQUATIONS.flatMap((eq) => ["Enter", ...eq, "Enter"]),
  ...Array(6).fill("ArrowRight"),
];
const PLOT_CODES = [
  ...EQUATIONS.flatMap((eq) => [13, ...[...eq].map((c) => c.charCodeAt(0)), 13]),
  ...Array(6).fill([0, 77]).flat(),
  13,
];

describe("the page in a real window", () => {
  const procs = [];
  let server, browser, display;
  before(async () => {
    display = await start_x(procs);
    server = await h.serve();
    browser = await chromium.launch({
      executablePath: h.chromium_path(),
      headless: false,
      env: { ...process.env, DISPLAY: display },
      // Nor with Playwright's switch that makes SwiftShader a GPU, which no user's Chromium has:
      // with it, under Xvfb, the frames the page draws through an OffscreenCanvas (web/glue.js)
      // never reach the canvas on the screen. Without a GPU Chromium composites in software, as
      // it does for the page's users on such a machine. Through a GL driver (Mesa's llvmpipe with
      // --use-gl=angle --use-angle=gl --ignore-gpu-blocklist --enable-gpu-rasterization, the GPU
      // path of Linux users) the frames show.
      ignoreDefaultArgs: [
        "--disable-background-timer-throttling",
        "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows",
        "--enable-unsafe-swiftshader",
      ],
      args: [
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--window-size=900,700",
      ],
    });
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    await h.stop_groups(procs);
  });

  test("Escape in full screen reaches the program, and full screen stays", async () => {
    const context = await browser.newContext({ viewport: null });
    const page = await context.newPage();
    await page.goto(server.url);
    await h.wait_idle(page);
    await page.bringToFront();
    const xkey = (key) => xdotool(display, ["key", key]);
    await xkey("Return"); // Novo: the editor, which Escape cancels
    await h.wait_idle(page);
    await xkey("F11");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    await xkey("Escape");
    await page.waitForFunction(() => window.curvanaPage.keyLog.length > 0, null, {
      timeout: 10000,
    });
    assert.deepEqual(await page.evaluate(() => window.curvanaPage.keyLog.map((e) => e.codes)), [
      [27],
    ]);
    assert.equal(await page.evaluate(() => document.fullscreenElement !== null), true);
    await h.wait_idle(page);
    assert.equal(
      h.compare(
        "fullscreen-escape",
        h.scripted_render("fullscreen-escape", [13, 27]),
        await h.canvas_indices(page),
      ),
      "",
    );
    await context.close();
  });

  // Playwright keeps every page it drives visible (its focus emulation counts as a capture of the
  // page), so this test drives a Chromium of its own over the DevTools pipe: a minimised window's
  // page is hidden for real, its timers throttled, and a hidden page may be frozen.
  test(
    "10 s minimised, or frozen as well, leave the plot where one in view is, with the same picture",
    { timeout: 120000 },
    async () => {
      const chrome = await RawChrome.start(display);
      try {
        const names = ["in view", "minimised", "minimised and frozen"];
        const pages = await h.open_typed(chrome, server.url, names, TO_PLOT);
        const run = (p, fn) => chrome.evaluate(p, fn);
        for (const p of Object.values(pages)) {
          await chrome.press(p, "Enter");
          p.start = await run(p, STEPS_AND_TIME);
        }
        // The times below are the scenario itself (two seconds of plot in view, ten hidden, two
        // shown again), not waits for something to happen.
        const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
        await pause(2000);
        // Both windows but the one in view minimised: their pages are hidden.
        const minimise = (name, state) =>
          chrome.send("Browser.setWindowBounds", {
            windowId: pages[name].windowOf,
            bounds: { windowState: state },
          });
        const minimised = ["minimised", "minimised and frozen"];
        for (const name of minimised) await minimise(name, "minimized");
        for (const name of minimised)
          await chrome.wait(pages[name], "document.visibilityState === 'hidden'");
        await chrome.send(
          "Page.setWebLifecycleState",
          { state: "frozen" },
          pages["minimised and frozen"].session,
        );
        const sleeps0 = await run(pages["minimised"], "window.curvanaPage.sleeps");
        await pause(10000);
        assert.deepEqual(
          [
            await run(pages["minimised"], "document.visibilityState"),
            await run(pages["in view"], "document.visibilityState"),
          ],
          ["hidden", "visible"],
        );
        // Throttled: in view the page sleeps 60 times a second.
        const sleeps = (await run(pages["minimised"], "window.curvanaPage.sleeps")) - sleeps0;
        assert.ok(sleeps < 100, `the background tab slept ${sleeps} times in 10 s: not throttled`);
        await chrome.send(
          "Page.setWebLifecycleState",
          { state: "active" },
          pages["minimised and frozen"].session,
        );
        for (const name of minimised) await minimise(name, "normal");
        // Shown again, a page wakes, runs the steps that were due back to back, and then sleeps
        // to its next deadline: two sleeps after it is visible, it has caught up.
        for (const name of minimised) {
          await chrome.wait(pages[name], "document.visibilityState === 'visible'");
          const shown = await run(pages[name], "window.curvanaPage.sleeps");
          await chrome.wait(pages[name], `window.curvanaPage.sleeps >= ${shown + 2}`);
        }
        const rate = {};
        for (const [name, p] of Object.entries(pages)) {
          const [steps, t] = await run(p, STEPS_AND_TIME);
          rate[name] = (steps - p.start[0]) / (t - p.start[1]);
          p.again = [steps, t];
        }
        for (const name of ["minimised", "minimised and frozen"])
          assert.ok(
            Math.abs(rate[name] / rate["in view"] - 1) <= 0.02,
            `${name}: ${rate[name].toFixed(4)} steps a millisecond against ${rate["in view"].toFixed(4)} in view`,
          );
        // Shown again they go on at one step a millisecond.
        await pause(2000);
        for (const name of ["minimised", "minimised and frozen"]) {
          const p = pages[name];
          const [steps, t] = await run(p, STEPS_AND_TIME);
          const pace = (steps - p.again[0]) / (t - p.again[1]);
          assert.ok(
            Math.abs(pace - 1) <= 0.05,
            `${name}, shown again: ${pace.toFixed(3)} steps a millisecond`,
          );
        }
        const expected = h.scripted_render("hidden-plot", PLOT_CODES);
        for (const [name, p] of Object.entries(pages)) {
          await chrome.wait(p, "window.curvanaPage.settled()", 120000);
          const text = await run(p, CANVAS_INDICES);
          const actual = Uint8Array.from(text, (c) => (c === "?" ? 255 : parseInt(c, 16)));
          assert.equal(
            h.compare(`hidden-plot-${name.replace(" ", "-")}`, expected, actual),
            "",
            name,
          );
        }
      } finally {
        await chrome.close();
      }
    },
  );
});
