// CPU of Chromium and of Firefox ESR while the page plots the six-equation set, each in a real
// window on a private Xvfb: every process of the browser summed over the same stretch of the plot,
// and the ratio of the two. Beside it, from the page's own clock, the share of a core the page's
// script and WebAssembly run between their waits (the program, its presents, the canvas calls):
// what of the browser's CPU the page's code itself takes.
//
//   node tests/web/browser-cpu.mjs [--json] [--seconds 15] [--runs 2] [--only firefox]
//                                  [--before OTHER.html] [--no-draw]
//
// --before measures another build of the page too (an earlier commit's, say), in the same run and
// the same X server, the runs of the two taking turns; --no-draw measures the page with its canvas
// drawing skipped, so that the difference is what presenting the frames costs each browser.
// Each figure is the least of its runs (the least disturbed on a shared machine). Prints, for
// example:
//   browser CPU while plotting (15 s, 1024x768 window), the least of 2 runs:
//     page: chromium 20.5 %, firefox 23.3 % of a core; firefox / chromium 1.137 (the page's code
//     between waits: chromium 1.5 %, firefox 3.0 %)
//     no-draw: chromium 4.7 %, firefox 9.0 % of a core; ...
//     firefox: presenting the frames 14.3 % of a core
// Presenting costs Firefox no more than Chromium (15.9 % there); what Firefox spends beyond
// Chromium goes on while nothing is drawn: its parent process's collector and telemetry, its
// timer thread, and the page's code running slower between waits. Part of the parent's share is
// the driver's: started without one (keys by xdotool), Firefox's main thread there took 0.4 % of
// a core while plotting, against 2 to 2.7 % driven over WebDriver BiDi.
import fs from "node:fs";

import * as h from "./harness.mjs";
import { start_x } from "./window.mjs";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = arg("--seconds", 15),
  runs = arg("--runs", 2);
const option = (name) =>
  process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : null;
const EQUATIONS = ["x+1=0", "x<-4=0", "x<+y<=25", "2+3s", "3c", "t"];

// CPU time in ns of every thread of the browser's processes below this one (by their command
// line: the X server and the window manager are left out).
function browser_cpu_ns(name) {
  const children = new Map();
  for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch {} // gone meanwhile
  }
  let total = 0;
  const by_kind = {};
  const todo = [...(children.get(process.pid) || [])];
  while (todo.length) {
    const pid = todo.pop();
    let mine = false;
    try {
      mine = fs
        .readFileSync(`/proc/${pid}/cmdline`, "utf8")
        .includes(name === "firefox" ? "firefox" : "chrom");
    } catch {}
    if (!mine) continue;
    todo.push(...(children.get(pid) || []));
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch {}
    // Firefox's processes by name ("Web Content", "firefox-esr"...), Chromium's by --type=.
    let kind = "?";
    try {
      kind = fs.readFileSync(`/proc/${pid}/comm`, "utf8").trim();
      const type = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([a-z-]+)/);
      if (name !== "firefox") kind = type ? type[1] : "browser";
    } catch {}
    for (const t of tasks) {
      try {
        const ns = Number(
          fs.readFileSync(`/proc/${pid}/task/${t}/schedstat`, "utf8").split(" ")[0],
        );
        total += ns;
        by_kind[kind] = (by_kind[kind] || 0) + ns;
      } catch {}
    }
  }
  return { total, by_kind };
}

// Run before the page's own scripts: times the page's code between its waits by the page's clock
// (each sleep ends a stretch, each return from one starts the next); with `no_draw` the canvas
// draws nothing. A function (the drivers differ in how they take a script's text).
const measure_script = (no_draw) =>
  new Function(`
  window.curvanaBusy = { ms: 0, since: 0 };
  ${no_draw ? "CanvasRenderingContext2D.prototype.putImageData = function () {};" : ""}
  window.addEventListener("load", () => {
    const page = window.curvanaPage, sleep = page.sleep;
    page.sleep = async function (ms) {
      const busy = window.curvanaBusy;
      if (busy.since) busy.ms += performance.now() - busy.since;
      await sleep.call(this, ms);
      busy.since = performance.now();
    };
  });`);

