// Shared pieces of the browser tests: a local server for the built page, the system's Chromium
// through Playwright or its Firefox ESR through WebDriver BiDi (firefox.mjs), key scripts played
// as key presses, and the canvas read back as palette indices to compare with the scripted render
// of the desktop build.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import * as node_test from "node:test";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";
import { PNG } from "pngjs";

import { Firefox } from "./firefox.mjs";
export { firefox_path } from "./firefox.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const page_file =
  process.env.CURVANA_WEB_PAGE || path.join(root, "build-web/curvana-test.html");
export const render_tool =
  process.env.CURVANA_RENDER || path.join(root, "build/tests/curvana-render");
export const out_dir = path.join(root, "build-web/test-out");

// A test file or bench ended from outside (a deadline's SIGTERM, Ctrl-C) exits, so that the exit
// handlers that stop what it started (window.mjs's reap, the Orca test's process groups) run:
// by default node dies of those signals without running them.
for (const signal of ["SIGINT", "SIGTERM"])
  process.on(signal, () => process.exit(128 + os.constants.signals[signal]));

// ---- The processes a test starts, each in a process group of its own (spawn's `detached`) ----

const reaped = new Set();
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A wait that blocks, for the exit handler, where no timer runs.
const pause_sync = (ms) => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);

// Every process there is: its pid, state, parent and process group, from /proc/PID/stat (the
// fields after the command's name, which may hold spaces and parentheses).
export function processes() {
  const found = [];
  for (const pid of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const [state, ppid, pgrp] = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      found.push({ pid: Number(pid), state, ppid: Number(ppid), pgrp: Number(pgrp) });
    } catch {} // gone meanwhile
  }
  return found;
}

// The live processes of group `pgid`. A zombie is not one: in the exit handler nothing reaps a
// leader that has ended, and the group's number stays in use until it is reaped.
export const group_members = (pgid) =>
  processes()
    .filter((p) => p.pgrp === pgid && p.state !== "Z")
    .map((p) => p.pid);
const group_alive = (pgid) => group_members(pgid).length > 0;

function signal(group, name) {
  if (!group.emptied && group.proc.pid > 1)
    try {
      process.kill(-group.proc.pid, name);
    } catch {} // none left
  for (const pid of group.others)
    try {
      process.kill(pid, name);
    } catch {}
}

// The first half of a stop: SIGTERM (and SIGCONT, should a test have stopped one) to each group
// and to the processes `also()` names.
function begin_stop(list) {
  const started = list.filter((g) => !g.stopping);
  for (const g of started) {
    g.stopping = true;
    reaped.delete(g);
    g.others = g.also();
    signal(g, "SIGTERM");
    signal(g, "SIGCONT");
  }
  return started;
}
const left = (list) => list.filter((g) => !g.emptied && g.proc.pid > 1 && group_alive(g.proc.pid));
// The second half: SIGKILL to what is left, and once it has gone what the groups made removed.
function end_stop(list) {
  for (const g of list) {
    g.others = [...new Set([...g.others, ...g.also()])];
    signal(g, "SIGKILL");
  }
  return () => {
    for (const g of list) for (const f of g.made) fs.rmSync(f, { recursive: true, force: true });
  };
}

// Stops `proc` with everything of its process group, on stop() and on any exit of this process
// however it ends (harness.mjs makes SIGTERM and Ctrl-C an exit): SIGTERM to the group, so that
// each process ends as it would (an X server removes its socket, a browser its locks), SIGKILL to
// what is left after `grace` ms, then `made` (files, folders) removed. `also()` names processes
// that left the group and go with it (a browser's helper, reparented). Returns `proc`, whose
// stop() resolves once all that is done.
//
// The group is signalled by its number only while it is in use: a number the kernel has freed can
// be given to another process (pids wrap at 32768 here), so a group found empty once its leader
// has ended is never signalled again.
export function reap_group(proc, { made = [], grace = 1000, also = () => [] } = {}) {
  const group = { proc, made, grace, also, others: [], emptied: false, stopping: false };
  if (!(proc.pid > 1)) group.emptied = true; // it could not start
  group.ended = new Promise((resolve) => {
    if (group.emptied || proc.exitCode !== null || proc.signalCode !== null) resolve();
    proc.once("error", resolve);
    proc.once("exit", () => {
      if (!group_alive(proc.pid)) group.emptied = true;
      resolve();
    });
  });
  reaped.add(group);
  group.stop = () => stop_groups_of([group]);
  proc.stop = group.stop;
  proc.reaped = group;
  return proc;
}

