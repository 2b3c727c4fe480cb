// A real window for the browser tests and benchmarks: a private X server with a window manager,
// and Chromium driven over its DevTools pipe with nothing of Playwright's page emulation (which
// keeps every page it drives visible, so that a minimised window's page never hides).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import * as h from "./harness.mjs";

// The tool that tells whether a window manager handles windows (it maps a probe window), as the
// end-to-end tests use it: one that has only taken the screen may still be starting, and a window
// mapped then can stay unmapped for good.
const window_tool =
  process.env.CURVANA_X11_WINDOW || path.join(h.root, "build/tests/e2e/x11-window");

// A private X server, in a process group of its own and stopped on every exit (harness.mjs's
// reap_group); resolves to { xvfb, display } once it has named its display. Xvfb picks a free
// display itself (-displayfd: parallel tests never race for a number) and writes it on fd 3; it
// listens on its local sockets only. `made` is removed once it has been stopped.
//
// -noreset: by default an X server resets when its last client leaves, and the reset closes every
// connection still being set up. A client that comes and goes before another has finished
// connecting (the window-manager probe of start_x while openbox starts, an xdotool while a browser
// starts) would then take the other's connection down with it: openbox said "Failed to open the
// display" and ended in about one start of 20, eight at a time on two cores. x-start.test.mjs
// holds it.
export async function start_xvfb({ screen = "1600x1200x24", timeout = 20000, made = [] } = {}) {
  const xvfb = h.reap_group(
    spawn("Xvfb", ["-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"], {
      stdio: ["ignore", "ignore", "pipe", "pipe"],
      detached: true,
    }),
    { made },
  );
  let log = "";
  xvfb.stderr.on("data", (d) => (log = (log + d).slice(-2000)));
  let timer;
  const display = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (d) => {
      text += d;
      if (text.includes("\n")) resolve(":" + text.trim());
    });
    const failed = (why) => reject(new Error(`Xvfb ${why}: ${log.trim()}`));
    xvfb.on("error", (e) => failed(`did not start (${e.message})`));
    xvfb.on("exit", (code, sig) => failed(`ended at start-up (${sig || code})`));
    timer = setTimeout(() => failed(`named no display in ${timeout} ms`), timeout);
  }).finally(() => clearTimeout(timer));
  return { xvfb, display };
}

