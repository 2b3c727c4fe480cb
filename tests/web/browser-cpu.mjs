// CPU of Chromium and of Firefox ESR while the page plots the six-equation set, each in a real
// window on a private Xvfb: every process of the browser summed over the same stretch of the plot,
// and the ratio of the two. Beside it, from the page's own clock, the share of a core the page's
// script and WebAssembly run between their waits (the program, its presents, the canvas calls):
// what of the browser's CPU the page's code itself takes.
//
//   node tests/web/browser-cpu.mjs [--json] [--seconds 15] [--runs 2] [--only firefox]
//                                  [--before OTHER.html] [--no-draw] [--unsettled] [--reused]
//                                  [--threads] [--driven] [--fine-clock]
//                                  [--firefox-pref NAME=VALUE] [--perf DIR] [--gecko DIR]
//
// By default each browser runs as its users run it (undriven.mjs): started from its command line
// with a fresh profile and no automation driver, left until it is quiet (a browser just started
// goes on with start-up work of its own), the window activated and the plot typed by xdotool as
// real key presses, the page (the shipped build-web/curvana.html) telling its server by beacons
// when the program waits for a key and when the plot starts. --unsettled measures them typed to
// as soon as the page has started too, and --reused so on a profile the browser has been started
// on (and left to settle) once before, as a user's profile is. --driven runs them as the browser
// tests do instead (Playwright for Chromium, WebDriver BiDi for Firefox, the keys sent through the
// driver, the test page): the driver's own work then counts in the browser's CPU.
//
// --before measures another build of the page too (an earlier commit's, say; repeat it for more),
// in the same run and the same X server, the runs of each taking turns; --no-draw measures the
// page with its canvas drawing skipped, so that the difference is what presenting the frames costs
// each browser; --threads prints the CPU by thread and how often each thread woke. The page's
// code is also split into its presents (the canvas calls) and the rest, with the sleeps it took
// a second. Firefox's clock in a page that is not cross-origin isolated is exact to 1 ms only,
// and each stretch of the page's code is well under one: --fine-clock lifts that in the bench's
// Firefox profile (privacy.reduceTimerPrecision), and --firefox-pref sets any other preference
// for an experiment. --perf DIR records `perf record -g` of the browser over the measured stretch
// (Chromium's JIT code named by --perf-basic-prof in /tmp/perf-PID.map, V8's logs in DIR;
// Firefox's release build writes no perf map);
// --gecko DIR has Firefox's own profiler (started and dumped by SIGUSR1 and SIGUSR2 to its main
// process) write the profile of every process there, the page's WebAssembly functions named when
// the page is built with --profiling-funcs (CURVANA_WEB_PAGE picks the page). Each figure is the
// least of its runs (the least disturbed on a shared machine). Prints, for example:
//   browser CPU while plotting (15 s, 1024x768 window, as users run them), the least of 2 runs:
//     page: chromium 19.4 %, firefox 22.9 % of a core; firefox / chromium 1.178 (the page's code
//     between waits: chromium 1.5 %, firefox 3.0 %; runs: ...; canvas chromium 828x621, ...)
//     no-draw: chromium 6.0 %, firefox 6.4 % of a core; firefox / chromium 1.067 (...)
//     unsettled: chromium 18.8 %, firefox 28.1 % of a core; firefox / chromium 1.495 (...)
//
// What it showed (Firefox ESR 153, Chromium, both compositing in software under Xvfb): settled,
// Firefox takes 1.15 to 1.18 times what Chromium takes in a run of two (single runs on a shared
// machine move by a fifth), and about as much with nothing drawn. The gap users see is Firefox's
// first half minute: typed to at once, its parent's main thread and a worker of its privileged
// process go on with the fresh profile's start-up, 1.5 times Chromium in the same run; driven,
// the driver's work in its parent adds as much (1.56). Of presenting, Firefox spent more than
// Chromium on the first putImageData of each present, which copied the whole canvas (0.57 ms
// against 0.15; the compositor still held the last frame), and its timer thread wakes for every
// sleep (1 % of a core at 55 sleeps a second, once a frame). The page now draws through an
// OffscreenCanvas the canvas hands its control to (web/glue.js): in one run of two against the
// page before it, Firefox 17.9 % against 22.4 % (0.80) and Chromium 16.7 % against 22.9 % (0.73),
// presenting the frames 11.1 % of a core in Firefox (15.6 before) and 9.8 % in Chromium (15.9);
// Firefox's software compositor thread went from 1.8 % to 0.5 %, its content process's main
// thread from 7.4 % to 5.6 %, and Chromium's renderer compositor thread (5.6 %) went altogether.
// Tried with --before in one run and not kept, none saving anything beyond the noise in either
// browser: one putImageData of the areas' bounding box, a persistent ImageData of its own filled
// row by row with set() from the program's memory, sleeps on requestAnimationFrame (the timer
// thread's share goes, the vsync messages cost as much more, and fewer frames are shown),
// `desynchronized`, `willReadFrequently`, a 640x480 canvas scaled by the compositor, and 4x4
// tiled canvases (-0.5 %). Tried and far worse in Firefox (least of two, Firefox alone): two
// canvases taking turns, the one drawn on hidden, 29.3 % against 21.4 % (a new display list at
// every frame), and a "bitmaprenderer" canvas given each frame whole from an OffscreenCanvas's
// transferToImageBitmap, 48.0 % (the whole picture put again at every present).
// With the OffscreenCanvas, one run of two (--unsettled --reused --threads): settled, Firefox
// 16.4 % against Chromium's 16.0 % (1.03); typed to at once, 24.6 % against 15.4 % on a fresh
// profile and 25.6 % against 13.9 % on a profile used once before: Firefox's parent main thread
// (2.5 to 4.0 % against 1.2 settled), a worker of its privileged process (1.0 to 1.4 %), a spare
// content process and its add-ons' process still starting. With the page only waiting at its
// menu, Firefox just started spends 5.5 to 5.9 % of a core and settled 1.3 to 1.9 (Chromium 2.4
// to 2.9 either way): the difference is the browser's start-up, the page's code between its
// waits being 2.7 to 3.2 % of a core just started against 2.6 settled.
//
// Why the page's code seemed to take twice as long in Firefox (3.0 % of a core against 1.5):
// Firefox's 1 ms clock, and the presents. Measured with the page's presents still through
// putImageData on the canvas, before the OffscreenCanvas: with --fine-clock the page's code took
// chromium 1.6 % (presents 0.4 %) and firefox 3.5 % (presents 1.8 %): the difference is Firefox's
// putImageData (above); the rest, the program, Asyncify's rewinding and the glue, 1.2 against
// 1.7 %, and with nothing drawn 1.3 against 1.5 %, where Firefox's whole CPU was no more than
// Chromium's (6.6 % against 7.0 %), at 57 sleeps a second in both. Firefox's profiler (--gecko,
// 1 ms samples) put the WebAssembly at about 1 % of a core, two thirds of it the present
// (WebDisplay::present: the comparison of the screen with the copy last shown), Asyncify's own
// unwinding and rewinding under 0.02 %, the program's curves a few tenths of a millisecond a
// second; Chromium's perf profile has the present at 0.6 % too. Firefox runs most of the module in
// its baseline tier (lazy tiering: the present, main and the plot stay there), but eager tiering
// (--firefox-pref javascript.options.wasm_lazy_tiering=false: every function in Ion) left the time
// unchanged (95 samples of WebAssembly in 8.9 s against 91 in 8.4 s; the page's code 3.4 %,
// presents 1.7 %). Firefox's timer thread wakes about three times a sleep (146 to 177 a second at
// 56 sleeps, 1.1 % of a core), the page's main thread 125 to 163 times. Tried with --before in one
// run (Firefox: the least of 3, with a copy of the page itself as the yardstick) and not kept: the
// web build at -O2 instead of -O3 (firefox page / -O2 0.977, page / its copy 0.996; chromium
// page / -O2 0.998 in another run) and -sASYNCIFY_IGNORE_INDIRECT=1 (a fifth smaller module, but
// the program aborts as it starts, "invalid state: 1": it waits through indirect calls, the screen
// listeners among them, so neither that nor an ASYNCIFY_ONLY list is safe without a check that no
// wait path is left out, for a gain of at most the instrumented code's share of that 1 %), and
// sleeps on the page's scheduler.postTask with a delay where a timer was (a first run of two said
// chromium 0.885, firefox 0.936; a second, the least of 3, 0.993 and 1.014, and Firefox's timer
// thread woke as often; and Chromium does not throttle such tasks in a hidden page: a minimised
// window slept 336 times in 10 s).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import * as h from "./harness.mjs";
import { cpu_between, cpu_ns, observed_server, PlainBrowser, process_tree } from "./undriven.mjs";
import { start_x, xdotool } from "./window.mjs";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = arg("--seconds", 15),
  runs = arg("--runs", 2);