async function stop_groups_of(list) {
  const started = begin_stop(list);
  const until = Date.now() + Math.max(0, ...started.map((g) => g.grace));
  while (left(started).length && Date.now() < until) await pause(20);
  const remove = end_stop(started);
  // SIGKILL ends them at once; their leaders are reaped as the event loop runs.
  const killed = Date.now() + 5000;
  while (left(started).length && Date.now() < killed) await pause(20);
  // The leaders reaped, so that their exit status is known.
  let timer;
  await Promise.race([
    Promise.all(started.map((g) => g.ended)),
    new Promise((resolve) => (timer = setTimeout(resolve, Math.max(0, killed - Date.now())))),
  ]);
  clearTimeout(timer);
  remove();
}

// Stops the reaped processes `procs` together (the grace runs once for all of them).
export const stop_groups = (procs) => stop_groups_of(procs.map((p) => p.reaped).filter((g) => g));

process.on("exit", () => {
  const started = begin_stop([...reaped]);
  const until = Date.now() + Math.max(0, ...started.map((g) => g.grace));
  while (left(started).length && Date.now() < until) pause_sync(20);
  const remove = end_stop(started);
  const killed = Date.now() + 2000;
  while (left(started).length && Date.now() < killed) pause_sync(20);
  remove();
});

export const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa, 0x555555,
  0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const WIDTH = 640,
  HEIGHT = 480;

