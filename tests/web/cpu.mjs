// CPU of the browser while the page plots the six-equation set: every process of Chromium (the
// browser, the renderer, the GPU process...) summed over the same stretch of the plot, once with
// the page sending the canvas the whole frame at every present (as it used to) and once with only
// the changed areas, side by side in one run.
//
//   node tests/web/cpu.mjs [--json] [--seconds 20]
//
// prints, for example:
//   browser CPU while plotting, 1024x768: whole frames 19.7 %, changed areas 9.0 % of a core ...
// for a window where the screen shows at scale 1, then for one at scale 2.
// Chromium is headful when DISPLAY is set (make bench runs it under its own Xvfb), else headless.

import { chromium } from "playwright-core";

import * as h from "./harness.mjs";
import { cpu_between, cpu_ns, process_tree } from "./undriven.mjs";

const seconds = Number(process.argv[process.argv.indexOf("--seconds") + 1]) || 20;

// The threads of every process below this one (the browser Playwright started and all of its
// processes), read by cpu_ns; this process itself is left out.
const browser_threads = () => cpu_ns(process_tree(process.pid));

async function plot_cpu(browser, url, whole_frames, viewport) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.addInitScript((whole) => (window.curvanaWholeFrames = whole), whole_frames);
  await page.goto(url);
  await h.wait_idle(page);
  for (const eq of h.SIX_EQUATIONS) {
    await page.keyboard.press("Enter");
    await page.keyboard.type(eq);
    await page.keyboard.press("Enter");
  }
  for (let i = 0; i < 6; i++) await page.keyboard.press("ArrowRight");
  await h.wait_idle(page);
  const counts = () =>
    page.evaluate(() => [
      window.curvanaPage.presents,
      window.curvanaPage.sleeps,
      window.curvanaPage.delayCalls(),
    ]);
  const [presents0, sleeps0, steps0] = await counts();
  await page.keyboard.press("Enter");
  const t0 = process.hrtime.bigint(),
    cpu0 = browser_threads();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const cpu1 = browser_threads(),
    t1 = process.hrtime.bigint();
  const wall = Number(t1 - t0);
  const used = cpu_between(cpu0, cpu1);
  const parts = Object.fromEntries(
    Object.entries(used.by_kind).map(([k, v]) => [k, Number((v / wall).toFixed(4))]),
  );
  const [presents1, sleeps1, steps1] = await counts();
  const plotting = !(await page.evaluate(() => window.curvanaPage.idle()));
  await context.close();
  if (!plotting) throw new Error("the plot ended before the measurement did");
  return {
    cpu: used.total / wall,
    parts,
    sleeps_per_s: (sleeps1 - sleeps0) / (wall / 1e9),
    steps_per_s: (steps1 - steps0) / (wall / 1e9),
    frames_per_s: (presents1 - presents0) / (wall / 1e9),
  };
}

const server = await h.serve();
const browser = await chromium.launch({
  executablePath: h.chromium_path(),
  headless: !process.env.DISPLAY,
  args: [
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
  ],
});
// A window where the screen shows at scale 1 and one where it shows at scale 2.
const VIEWPORTS = [
  { width: 1024, height: 768 },
  { width: 1400, height: 1100 },
];
try {
  const results = [];
  for (const viewport of VIEWPORTS) {
    const whole = await plot_cpu(browser, server.url, true, viewport);
    const areas = await plot_cpu(browser, server.url, false, viewport);
    results.push({
      viewport: `${viewport.width}x${viewport.height}`,
      seconds,
      headless: !process.env.DISPLAY,
      whole_frames_cpu: Number(whole.cpu.toFixed(4)),
      changed_areas_cpu: Number(areas.cpu.toFixed(4)),
      whole_frames_per_s: Number(whole.frames_per_s.toFixed(1)),
      changed_areas_frames_per_s: Number(areas.frames_per_s.toFixed(1)),
      whole_frames_by_process: whole.parts,
      changed_areas_by_process: areas.parts,
      sleeps_per_s: Number(areas.sleeps_per_s.toFixed(1)),
      steps_per_s: Number(areas.steps_per_s.toFixed(1)),
    });
  }
  if (process.argv.includes("--json")) {
    console.log(JSON.stringify(results));
  } else {
    for (const r of results)
      console.log(
        `browser CPU while plotting, ${r.viewport}: whole frames ` +
          `${(r.whole_frames_cpu * 100).toFixed(1)} %, changed areas ${(r.changed_areas_cpu * 100).toFixed(1)} % ` +
          `of a core (${seconds} s each, ${r.headless ? "headless" : "headful"}; ` +
          `${r.whole_frames_per_s} and ${r.changed_areas_frames_per_s} frames/s)`,
      );
  }
} finally {
  await browser.close();
  await server.close();
}