const option = (name) =>
  process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : null;
const driven = process.argv.includes("--driven");
const perf_dir = option("--perf");
const gecko_dir = option("--gecko");
const fine_clock = process.argv.includes("--fine-clock");
// --firefox-pref NAME=VALUE (repeated): Firefox's preferences for an experiment (its JIT's, say).
const firefox_prefs = Object.fromEntries(
  process.argv.flatMap((a, i) => {
    if (a !== "--firefox-pref") return [];
    const [name, value] = process.argv[i + 1].split("=");
    return [
      [
        name,
        value === "true" ? true : value === "false" ? false : isNaN(value) ? value : Number(value),
      ],
    ];
  }),
);
let perf_count = 0;

// Firefox's own profiler over the measured stretch, started and ended by the signals its main
// process `pid` takes for that: it writes the profile of every process into `gecko_dir`
// (MOZ_UPLOAD_DIR). stop() resolves to the file.
function gecko_profile(pid) {
  const before = new Set(fs.readdirSync(gecko_dir));
  process.kill(pid, "SIGUSR1");
  return {
    async stop() {
      process.kill(pid, "SIGUSR2");
      const until = Date.now() + 60000;
      for (;;) {
        const made = fs.readdirSync(gecko_dir).filter((f) => !before.has(f));
        if (made.length) {
          await new Promise((resolve) => setTimeout(resolve, 3000)); // written whole
          return path.join(gecko_dir, made[0]);
        }
        if (Date.now() > until) throw new Error(`no profile from firefox in ${gecko_dir}`);
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
    },
  };
}

// `perf record` of the browser's processes `pids` (their JIT code named by the perf maps the
// browser writes when started for it) into a new file in `perf_dir`; stop() ends it and resolves
// to the file.
function perf_record(pids, label) {
  const file = path.join(perf_dir, `${label}-${++perf_count}.data`);
  const proc = spawn("perf", ["record", "-F", "1999", "-g", "-o", file, "-p", pids.join(",")], {
    stdio: ["ignore", "ignore", "pipe"],
  });
  let err = "";
  proc.stderr.on("data", (d) => (err += d));
  const exited = new Promise((resolve) =>
    proc.on("exit", (code, signal) => resolve(signal || code)),
  );
  return {
    async stop() {
      proc.kill("SIGINT");
      const timer = setTimeout(() => proc.kill("SIGKILL"), 10000);
      const code = await exited;
      clearTimeout(timer);
      // perf ends itself again by the SIGINT once it has written the file.
      if (code !== 0 && code !== "SIGINT")
        throw new Error(`perf record ${file}: exit ${code} ${err.trim()}`);
      return file;
    },
  };
}

// The threads of the browser's processes below this one, read by cpu_ns (by their command line:
// the X server and the window manager are left out).
function browser_threads(name) {
  const mark = name === "firefox" ? "firefox" : "chrom";
  return cpu_ns(
    process_tree(process.pid).filter((pid) => {
      try {
        return fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes(mark);
      } catch {
        return false; // gone meanwhile
      }
    }),
  );
}

// Either context the page may draw with (web/glue.js) draws nothing.
const NO_DRAW = `
  for (const c of [CanvasRenderingContext2D, self.OffscreenCanvasRenderingContext2D])
    if (c) c.prototype.putImageData = function () {};`;

// Run before the page's own scripts: times the page's code between its waits by the page's clock
// (each sleep ends a stretch, each return from one starts the next); with `no_draw` the canvas
// draws nothing. A function (the drivers differ in how they take a script's text).
const measure_script = (no_draw) =>
  new Function(`
  window.curvanaBusy = { ms: 0, since: 0 };
  ${no_draw ? NO_DRAW : ""}
  window.addEventListener("load", () => {
    const page = window.curvanaPage, sleep = page.sleep;
    page.sleep = async function (ms) {
      const busy = window.curvanaBusy;
      if (busy.since) busy.ms += performance.now() - busy.since;
      await sleep.call(this, ms);
      busy.since = performance.now();
    };
  });`);

// As users run it: the browser started at the page, its window activated, the equations typed by
// xdotool (each line once the program has taken its keys), the plot started, and the browser's
// processes read at the two moments the page reports, `seconds` apart from a second into the plot.
async function plot_cpu_plain(name, display, server, no_draw, unsettled, reused) {
  const query = `?seconds=${seconds}&skip=1000${no_draw ? "&no-draw" : ""}`;
  // --reused: the profile is one the browser has been started on before, as a user's is. The
  // browser is started on it once, left until it is quiet and closed; the second start is the
  // one measured, typed to as soon as the page has started.
  const profile = reused
    ? fs.mkdtempSync(path.join(os.tmpdir(), `curvana-reused-${name}-`))
    : undefined;
  const remove = () => fs.rmSync(profile, { recursive: true, force: true });
  if (reused) {
    process.on("exit", remove);
    server.reset();
    const first = PlainBrowser.start(name, display, server.base + query, undefined, { profile });
    try {
      await server.next("idle", { earlier: true, timeout: 60000, why: "the first start's page" });
      await first.quiet();
    } finally {
      await first.close();
    }
  }
  server.reset();
  const browser = PlainBrowser.start(name, display, server.base + query, undefined, {
    profile,
    // perf: the JIT's code named in /tmp/perf-PID.map (Chromium; Firefox's release build writes
    // none); gecko: where Firefox's profiler writes.
    args: perf_dir ? [`--js-flags=--perf-basic-prof --logfile=${perf_dir}/v8-%p.log`] : [],
    env: gecko_dir ? { MOZ_UPLOAD_DIR: gecko_dir } : {},
    // Firefox's clock is exact to 1 ms in a page that is not cross-origin isolated, too coarse
    // for stretches of the page's code well under a millisecond.
    prefs: {
      ...(fine_clock
        ? {
            "privacy.reduceTimerPrecision": false,
            "privacy.reduceTimerPrecision.unconditional": false,
          }
        : {}),
      ...firefox_prefs,
    },
  });
  try {
    await server.next("idle", {
      earlier: true,
      timeout: 60000,
      why: "the program waits for its first key",
    });
    // Typed once the browser is quiet (undriven.mjs), unless measured as just started.
    const settled = unsettled ? 0 : await browser.quiet();
    await xdotool(display, ["windowactivate", "--sync", await browser.window()]);
    let keys = 0;
    const typed = async (args, count) => {
      await xdotool(display, args);
      keys += count;
      await server.next("idle", {
        earlier: true,
        ok: (r) => r.keys >= keys,
        why: `the program took ${keys} keys (xdotool ${args.join(" ")})`,
      });
    };
    for (const eq of h.SIX_EQUATIONS) {
      await typed(["key", "Return"], 1);
      await typed(["type", "--delay", "20", eq], eq.length);
      await typed(["key", "Return"], 1);
    }
    await typed(["key", "Right", "Right", "Right", "Right", "Right", "Right"], 6);
    const before_plot = server.reports().at(-1);
    if (before_plot.keys !== keys)
      throw new Error(`the program took ${before_plot.keys} keys of the ${keys} typed`);
    await xdotool(display, ["key", "Return"]);
    await server.next("plotting", { earlier: true, why: "the plot starts" });
    const from = await server.next("from", { earlier: true, why: "a second into the plot" });
    const recording = perf_dir ? perf_record(browser.pids(), name) : null;
    const gecko = gecko_dir && name === "firefox" ? gecko_profile(browser.proc.pid) : null;
    const cpu0 = cpu_ns(browser.pids()),
      t0 = process.hrtime.bigint();
    const to = await server.next("to", {
      timeout: seconds * 1000 + 20000,
      why: `${seconds} s later in the plot`,
    });
    const cpu1 = cpu_ns(browser.pids()),
      t1 = process.hrtime.bigint();
    const perf_file = recording ? await recording.stop() : gecko ? await gecko.stop() : undefined;
    if (!to.plotting) throw new Error("the plot ended before the measurement did");
    const wall = Number(t1 - t0);
    const used = cpu_between(cpu0, cpu1);
    const shares = (by) =>
      Object.fromEntries(
        Object.entries(by)
          .filter(([, v]) => v / wall >= 0.0005)
          .sort((x, y) => y[1] - x[1])
          .map(([k, v]) => [k, Number((v / wall).toFixed(4))]),
      );
    const parts = shares(used.by_kind);
    const threads = shares(used.by_thread);
    // Wake-ups a second of the threads shown.
    const wakes = Object.fromEntries(
      Object.keys(threads).map((k) => [k, Math.round((used.runs_by_thread[k] * 1e9) / wall)]),
    );
    const page_ms = to.at - from.at;
    return {
      cpu: used.total / wall,
      threads,
      wakes,
      fps: ((to.presents - from.presents) * 1000) / page_ms,
      parts,
      busy: (to.busy_ms - from.busy_ms) / page_ms,
      show: (to.show_ms - from.show_ms) / page_ms,
      sleeps: ((to.sleeps - from.sleeps) * 1000) / page_ms,
      yields: ((to.yields - from.yields) * 1000) / page_ms,
      settled,
      viewport: to.viewport,
      canvas: to.canvas,
      perf_file,
    };
  } finally {
    await browser.close();
    if (reused) {
      remove();
      process.off("exit", remove);
    }
  }
}

// As the browser tests run it: over the driver, the keys sent through it.
async function plot_cpu_driven(name, display, url, no_draw) {
  const browser = await h.launch(name, { display });
  try {
    const { page, context } = await h.open_page(browser, url, {
      viewport: { width: 1024, height: 768 },
      init: measure_script(no_draw),
    });
    for (const eq of h.SIX_EQUATIONS) {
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
      cpu0 = browser_threads(name);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const cpu1 = browser_threads(name),
      t1 = process.hrtime.bigint();
    const b1 = await page.evaluate(() => window.curvanaBusy.ms);
    const plotting = !(await page.evaluate(() => window.curvanaPage.idle()));
    const wall = Number(t1 - t0);
    const fps = ((await frames()) - f0) / (wall / 1e9 + 1);
    await context.close();
    if (!plotting) throw new Error("the plot ended before the measurement did");
    const used = cpu_between(cpu0, cpu1);
    const parts = Object.fromEntries(
      Object.entries(used.by_kind).map(([k, v]) => [k, Number((v / wall).toFixed(4))]),
    );
    return { cpu: used.total / wall, fps, parts, busy: ((b1 - b0) * 1e6) / wall };
  } finally {
    await browser.close();
  }
}

const procs = [];
const display = await start_x(procs);
// Shipped: the page users get; the test page when driven (its hooks count the presents).
const serve = (file) =>
  driven ? h.serve(file) : observed_server(file || h.page_file.replace(/-test\.html$/, ".html"));
const pages = [{ label: "page", server: await serve() }];
// Each --before another build; the first is "before", the others by their file's name.
const befores = process.argv.flatMap((a, i) => (a === "--before" ? [process.argv[i + 1]] : []));
for (const [i, file] of befores.entries())
  pages.push({
    label: i === 0 ? "before" : path.basename(file, ".html"),
    server: await serve(file),
  });
if (process.argv.includes("--no-draw"))
  pages.push({ label: "no-draw", server: pages[0].server, no_draw: true });
if (process.argv.includes("--unsettled") && !driven)
  pages.push({ label: "unsettled", server: pages[0].server, unsettled: true });
if (process.argv.includes("--reused") && !driven)
  pages.push({ label: "reused", server: pages[0].server, unsettled: true, reused: true });
const percent = (x) => `${(x * 100).toFixed(1)} %`;
const end = (signal) => process.on(signal, () => process.exit(128 + os.constants.signals[signal]));
(end("SIGINT"), end("SIGTERM")); // the exit handlers kill the browsers and the X server
try {
  const result = { seconds, runs, driven };
  const only = option("--only");
  const names = only ? [only] : ["chromium", "firefox"];
  const measured = {};
  // The runs take turns (a run of each page in each browser, then the next), so that a change of
  // the machine's load falls on all of them alike.
  for (let r = 0; r < runs; r++)
    for (const name of names)
      for (const p of pages)
        (measured[`${p.label} ${name}`] ||= []).push(
          driven
            ? await plot_cpu_driven(name, display, p.server.url, p.no_draw)
            : await plot_cpu_plain(name, display, p.server, p.no_draw, p.unsettled, p.reused),
        );
  for (const p of pages) {
    const out = (result[p.label] = {});
    for (const name of names) {
      const all = measured[`${p.label} ${name}`];
      const best = all.reduce((a, b) => (b.cpu < a.cpu ? b : a));
      out[name] = Number(best.cpu.toFixed(4));
      out[`${name}_runs`] = all.map((m) => Number(m.cpu.toFixed(4)));
      out[`${name}_page_code`] = Number(best.busy.toFixed(4));
      if (best.show !== undefined) out[`${name}_page_presents`] = Number(best.show.toFixed(4));
      if (best.sleeps !== undefined) out[`${name}_sleeps_per_s`] = Number(best.sleeps.toFixed(1));
      if (best.yields !== undefined) out[`${name}_yields_per_s`] = Number(best.yields.toFixed(1));
      out[`${name}_by_process`] = best.parts;
      out[`${name}_frames_per_s`] = Number(best.fps.toFixed(1));
      if (best.viewport) out[`${name}_viewport`] = best.viewport;
      if (best.settled !== undefined) out[`${name}_settled_s`] = all.map((m) => m.settled);
      if (best.canvas) out[`${name}_canvas`] = best.canvas;
      if (best.threads) out[`${name}_by_thread`] = best.threads;
      if (best.wakes) out[`${name}_wakes_per_s`] = best.wakes;
      if (best.threads)
        out[`${name}_runs_by_thread`] = all.map((m) =>
          Object.fromEntries(Object.entries(m.threads).slice(0, 10)),
        );
    }
    if (!only) out.ratio = Number((out.firefox / out.chromium).toFixed(3));
  }
  if (process.argv.includes("--json")) {
    console.log(JSON.stringify(result));
  } else {
    console.log(
      `browser CPU while plotting (${seconds} s, 1024x768 window, ` +
        `${driven ? "driven" : "as users run them"}), the least of ${runs} runs:`,
    );
    for (const p of pages) {
      const out = result[p.label];
      console.log(
        `  ${p.label}: ` +
          names.map((n) => `${n} ${percent(out[n])}`).join(", ") +
          " of a core" +
          (only ? "" : `; firefox / chromium ${out.ratio}`) +
          " (the page's code between waits: " +
          names
            .map(
              (n) =>
                `${n} ${percent(out[`${n}_page_code`])}` +
                (out[`${n}_page_presents`] !== undefined
                  ? ` (presents ${percent(out[`${n}_page_presents`])}, ` +
                    `${out[`${n}_sleeps_per_s`]} sleeps/s, ${out[`${n}_yields_per_s`]} of 0 ms)`
                  : ""),
            )
            .join(", ") +
          "; runs: " +
          names.map((n) => `${n} ${out[`${n}_runs`].map(percent).join(" ")}`).join(", ") +
          (out[`${names[0]}_canvas`]
            ? "; canvas " + names.map((n) => `${n} ${out[`${n}_canvas`].join("x")}`).join(", ")
            : "") +
          ")",
      );
    }
    if (process.argv.includes("--threads"))
      for (const p of pages)
        for (const n of names)
          console.log(
            `  ${p.label} ${n} by thread: ` +
              Object.entries(result[p.label][`${n}_by_thread`] || {})
                .map(([k, v]) => `${k} ${percent(v)} (${result[p.label][`${n}_wakes_per_s`][k]}/s)`)
                .join(", "),
          );
    for (const n of names) {
      for (const p of pages.slice(1).filter((q) => !q.no_draw && !q.unsettled))
        console.log(
          `  ${n}: page / ${p.label} ${(result.page[n] / result[p.label][n]).toFixed(3)}`,
        );
      if (result["no-draw"])
        console.log(
          `  ${n}: presenting the frames ${percent(result.page[n] - result["no-draw"][n])} of a core`,
        );
    }
  }
} finally {
  for (const server of new Set(pages.map((p) => p.server))) await server.close();
  await h.stop_groups(procs);
}
