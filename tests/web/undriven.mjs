// Chromium and Firefox ESR as users start them, for the benchmarks: no automation driver (no
// DevTools, Marionette or BiDi), a profile of their own, keys typed by xdotool, and the page
// telling its server what it is doing.
//
// Without a driver nothing can reach into the page, so the page served here carries one script
// more, after its own: it sends its server a beacon when the program waits for a key (with how
// many keys the program has taken), when a plot starts, and at two moments of the plot that the
// page times itself, with the share of its time its own code ran. Those are the only requests it
// makes, none while the plot is measured; every wait for one has a deadline. The program, its
// presents and its pacing are the page's as shipped.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

import * as h from "./harness.mjs";
import { xdotool } from "./window.mjs";

// Appended to the page (after its scripts, so that curvanaPage and curvanaBridge are there). The
// query says what to measure: `seconds` of plot after `skip` ms of it, and `no-draw` for a canvas
// that draws nothing.
const OBSERVER = `<script>
(function () {
  const query = new URLSearchParams(location.search);
  const skip = Number(query.get("skip") || 1000),
    seconds = Number(query.get("seconds") || 15);
  // Either context the page may draw with (web/glue.js).
  if (query.has("no-draw"))
    for (const c of [CanvasRenderingContext2D, self.OffscreenCanvasRenderingContext2D])
      if (c) c.prototype.putImageData = function () {};
  const page = curvanaPage,
    bridge = curvanaBridge;
  const state = {
    keys: 0,
    presents: 0,
    busy: 0,
    since: 0,
    waited: true,
    plotting: false,
    sleeps: 0,
    yields: 0, // of the sleeps, those of 0 ms
    show: 0, // of busy, the time in the page's presents (its canvas calls)
  };
  const report = (what) => {
    const canvas = document.getElementById("screen");
    navigator.sendBeacon(
      "/report",
      JSON.stringify({
        what,
        keys: state.keys,
        presents: state.presents,
        busy_ms: state.busy,
        show_ms: state.show,
        sleeps: state.sleeps,
        yields: state.yields,
        plotting: state.plotting,
        focus: document.activeElement ? document.activeElement.id : "",
        viewport: [innerWidth, innerHeight, devicePixelRatio],
        canvas: canvas ? [canvas.width, canvas.height] : [],
        at: performance.now(),
      }),
    );
  };
  const key = bridge.key;
  bridge.key = function () {
    const k = key.apply(bridge, arguments);
    if (k.route === "program") state.keys++;
    return k;
  };
  const show = page.show;
  page.show = function () {
    state.presents++;
    const t = performance.now();
    try {
      return show.apply(page, arguments);
    } finally {
      state.show += performance.now() - t;
    }
  };
  const waitKey = page.waitKey;
  page.waitKey = function () {
    state.waited = true;
    state.plotting = false;
    if (state.since) state.busy += performance.now() - state.since;
    state.since = 0;
    report("idle");
    return waitKey.apply(page, arguments);
  };
  // The page's code between its waits, by the page's clock: each sleep ends a stretch, each
  // return from one starts the next.
  const sleep = page.sleep;
  page.sleep = async function (ms) {
    if (state.since) state.busy += performance.now() - state.since;
    state.sleeps++;
    if (!(ms > 0)) state.yields++;
    if (state.waited) {
      // The first sleep after a key: the program is plotting.
      state.waited = false;
      state.plotting = true;
      report("plotting");
      setTimeout(() => report("from"), skip);
      setTimeout(() => report("to"), skip + seconds * 1000);
    }
    await sleep.call(page, ms);
    state.since = performance.now();
  };
})();
</script>`;