// Serves the page (and nothing else) on 127.0.0.1 at a free port; `file` is another build of it.
export async function serve(file = page_file) {
  const body = fs.readFileSync(file);
  const server = http.createServer((req, res) => {
    if (req.url === "/" || req.url === "/curvana.html") {
      res.writeHead(200, { "content-type": "text/html; charset=utf-8" });
      res.end(body);
    } else {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/curvana.html`;
  return { url, close: () => new Promise((resolve) => server.close(resolve)) };
}

// True when `tool` is on the PATH (a test that needs it is skipped without it).
export const have = (tool) => {
  try {
    execFileSync("sh", ["-c", `command -v ${tool}`], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
};

export function chromium_path() {
  if (process.env.CURVANA_CHROMIUM) return process.env.CURVANA_CHROMIUM;
  // Debian's chromium: the binary itself rather than its wrapper script.
  for (const p of ["/usr/lib/chromium/chromium", "/usr/bin/chromium"])
    if (fs.existsSync(p)) return p;
  throw new Error("Chromium is missing: scripts/install-deps web installs Debian's chromium");
}

// node:test's `test` with a deadline: a test that has not ended in a minute (or in the
// `timeout` it names) fails under its own name, and the suite goes on.
export const TEST_TIMEOUT = 60000;
export function test(name, options, fn) {
  if (typeof options === "function") ((fn = options), (options = {}));
  return node_test.test(name, { timeout: TEST_TIMEOUT, ...options }, fn);
}

// The browsers a test can run in: `launch(name)` starts either, headless, and `open_page` opens
// the page in it the same way.
export const BROWSERS = ["chromium", "firefox"];

// Headless, or in a window on the X server `options.display`.
export async function launch(name = "chromium", options = {}) {
  if (name === "firefox") return Firefox.launch(options);
  return chromium.launch({
    executablePath: chromium_path(),
    headless: !options.display,
    ...(options.display ? { env: { ...process.env, DISPLAY: options.display } } : {}),
    args: [
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
      ...(options.args || []), // a test's own switches (--js-flags=--jitless, say)
    ],
  });
}

// The page's server and a browser for the tests of one suite: started before them, closed after
// them; `started` receives { server, browser } once both are up. `name` is "chromium" or
// "firefox".
export function browser_suite(started, name = "chromium", options = {}) {
  let server, browser;
  before(
    async () => {
      server = await serve();
      browser = await launch(name, options);
      started({ server, browser });
    },
    { timeout: 60000 },
  );
  after(
    async () => {
      await browser?.close();
      await server?.close();
    },
    { timeout: 30000 },
  );
}

// The benches' plot: Novo and an equation, six times (x+1=0, x²-4=0, x²+y²=25, 2+3s, 3c, t; "<"
// types the squared sign), then the highlight to Gráficos, where Enter plots them.
export const SIX_EQUATIONS = ["x+1=0", "x<-4=0", "x<+y<=25", "2+3s", "3c", "t"];

// An init script that holds the program before it starts: its runtime waits to compile it until
// the test calls `window.curvanaTestStart()` (in the page), so a test sees the page as it is while
// the program loads, for as long as it needs.
export function hold_program_start() {
  const instantiate = WebAssembly.instantiate;
  let start;
  const started = new Promise((resolve) => (start = resolve));
  window.curvanaTestStart = start;
  WebAssembly.instantiate = (...args) => started.then(() => instantiate.apply(WebAssembly, args));
}

// A fresh page at the Curvana URL, once the program waits for its first key; in its own context
// of the browser, Chromium or Firefox.
export async function open_page(browser, url, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1024, height: 768 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  if (options.init) await page.addInitScript(options.init);
  await page.goto(url);
  if (options.wait !== false) await wait_idle(page);
  return { page, context, errors };
}

// One page per name in a Chromium driven over the DevTools pipe (window.mjs's RawChrome), each
// with the keys typed once its program waits for the first one and left settled after them: the
// pages by name, ready for the Enter that starts their plot.
export async function open_typed(chrome, url, names, keys) {
  const pages = {};
  for (const name of names) pages[name] = await chrome.open(url);
  for (const p of Object.values(pages)) {
    await chrome.wait(p, "window.curvanaPage && window.curvanaPage.settled()");
    for (const key of keys) await chrome.press(p, key);
    await chrome.wait(p, "window.curvanaPage.settled()");
  }
  return pages;
}

// Waits until the program has handled every key sent and waits for the next one (or has ended).
export async function wait_idle(page, timeout = 120000) {
  await page.waitForFunction(() => window.curvanaPage && window.curvanaPage.settled(), null, {
    timeout,
    polling: 20,
  });
}

// ---- Key scripts: one command a line, `#` comments; `key NAME...` (xdotool key names),
// `type TEXT`, `wait-plot` (wait until the plot is drawn and the program waits for a key). ----

const NAMED = {
  Return: { key: "Enter", codes: [13] },
  KP_Enter: { key: "Enter", codes: [13] },
  Escape: { key: "Escape", codes: [27] },
  BackSpace: { key: "Backspace", codes: [8] },
  Tab: { key: "Tab", codes: [9] }, // the browser's: in the page it moves the focus
  Up: { key: "ArrowUp", codes: [0, 72] },
  Down: { key: "ArrowDown", codes: [0, 80] },
  Left: { key: "ArrowLeft", codes: [0, 75] },
  Right: { key: "ArrowRight", codes: [0, 77] },
  Home: { key: "Home", codes: [0, 71] },
  End: { key: "End", codes: [0, 79] },
  Prior: { key: "PageUp", codes: [0, 73] },
  Page_Up: { key: "PageUp", codes: [0, 73] },
  Next: { key: "PageDown", codes: [0, 81] },
  Page_Down: { key: "PageDown", codes: [0, 81] },
  Insert: { key: "Insert", codes: [0, 82] },
  Delete: { key: "Delete", codes: [0, 83] },
};
for (let n = 1; n <= 10; n++) NAMED["F" + n] = { key: "F" + n, codes: [0, 58 + n] };

// xdotool's names of the printable ASCII characters that are not letters or digits.
const CHARACTERS = {
  space: " ",
  exclam: "!",
  quotedbl: '"',
  numbersign: "#",
  dollar: "$",
  percent: "%",
  ampersand: "&",
  apostrophe: "'",
  parenleft: "(",
  parenright: ")",
  asterisk: "*",
  plus: "+",
  comma: ",",
  minus: "-",
  period: ".",
  slash: "/",
  colon: ":",
  semicolon: ";",
  less: "<",
  equal: "=",
  greater: ">",
  question: "?",
  at: "@",
  bracketleft: "[",
  backslash: "\\",
  bracketright: "]",
  asciicircum: "^",
  underscore: "_",
  grave: "`",
  braceleft: "{",
  bar: "|",
  braceright: "}",
  asciitilde: "~",
};

// Named keys with modifiers, with the PC's codes.
const COMBINED = {
  "ctrl+Left": [0, 115],
  "ctrl+Right": [0, 116],
  "ctrl+Home": [0, 119],
  "ctrl+End": [0, 117],
  "ctrl+Prior": [0, 132],
  "ctrl+Next": [0, 118],
  "ctrl+Return": [10],
  "ctrl+BackSpace": [127],
  "shift+Tab": [0, 15],
};
for (let n = 1; n <= 10; n++) {
  COMBINED["shift+F" + n] = [0, 83 + n];
  COMBINED["ctrl+F" + n] = [0, 93 + n];
  COMBINED["alt+F" + n] = [0, 103 + n];
}
// Alt with a letter gives 0 and the letter key's scan code, with the top row 120 to 131.
const ALT_SCAN = {};
for (const [row, first] of [
  ["qwertyuiop", 16],
  ["asdfghjkl", 30],
  ["zxcvbnm", 44],
  ["1234567890-=", 120],
])
  [...row].forEach((ch, i) => (ALT_SCAN[ch] = first + i));
const CTRL_SIGN = { 2: [0, 3], 6: [30], "-": [31], "[": [27], "\\": [28], "]": [29] };

function char_codes(ch) {
  const cp = ch.codePointAt(0);
  if (cp >= 0x20 && cp < 0x7f) return [cp];
  throw new Error(`key scripts type printable ASCII only, not ${JSON.stringify(ch)}`);
}

// One xdotool key name ("Down", "ctrl+c", "less", "x") as a Playwright key and console codes.
export function translate_key(name) {
  const parts = name.split("+");
  const base = parts.pop();
  const mods = parts.map((m) => m.toLowerCase());
  let key, codes;
  if (base in NAMED) {
    ({ key, codes } = NAMED[base]);
    if (mods.length > 0) {
      codes = COMBINED[mods.join("+") + "+" + base];
      if (!codes) throw new Error(`no code for ${name}`);
    }
  } else {
    const ch = base in CHARACTERS ? CHARACTERS[base] : [...base].length === 1 ? base : null;
    if (ch === null) throw new Error(`unknown key name ${name}`);
    key = ch;
    codes = char_codes(mods.includes("shift") && /[a-z]/.test(ch) ? ch.toUpperCase() : ch);
    if (mods.includes("alt")) {
      if (!(ch.toLowerCase() in ALT_SCAN)) throw new Error(`no code for ${name}`);
      codes = [0, ALT_SCAN[ch.toLowerCase()]];
    } else if (mods.includes("ctrl")) {
      if (/^[a-z]$/i.test(ch)) codes = [ch.toLowerCase().charCodeAt(0) - 96];
      else if (ch in CTRL_SIGN) codes = CTRL_SIGN[ch];
      else throw new Error(`no code for ${name}`);
    }
  }
  const prefix = mods
    .map((m) => ({ ctrl: "Control", control: "Control", shift: "Shift", alt: "Alt" })[m])
    .map((m) => {
      if (!m) throw new Error(`unknown modifier in ${name}`);
      return m + "+";
    })
    .join("");
  return { key: prefix + key, codes };
}

// Parses a key script into lines: {line, wait: true} for wait-plot, or {line, keys: [{key:
// "Playwright key", codes: [...]}, ...]}.
export function parse_script(text) {
  const lines = [];
  text.split("\n").forEach((raw, index) => {
    const line = raw.replace(/#.*/, "").trim(); // `#` starts a comment anywhere
    if (line === "") return;
    const command = line.split(/\s+/, 1)[0];
    const rest = line.slice(command.length).trim();
    const number = index + 1;
    if (command === "key" && rest !== "") {
      lines.push({ line: number, keys: rest.split(/\s+/).map(translate_key) });
    } else if (command === "type" && rest !== "") {
      lines.push({
        line: number,
        keys: [...rest].map((ch) => ({ key: ch, codes: char_codes(ch) })),
      });
    } else if (command === "wait-plot" && rest === "") {
      lines.push({ line: number, wait: true });
    } else {
      throw new Error(`line ${number}: not a key script line: ${raw}`);
    }
  });
  return lines;
}

export const codes_of = (lines) => lines.flatMap((l) => (l.keys || []).flatMap((k) => k.codes));

// Presses a key. Playwright knows the keys of a US keyboard; a character from another layout
// ("ç" on a Portuguese one) is sent as the key event such a keyboard makes.
export async function press(page, key) {
  if (page.browserName === "firefox") return page.keyboard.press(key); // BiDi takes any character
  try {
    await page.keyboard.press(key);
  } catch (e) {
    if (!/Unknown key/.test(String(e)) || [...key].length !== 1) throw e;
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Input.dispatchKeyEvent", {
      type: "keyDown",
      key,
      text: key,
      unmodifiedText: key,
    });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key });
    await cdp.detach();
  }
}

// Plays a key script in a page of its own and holds the canvas against the scripted render of the
// desktop build. As in the end-to-end suite, the screen is compared after every line, once the
// program has read all its keys and waits for the next, with the scripted render of the codes
// sent so far; a line followed by wait-plot (its keys start a plot, or come during one) is
// compared at the wait-plot, once the plot is drawn.
export async function play_scenario(browser, url, file, prefix = "") {
  const name = prefix + path.basename(file, ".keys");
  const lines = parse_script(fs.readFileSync(file, "utf8"));
  const codes = codes_of(lines);
  const printed = scripted_codes(file);
  if (printed) assert.deepEqual(codes, printed, "the script's codes as the renderer reads them");
  const { page, errors } = await open_page(browser, url);
  try {
    let sent = 0;
    for (const [index, line] of lines.entries()) {
      for (const key of line.keys || []) {
        await press(page, key.key);
        sent += key.codes.length;
      }
      if (lines[index + 1]?.wait) continue;
      await wait_idle(page);
      const label = `${name}-line${line.line}`;
      const expected = scripted_render(label, codes.slice(0, sent));
      assert.equal(compare(label, expected, await canvas_indices(page)), "", `line ${line.line}`);
      if (expected.ended !== undefined) {
        const ended = await page.evaluate(() => window.curvanaPage.ended);
        assert.equal(ended, expected.ended, `line ${line.line}: ended`);
      }
    }
    assert.deepEqual(errors, []);
    // The waits' saved call stacks stay well inside the room the build gives them.
    const [peak, room] = await page.evaluate(() => [
      window.curvanaPage.asyncifyPeak,
      window.curvanaPage.asyncifyStackSize(),
    ]);
    assert.ok(
      4 * peak <= room && (peak > 0 || codes.length === 0),
      `Asyncify stack peak ${peak} of ${room} bytes`,
    );
  } finally {
    await page.context().close();
  }
}

// ---- Screens as palette indices, one byte a pixel ----

// In the page: the screen the canvas shows, as palette indices, one hex digit a pixel ("?" for a
// colour off the palette). What is shown is read, not what is drawn on: the page draws through an
// OffscreenCanvas where the browser has them (web/glue.js), whose frame the canvas takes at the
// page's next rendering, so the canvas is read after two frames of it (a hidden page renders
// none: it is read as it stands), as an ImageBitmap of the canvas, at the size the canvas shows
// (the screen at 640x480, or the picture at its size in device pixels; each screen pixel is read
// at its centre).
export async function shown_indices(palette) {
  const canvas = document.getElementById("screen");
  if (!document.hidden)
    await new Promise((resolve, reject) => {
      const late = setTimeout(() => reject(new Error("the page rendered no frame in 10 s")), 10000);
      requestAnimationFrame(() => requestAnimationFrame(() => (clearTimeout(late), resolve())));
    });
  const shown = await createImageBitmap(canvas);
  const w = shown.width,
    h = shown.height;
  const scratch = document.createElement("canvas");
  scratch.width = w;
  scratch.height = h;
  const context = scratch.getContext("2d");
  context.drawImage(shown, 0, 0);
  shown.close();
  const data = context.getImageData(0, 0, w, h).data;
  const index = new Map(palette.map((rgb, i) => [rgb, i]));
  let out = "";
  for (let y = 0; y < 480; y++) {
    const row = Math.floor(((2 * y + 1) * h) / 960) * w;
    for (let x = 0; x < 640; x++) {
      const i = 4 * (row + Math.floor(((2 * x + 1) * w) / 1280));
      const k = index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      out += k === undefined ? "?" : k.toString(16);
    }
  }
  return out;
}

export async function canvas_indices(page) {
  const text = await page.evaluate(shown_indices, PALETTE);
  return Uint8Array.from(text, (c) => (c === "?" ? 255 : parseInt(c, 16)));
}

// A picture of w x h pixels (`data`, `channels` bytes a pixel, red, green and blue first) as the
// screen's palette indices, each of its 640x480 pixels read at its centre (255 for a colour off
// the palette).
export function sampled_indices(data, w, h, channels) {
  const index = new Map(PALETTE.map((rgb, i) => [rgb, i]));
  const out = new Uint8Array(WIDTH * HEIGHT);
  for (let y = 0; y < HEIGHT; y++) {
    const row = Math.floor(((2 * y + 1) * h) / (2 * HEIGHT)) * w;
    for (let x = 0; x < WIDTH; x++) {
      const i = channels * (row + Math.floor(((2 * x + 1) * w) / (2 * WIDTH)));
      const k = index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      out[y * WIDTH + x] = k === undefined ? 255 : k;
    }
  }
  return out;
}

export function png_indices(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  if (png.width !== WIDTH || png.height !== HEIGHT) throw new Error(`${file}: not 640x480`);
  return sampled_indices(png.data, WIDTH, HEIGHT, 4);
}

export function write_png(file, indices) {
  const png = new PNG({ width: WIDTH, height: HEIGHT });
  for (let p = 0; p < WIDTH * HEIGHT; p++) {
    const rgb = indices[p] < 16 ? PALETTE[indices[p]] : 0xff00ff;
    png.data[4 * p] = rgb >> 16;
    png.data[4 * p + 1] = (rgb >> 8) & 255;
    png.data[4 * p + 2] = rgb & 255;
    png.data[4 * p + 3] = 255;
  }
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, PNG.sync.write(png));
}

