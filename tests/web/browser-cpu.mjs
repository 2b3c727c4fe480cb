// CPU of Chromium and of Firefox ESR while the page plots the six-equation set, each in a real
// window on a private Xvfb: every process of the browser summed over the same stretch of the plot,
// and the ratio of the two.
//
//   node tests/web/browser-cpu.mjs [--json] [--seconds 15] [--runs 2] [--only firefox]
//
// prints, for example:
//   browser CPU while plotting (15 s, 1024x768 window): chromium 19.6 %, firefox 27.9 % of a core;
//   firefox / chromium 1.42
import fs from "node:fs";

import * as h from "./harness.mjs";
import { start_x } from "./window.mjs";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = arg("--seconds", 15), runs = arg("--runs", 2);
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
    } catch {}  // gone meanwhile
  }
  let total = 0;
  const by_kind = {};
  const todo = [...(children.get(process.pid) || [])];
  while (todo.length) {
    const pid = todo.pop();
    let mine = false;
    try {
      mine = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes(name === "firefox" ? "firefox" : "chrom");
    } catch {}
    if (!mine) continue;
    todo.push(...(children.get(pid) || []));
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch {}
    let kind = "?";
    try {
      kind = fs.readFileSync(`/proc/${pid}/comm`, "utf8").trim();  // "Isolated Web Co", "chromium"...
    } catch {}
    for (const t of tasks) {
      try {
        const ns = Number(fs.readFileSync(`/proc/${pid}/task/${t}/schedstat`, "utf8").split(" ")[0]);
        total += ns;
        by_kind[kind] = (by_kind[kind] || 0) + ns;
      } catch {}
    }
  }
  return { total, by_kind };
}

async function plot_cpu(name, display, url) {
  const browser = await h.launch(name, { display });
  try {
    const { page, context } = await h.open_page(browser, url, { viewport: { width: 1024, height: 768 } });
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
    const t0 = process.hrtime.bigint(), cpu0 = browser_cpu_ns(name);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const cpu1 = browser_cpu_ns(name), t1 = process.hrtime.bigint();
    const plotting = !(await page.evaluate(() => window.curvanaPage.idle()));
    const wall = Number(t1 - t0);
    const fps = ((await frames()) - f0) / (wall / 1e9 + 1);
    await context.close();
    if (!plotting) throw new Error("the plot ended before the measurement did");
    const parts = Object.fromEntries(Object.entries(cpu1.by_kind).map(([k, v]) =>
      [k, Number(((v - (cpu0.by_kind[k] || 0)) / wall).toFixed(4))]));
    return { cpu: (cpu1.total - cpu0.total) / wall, fps, parts };
  } finally {
    await browser.close();
  }
}

const procs = [];
const display = await start_x(procs);
const server = await h.serve();
try {
  const result = { seconds, runs };
  const only = process.argv.includes("--only") ? process.argv[process.argv.indexOf("--only") + 1] : null;
  for (const name of only ? [only] : ["chromium", "firefox"]) {
    const measured = [];
    for (let r = 0; r < runs; r++) measured.push(await plot_cpu(name, display, server.url));
    const best = measured.reduce((a, b) => (b.cpu < a.cpu ? b : a));  // the least disturbed run
    result[name] = Number(best.cpu.toFixed(4));
    result[`${name}_by_process`] = best.parts;
    result[`${name}_frames_per_s`] = Number(best.fps.toFixed(1));
  }
  if (!only) result.ratio = Number((result.firefox / result.chromium).toFixed(3));
  if (process.argv.includes("--json")) console.log(JSON.stringify(result));
  else if (only) console.log(`${only}: ${(result[only] * 100).toFixed(1)} % of a core while plotting`);
  else console.log(`browser CPU while plotting (${seconds} s, 1024x768 window): chromium ` +
    `${(result.chromium * 100).toFixed(1)} %, firefox ${(result.firefox * 100).toFixed(1)} % of a core; ` +
    `firefox / chromium ${result.ratio}`);
} finally {
  await server.close();
  for (const p of procs.reverse()) p.kill("SIGKILL");
}