// Serves `file` with the observer; `reports` are the beacons of the current run, `next(what, ok)`
// waits for the next one of that kind that satisfies `ok`.
export async function observed_server(file = h.page_file) {
  const html = fs.readFileSync(file, "utf8");
  const at = html.lastIndexOf("</body>");
  const body = at >= 0 ? html.slice(0, at) + OBSERVER + html.slice(at) : html + OBSERVER;
  let reports = [];
  let waiters = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    if (url.pathname === "/curvana.html" && req.method === "GET") {
      res.writeHead(200, {
        "content-type": "text/html; charset=utf-8",
        "cache-control": "no-store",
      });
      res.end(body);
    } else if (url.pathname === "/report" && req.method === "POST") {
      let text = "";
      req.on("data", (d) => (text += d));
      req.on("end", () => {
        res.writeHead(204);
        res.end();
        let r;
        try {
          r = JSON.parse(text);
        } catch {
          return;
        }
        reports.push(r);
        for (const w of waiters.slice()) if (w.take(r)) waiters = waiters.filter((x) => x !== w);
      });
    } else {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${server.address().port}/curvana.html`;
  return {
    base,
    reports: () => reports,
    // A new run: the beacons so far are forgotten, and waits still pending fail.
    reset() {
      reports = [];
      for (const w of waiters) w.fail(new Error("a new run began"));
      waiters = [];
    },
    // The first beacon of kind `what` (from now on, or already received when `earlier`) for which
    // `ok` holds; fails after `timeout` ms saying what it waited for.
    next(what, { ok = () => true, timeout = 20000, why = what, earlier = false } = {}) {
      if (earlier) {
        const r = reports.find((x) => x.what === what && ok(x));
        if (r) return Promise.resolve(r);
      }
      return new Promise((resolve, reject) => {
        const w = {
          take: (r) => {
            if (r.what !== what || !ok(r)) return false;
            clearTimeout(w.timer);
            resolve(r);
            return true;
          },
          fail: (e) => (clearTimeout(w.timer), reject(e)),
        };
        w.timer = setTimeout(() => {
          waiters = waiters.filter((x) => x !== w);
          const last = reports[reports.length - 1];
          reject(
            new Error(
              `no beacon "${why}" from the page in ${timeout} ms` +
                (last ? ` (the last: ${JSON.stringify(last)})` : " (none at all)"),
            ),
          );
        }, timeout);
        waiters.push(w);
      });
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Every process from `root` (null: none) down, by parent, and any other whose command line names
// `mark` with those below it (a process the browser started and let go of, such as a crash
// handler that was reparented). Never this process, never init.
export function process_tree(root, mark) {
  const children = new Map();
  const named = [];
  for (const { pid, ppid } of h.processes()) {
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(pid);
    try {
      if (mark && fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes(mark)) named.push(pid);
    } catch {} // gone meanwhile
  }
  const all = new Set();
  const todo = [...(root ? [root] : []), ...named];
  while (todo.length) {
    const pid = todo.pop();
    if (all.has(pid)) continue;
    all.add(pid);
    todo.push(...(children.get(pid) || []));
  }
  return [...all].filter((pid) => pid > 1 && pid !== process.pid);
}

// CPU time in ns of every thread of `pids`: for each, its process's kind (Firefox's processes by
// their own name, "Web Content", "firefox-esr"...; Chromium's by their --type, "renderer", "gpu-
// process"..., "browser" for the main one) and the thread's name.
export function cpu_ns(pids) {
  const tasks = {};
  for (const pid of pids) {
    let kind;
    try {
      kind = fs.readFileSync(`/proc/${pid}/comm`, "utf8").trim();
      const cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (/chrom/.test(kind) || cmdline.includes("chromium")) {
        const type = cmdline.match(/--type=([a-z-]+)/);
        kind = type ? type[1] : "browser";
      }
    } catch {
      continue; // gone meanwhile
    }
    let tids = [];
    try {
      tids = fs.readdirSync(`/proc/${pid}/task`);
    } catch {}
    for (const tid of tids) {
      try {
        // Time on a CPU, time waiting for one, and the times it was put on one.
        const [ns, , slices] = fs
          .readFileSync(`/proc/${pid}/task/${tid}/schedstat`, "utf8")
          .split(" ")
          .map(Number);
        const thread = fs.readFileSync(`/proc/${pid}/task/${tid}/comm`, "utf8").trim();
        tasks[`${pid}/${tid}`] = { ns, slices, kind, thread };
      } catch {}
    }
  }
  return tasks;
}

// The CPU between two readings of cpu_ns, in ns: in all, by kind of process, and by kind and
// thread name (and how many times the threads of each name were put on a CPU); the threads of the
// later reading, each less what it had used at the earlier (one started in between counts whole,
// one ended in between is lost).
export function cpu_between(a, b) {
  let total = 0;
  const by_kind = {},
    by_thread = {},
    runs_by_thread = {};
  for (const [task, { ns, slices, kind, thread }] of Object.entries(b)) {
    const used = ns - (a[task] ? a[task].ns : 0);
    const runs = slices - (a[task] ? a[task].slices : 0);
    total += used;
    by_kind[kind] = (by_kind[kind] || 0) + used;
    const name = `${kind}: ${thread}`;
    by_thread[name] = (by_thread[name] || 0) + used;
    runs_by_thread[name] = (runs_by_thread[name] || 0) + runs;
  }
  return { total, by_kind, by_thread, runs_by_thread };
}

// What a fresh Firefox profile would show or ask before the page: the default-browser question,
// the welcome and privacy-notice tabs. Nothing else is changed from Debian's defaults.
const FIREFOX_PREFS = {
  "browser.shell.checkDefaultBrowser": false,
  "browser.startup.homepage_override.mstone": "ignore",
  "browser.aboutwelcome.enabled": false,
  "datareporting.policy.firstRunURL": "",
  "toolkit.telemetry.reportingpolicy.firstRun": false,
  "startup.homepage_welcome_url": "",
  "startup.homepage_welcome_url.additional": "",
};

// The command that starts `name` at `url` in a window of w x h as a user would, with `profile`;
// a benchmark's own `extra` switches (Chromium) or preferences (Firefox) after those.
function command(name, url, profile, [w, ht], extra) {
  if (name === "firefox") {
    fs.writeFileSync(
      path.join(profile, "user.js"),
      Object.entries({ ...FIREFOX_PREFS, ...extra.prefs })
        .map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`)
        .join(""),
    );
    return [
      h.firefox_path(),
      ["--no-remote", "--profile", profile, "--width", `${w}`, "--height", `${ht}`, url],
    ];
  }
  // Debian's launcher (it adds the flags of /etc/chromium.d) when there is one; root gets no
  // sandbox, as Chromium refuses to start otherwise (it then says so in a bar over the page). In
  // Portuguese, as the page's users have it: in English it offers to translate the page in a
  // bubble over the picture.
  const launcher = process.env.CURVANA_CHROMIUM ? h.chromium_path() : "/usr/bin/chromium";
  return [
    fs.existsSync(launcher) ? launcher : h.chromium_path(),
    [
      `--user-data-dir=${profile}`,
      "--no-first-run",
      "--no-default-browser-check",
      "--lang=pt-BR",
      `--window-size=${w},${ht}`,
      ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
      ...extra.args,
      url,
    ],
  ];
}