// A private X server with openbox, once openbox handles windows; resolves to its DISPLAY. Both
// are added to `procs` (stop them with harness.mjs's stop_groups).
export async function start_x(procs) {
  const { xvfb, display } = await start_xvfb();
  procs.push(xvfb);
  const wm = h.reap_group(
    spawn("openbox", ["--sm-disable"], {
      env: { ...process.env, DISPLAY: display },
      stdio: ["ignore", "ignore", "pipe"],
      detached: true,
    }),
  );
  procs.push(wm);
  let said = "";
  wm.stderr.on("data", (d) => (said = (said + d).slice(-2000)));
  const until = Date.now() + 20000;
  for (;;) {
    const owned = await new Promise((resolve) => {
      const tool = spawn(window_tool, ["0", "wm"], {
        env: { ...process.env, DISPLAY: display },
        stdio: "ignore",
      });
      tool.on("error", (e) => resolve(e));
      tool.on("exit", (code) => resolve(code === 0));
    });
    if (owned instanceof Error)
      throw new Error(`${window_tool}: ${owned.message} (make build builds it)`);
    if (owned) break;
    if (wm.exitCode !== null || Date.now() > until)
      throw new Error(`openbox did not come to manage the screen: ${said.trim()}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return display;
}

export const STEPS_AND_TIME = "[window.curvanaPage.delayCalls(), performance.now()]";
// The canvas as palette indices, one hex digit a pixel ("?" for a colour off the palette): what
// it shows, read as harness.mjs's shown_indices reads it.
export const CANVAS_INDICES = `(${h.shown_indices})(${JSON.stringify(h.PALETTE)})`;

// Key events as a keyboard gives them, for the keys of TO_PLOT.
const KEY_EVENTS = {
  Enter: { key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: "\r" },
  ArrowRight: { key: "ArrowRight", code: "ArrowRight", windowsVirtualKeyCode: 39 },
};

// Chromium driven over its DevTools pipe (JSON messages ended by a zero byte on fds 3 and 4),
// with nothing of Playwright's page emulation.
export class RawChrome {
  static async start(display) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "curvana-chrome-"));
    const proc = spawn(
      h.chromium_path(),
      [
        "--remote-debugging-pipe",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-sandbox",
        "--window-size=900,700",
        `--user-data-dir=${profile}`,
        "about:blank",
      ],
      {
        env: { ...process.env, DISPLAY: display },
        stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"],
        detached: true,
      },
    );
    h.reap_group(proc, { made: [profile] });
    const chrome = new RawChrome(proc, profile);
    await chrome.send("Target.setDiscoverTargets", { discover: true });
    return chrome;
  }
  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.next = 1;
    this.waiting = new Map();
    let buffer = "";
    proc.stdio[4].on("data", (chunk) => {
      buffer += chunk;
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        const waiter = this.waiting.get(message.id);
        if (!waiter) continue;
        this.waiting.delete(message.id);
        if (message.error) waiter.reject(new Error(JSON.stringify(message.error)));
        else waiter.resolve(message.result);
      }
    });
  }
  // Every command has 20 s to be answered; a stuck one fails naming itself.
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.proc.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`Chromium did not answer ${method} in 20 s`));
      }, 20000);
      this.waiting.set(id, {
        resolve: (v) => (clearTimeout(timer), resolve(v)),
        reject: (e) => (clearTimeout(timer), reject(e)),
      });
    });
  }
  // A new page at `url`: in a window of its own, or as the front tab of the window of `beside`.
  async open(url, beside = undefined) {
    const { targetId } = await this.send("Target.createTarget", {
      url,
      newWindow: !beside,
      ...(beside ? { windowId: beside } : {}),
    });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const { windowId } = await this.send("Browser.getWindowForTarget", { targetId });
    return { targetId, session: sessionId, windowOf: windowId };
  }
  async evaluate(p, expression) {
    const r = await this.send(
      "Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true },
      p.session,
    );
    if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  async wait(p, expression, timeout = 30000) {
    const until = Date.now() + timeout;
    while (!(await this.evaluate(p, expression).catch(() => false))) {
      if (Date.now() > until) throw new Error(`timed out waiting for ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  async press(p, key) {
    const event = KEY_EVENTS[key] || { key, code: "", text: key };
    await this.send("Input.dispatchKeyEvent", { type: "keyDown", ...event }, p.session);
    await this.send(
      "Input.dispatchKeyEvent",
      {
        type: "keyUp",
        key: event.key,
        code: event.code,
        windowsVirtualKeyCode: event.windowsVirtualKeyCode,
      },
      p.session,
    );
  }
  // Closed, or stopped (harness.mjs's reap_group) when it has not ended 5 s after being asked
  // to; its profile removed.
  async close() {
    const ended = () => this.proc.exitCode !== null || this.proc.signalCode !== null;
    const exited = new Promise((resolve) =>
      ended() ? resolve() : this.proc.once("exit", resolve),
    );
    this.send("Browser.close").catch(() => {});
    let timer;
    await Promise.race([exited, new Promise((resolve) => (timer = setTimeout(resolve, 5000)))]);
    clearTimeout(timer);
    await this.proc.stop();
  }
}

// xdotool on `display`, given at most `timeout` ms; resolves to its output, or fails naming the
// command.
export function xdotool(display, args, timeout = 10000) {
  return new Promise((resolve, reject) => {
    const proc = spawn("xdotool", args, {
      env: { ...process.env, DISPLAY: display },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "",
      err = "";
    proc.stdout.on("data", (d) => (out += d));
    proc.stderr.on("data", (d) => (err += d));
    const timer = setTimeout(() => proc.kill("SIGKILL"), timeout);
    proc.on("error", (e) => (clearTimeout(timer), reject(e)));
    proc.on("close", (code, signal) => {
      clearTimeout(timer);
      if (code === 0) resolve(out.trim());
      else
        reject(
          new Error(
            `xdotool ${args.join(" ")}: ${signal ? `killed after ${timeout} ms` : `exit ${code}`} ${err.trim()}`,
          ),
        );
    });
  });
}