// The screen the desktop build's scripted display shows after the same key codes. `ended` is
// true or false when the renderer says whether the program ended, undefined when it does not.
export function scripted_render(name, codes) {
  fs.mkdirSync(out_dir, { recursive: true });
  const file = path.join(out_dir, `${name}.expected.png`);
  const out = execFileSync(render_tool, [file, ...codes.map(String)], { encoding: "utf8" });
  const last = out.trim().split("\n").pop();
  const ended = /^ended/.test(last) ? true : last === "waiting" ? false : undefined;
  const screen = png_indices(file);
  screen.ended = ended;
  return screen;
}

// The codes the renderer reads from a key script, all in one array; null when the renderer does
// not read key scripts.
export function scripted_codes(file) {
  if (!fs.existsSync(path.join(root, "tests/tools/keyscript.h"))) return null;
  const out = execFileSync(render_tool, ["--script", file, "--print-codes"], { encoding: "utf8" });
  // "LINE key NAME: CODES" or "LINE type TEXT: CODES" a step, "LINE wait-plot", then how it ends.
  return out
    .split("\n")
    .map((l) => l.match(/^\d+ (?:key|type) .*: ([\d ]+)$/))
    .filter(Boolean)
    .flatMap((m) => m[1].trim().split(/\s+/).map(Number));
}

// "" when equal; otherwise where they differ, with both screens written next to each other.
export function compare(name, expected, actual) {
  let count = 0,
    first = -1;
  for (let p = 0; p < WIDTH * HEIGHT; p++) {
    if (expected[p] !== actual[p]) {
      if (first < 0) first = p;
      count++;
    }
  }
  if (count === 0) return "";
  write_png(path.join(out_dir, `${name}.expected.png`), expected);
  write_png(path.join(out_dir, `${name}.browser.png`), actual);
  const x = first % WIDTH,
    y = Math.floor(first / WIDTH);
  return (
    `${count} pixels differ, the first at (${x}, ${y}): expected ${expected[first]}, ` +
    `canvas ${actual[first]}; see ${out_dir}/${name}.{expected,browser}.png`
  );
}