// A browser started at `url` on `display`, in a window of `size`, in its own process group and
// its own temporary profile; stopped with every process it started (harness.mjs's reap_group, and
// whatever left the group but names the profile), and its profile removed, on close() and on any
// exit of this process. `extra`: what a benchmark adds, Chromium's `args`, Firefox's `prefs`, and
// the `env` of either; `profile`, a folder to use instead of a fresh one (a profile the browser
// has used before), left to its caller.
export class PlainBrowser {
  static start(name, display, url, size = [1024, 768], extra = {}) {
    extra = { args: [], prefs: {}, env: {}, ...extra };
    const own = !extra.profile;
    const profile =
      extra.profile || fs.mkdtempSync(path.join(os.tmpdir(), `curvana-plain-${name}-`));
    let proc;
    try {
      const [file, args] = command(name, url, profile, size, extra);
      proc = spawn(file, args, {
        env: { ...process.env, DISPLAY: display, ...extra.env },
        stdio: "ignore",
        detached: true, // a process group of its own, stopped whole
      });
    } catch (e) {
      if (own) fs.rmSync(profile, { recursive: true, force: true });
      throw e;
    }
    proc.on("error", (e) => (proc.failed = e)); // one that cannot start has ended
    const browser = new PlainBrowser(name, display, proc, profile);
    // Its processes by parent while it runs, and those naming its profile.
    const also = () => (browser.ended() ? process_tree(null, profile) : browser.pids());
    h.reap_group(proc, { made: own ? [profile] : [], also });
    return browser;
  }
  constructor(name, display, proc, profile) {
    this.name = name;
    this.display = display;
    this.proc = proc;
    this.profile = profile;
    this.pids = () => process_tree(proc.pid, profile);
  }
  ended() {
    return !!this.proc.failed || this.proc.exitCode !== null || this.proc.signalCode !== null;
  }
  // The browser's window, once it shows the page (its title starts with the page's).
  async window(timeout = 30000) {
    const until = Date.now() + timeout;
    for (;;) {
      const found = await xdotool(this.display, [
        "search",
        "--onlyvisible",
        "--name",
        "^Curvana",
      ]).catch(() => "");
      if (found) return found.split("\n")[0];
      if (this.ended()) throw new Error(`${this.name} ended before its window showed`);
      if (Date.now() > until)
        throw new Error(`no window of ${this.name} titled Curvana in ${timeout} ms`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  // Resolves, in seconds, once the browser has been quiet (all its processes together under
  // `share` of a core for `over` ms): a browser just started goes on with its own start-up work
  // (a fresh profile's databases, add-ons, telemetry) for half a minute or more, which is no
  // part of what a page costs. After `timeout` ms it resolves all the same, to null.
  async quiet({ share = 0.02, over = 5000, timeout = 120000 } = {}) {
    const start = Date.now();
    const readings = [];
    for (;;) {
      readings.push({ at: process.hrtime.bigint(), cpu: cpu_ns(this.pids()) });
      while (readings.length > 1 && Number(readings.at(-1).at - readings[1].at) >= over * 1e6)
        readings.shift();
      const first = readings[0],
        last = readings.at(-1);
      const wall = Number(last.at - first.at);
      if (wall >= over * 1e6 && cpu_between(first.cpu, last.cpu).total / wall < share)
        return (Date.now() - start) / 1000;
      if (this.ended()) throw new Error(`${this.name} ended while settling`);
      if (Date.now() - start > timeout) return null;
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  }
  // Stopped, with every process it started.
  async close() {
    await this.proc.stop();
  }
}