async function plot_cpu(name, display, url, no_draw) {
  const browser = await h.launch(name, { display });
  try {
    const { page, context } = await h.open_page(browser, url, {
      viewport: { width: 1024, height: 768 },
      init: measure_script(no_draw),
    });
    for (const eq of EQUATIONS) {
      await h.press(page, "Enter");
      for (const ch of eq) await h.press(page, ch);
      await h.press(page, "Enter");
    }
    for (let i = 0; i < 6; i++) await h.press(page, "ArrowRight");
    await h.wait_idle(page);
    const frames = () => page.evaluate(() => window.curvanaPage.presents);
    const f0 = await frames();
    await h.press(page, "Enter");
    // A second into the plot, once the first curve is on its way.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const b0 = await page.evaluate(() => window.curvanaBusy.ms);
    const t0 = process.hrtime.bigint(),
      cpu0 = browser_cpu_ns(name);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const cpu1 = browser_cpu_ns(name),
      t1 = process.hrtime.bigint();
    const b1 = await page.evaluate(() => window.curvanaBusy.ms);
    const plotting = !(await page.evaluate(() => window.curvanaPage.idle()));
    const wall = Number(t1 - t0);
    const fps = ((await frames()) - f0) / (wall / 1e9 + 1);
    await context.close();
    if (!plotting) throw new Error("the plot ended before the measurement did");
    const parts = Object.fromEntries(
      Object.entries(cpu1.by_kind).map(([k, v]) => [
        k,
        Number(((v - (cpu0.by_kind[k] || 0)) / wall).toFixed(4)),
      ]),
    );
    return { cpu: (cpu1.total - cpu0.total) / wall, fps, parts, busy: ((b1 - b0) * 1e6) / wall };
  } finally {
    await browser.close();
  }
}

const procs = [];
const display = await start_x(procs);
const pages = [{ label: "page", server: await h.serve() }];
if (option("--before")) pages.push({ label: "before", server: await h.serve(option("--before")) });
if (process.argv.includes("--no-draw"))
  pages.push({ label: "no-draw", server: pages[0].server, no_draw: true });
const percent = (x) => `${(x * 100).toFixed(1)} %`;
try {
  const result = { seconds, runs };
  const only = option("--only");
  const names = only ? [only] : ["chromium", "firefox"];
  const measured = {};
  // The runs take turns (a run of each page in each browser, then the next), so that a change of
  // the machine's load falls on all of them alike.
  for (let r = 0; r < runs; r++)
    for (const name of names)
      for (const p of pages)
        (measured[`${p.label} ${name}`] ||= []).push(
          await plot_cpu(name, display, p.server.url, p.no_draw),
        );
  for (const p of pages) {
    const out = (result[p.label] = {});
    for (const name of names) {
      const best = measured[`${p.label} ${name}`].reduce((a, b) => (b.cpu < a.cpu ? b : a));
      out[name] = Number(best.cpu.toFixed(4));
      out[`${name}_page_code`] = Number(best.busy.toFixed(4));
      out[`${name}_by_process`] = best.parts;
      out[`${name}_frames_per_s`] = Number(best.fps.toFixed(1));
    }
    if (!only) out.ratio = Number((out.firefox / out.chromium).toFixed(3));
  }
  if (process.argv.includes("--json")) {
    console.log(JSON.stringify(result));
  } else {
    console.log(
      `browser CPU while plotting (${seconds} s, 1024x768 window), the least of ${runs} runs:`,
    );
    for (const p of pages) {
      const out = result[p.label];
      console.log(
        `  ${p.label}: ` +
          names.map((n) => `${n} ${percent(out[n])}`).join(", ") +
          " of a core" +
          (only ? "" : `; firefox / chromium ${out.ratio}`) +
          " (the page's code between waits: " +
          names.map((n) => `${n} ${percent(out[`${n}_page_code`])}`).join(", ") +
          ")",
      );
    }
    for (const n of names) {
      if (result.before)
        console.log(`  ${n}: page / before ${(result.page[n] / result.before[n]).toFixed(3)}`);
      if (result["no-draw"])
        console.log(
          `  ${n}: presenting the frames ${percent(result.page[n] - result["no-draw"][n])} of a core`,
        );
    }
  }
} finally {
  for (const p of pages) if (!p.no_draw) await p.server.close();
  for (const p of procs.reverse()) p.kill("SIGKILL");
}
