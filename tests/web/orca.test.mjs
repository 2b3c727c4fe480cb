// The program gets its keys with a screen reader running: Orca, in its default browse mode, on a
// private X server, accessibility bus and speech service (whose output module writes down what is
// said instead of playing it), and the tour of tests/web/scenarios/orca-tour.keys typed with real
// X key events into windowed Chromium and Firefox ESR. Orca takes letters and digits for its own
// navigation unless the focused element asks for its focus mode; every key must reach the program.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { chromium } from "playwright-core";

import * as h from "./harness.mjs";

const BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher";
const have = (tool) => {
  try {
    execFileSync("sh", ["-c", `command -v ${tool}`], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
};
const missing = [
  "Xvfb",
  "xdotool",
  "orca",
  "speech-dispatcher",
  "dbus-daemon",
  BUS_LAUNCHER,
].filter((t) => !have(t));
const firefox = ["firefox-esr", "firefox"].find(have);

const tour_file = path.join(h.root, "tests/web/scenarios/orca-tour.keys");
const tour = h.parse_script(fs.readFileSync(tour_file, "utf8"));
// What the program shows after the tour, in the order it says it: each equation's analysis, the
// question in words, the plot's hint.
const HEARD = [
  "Raiz: +2.00",
  "x''=-2.00",
  "Raio: 2.00",
  "S para sim, N para não",
  "Tecle Esc para retornar.",
];

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A process of its own group, so that everything it starts ends with it; its output goes to
// `log` when given.
function start(procs, command, args, env, stdio = "ignore", log = null) {
  if (log) stdio = ["ignore", fs.openSync(log, "a"), fs.openSync(log, "a")];
  const child = spawn(command, args, { env, stdio, detached: true });
  child.on("error", () => {});
  procs.push(child);
  return child;
}

describe(
  "with Orca running, every key of the tour reaches the program",
  {
    skip: missing.length ? `missing ${missing.join(", ")}` : false,
    timeout: 420000,
  },
  () => {
    const procs = [];
    let dir, env, spoken, server, orca;

    // What the speech service was given so far.
    const said = () => (fs.existsSync(spoken) ? fs.readFileSync(spoken, "utf8") : "");
    // Waits until Orca has said `text` after the first `from` characters of the log.
    async function hear(text, from = 0, timeout = 30000) {
      const until = Date.now() + timeout;
      while (!said().slice(from).includes(text)) {
        if (Date.now() > until || orca.exitCode !== null) {
          const tail = (f) =>
            fs.existsSync(f) ? fs.readFileSync(f, "utf8").split("\n").slice(-15).join("\n") : "";
          throw new Error(
            `Orca did not say "${text}"${orca.exitCode !== null ? " (Orca ended)" : ""}; ` +
              `it said:\n${said().slice(from)}\nOrca's output:\n${tail(path.join(dir, "orca.log"))}` +
              `\nthe browser's:\n${tail(path.join(dir, "browser.log"))}`,
          );
        }
        await pause(100);
      }
    }
    // Waits until Orca has said nothing new for `quiet` milliseconds: what it was told is spoken.
    async function hush(quiet = 600, timeout = 20000) {
      const until = Date.now() + timeout;
      let length = -1,
        since = Date.now();
      for (;;) {
        const now = said().length;
        if (now !== length) ((length = now), (since = Date.now()));
        else if (Date.now() - since >= quiet) return;
        if (Date.now() > until) throw new Error("Orca never fell silent");
        await pause(50);
      }
    }
    const x = (...args) => execFileSync("xdotool", args, { env, encoding: "utf8", timeout: 30000 });
    // Gives the keyboard to the browser's window titled "Curvana" (no window manager does it here),
    // and makes sure it has it.
    async function focus_window() {
      const until = Date.now() + 30000;
      for (;;) {
        const ids = x("search", "--sync", "--onlyvisible", "--name", "^Curvana").trim().split("\n");
        x("windowfocus", "--sync", ids[ids.length - 1]);
        if (ids.includes(x("getwindowfocus").trim())) return;
        if (Date.now() > until)
          throw new Error("the browser's window never took the keyboard focus");
        await pause(200);
      }
    }

    // Clicks the screen point (x, y) once Orca has read the loaded page out: a window opened on a
    // page may keep the keyboard in its address bar, and a click on the picture's board (where a
    // click types nothing) hands it to the page, whose focus stays on the picture.
    async function click_board(point) {
      await hush(1000, 90000);
      const [px, py] = await point();
      x("mousemove", "--sync", String(px), String(py));
      x("click", "1");
    }

    // Types the tour into the focused window; `plotted` resolves once the plot is drawn.
    async function type_tour(plotted) {
      for (const line of tour) {
        if (line.wait) {
          await plotted();
          continue;
        }
        const lines = fs.readFileSync(tour_file, "utf8").split("\n");
        const text = lines[line.line - 1].replace(/#.*/, "").trim();
        const [command, ...rest] = text.split(/\s+/);
        if (command === "type") x("type", "--delay", "80", text.slice(5).trim());
        else x("key", "--delay", "80", ...rest);
        await hush(); // a listener hears each step out
      }
    }

    before(async () => {
      dir = fs.mkdtempSync(path.join(os.tmpdir(), "curvana-orca-"));
      spoken = path.join(dir, "spoken.log");
      for (const d of ["home", "run", "conf/modules"])
        fs.mkdirSync(path.join(dir, d), { recursive: true, mode: 0o700 });
      const xvfb = start(
        procs,
        "Xvfb",
        ["-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        process.env,
        ["ignore", "ignore", "ignore", "pipe"],
      );
      const display = await new Promise((resolve, reject) => {
        let text = "";
        xvfb.stdio[3].on("data", (d) => (text += d).includes("\n") && resolve(":" + text.trim()));
        xvfb.on("exit", () => reject(new Error("Xvfb did not start")));
      });
      const bus = path.join(dir, "run/bus");
      const dbus = start(
        procs,
        "dbus-daemon",
        ["--session", "--nofork", "--print-address=1", `--address=unix:path=${bus}`],
        process.env,
        ["ignore", "pipe", "ignore"],
      );
      const address = await new Promise((resolve) => {
        let text = "";
        dbus.stdout.on("data", (d) => (text += d).includes("\n") && resolve(text.trim()));
      });
      env = {
        ...process.env,
        DISPLAY: display,
        DBUS_SESSION_BUS_ADDRESS: address,
        HOME: path.join(dir, "home"),
        XDG_RUNTIME_DIR: path.join(dir, "run"),
        XDG_CONFIG_HOME: path.join(dir, "home/.config"),
        XDG_DATA_HOME: path.join(dir, "home/.local/share"),
        XDG_CACHE_HOME: path.join(dir, "home/.cache"),
        SPEECHD_ADDRESS: `unix_socket:${path.join(dir, "speechd.sock")}`,
        GTK_MODULES: "gail:atk-bridge",
        NO_AT_BRIDGE: "0",
        ACCESSIBILITY_ENABLED: "1",
        GNOME_ACCESSIBILITY: "1",
      };
      // The speech service's one output module writes each text on a line of spoken.log; audio
      // goes nowhere.
      fs.writeFileSync(
        path.join(dir, "conf/speechd.conf"),
        'AddModule "log" "sd_generic" "log.conf"\nDefaultModule log\nDefaultLanguage "pt"\n' +
          'AudioOutputMethod "libao"\n',
      );
      fs.writeFileSync(
        path.join(dir, "conf/modules/log.conf"),
        `GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> ${spoken}"\n` +
          'GenericLanguage "pt" "pt" "utf-8"\nGenericLanguage "en" "en" "utf-8"\n' +
          'AddVoice "pt" "MALE1" "pt"\nAddVoice "en" "MALE1" "en"\n',
      );
      fs.writeFileSync(path.join(dir, "home/.libao"), "default_driver=null\n");
      start(
        procs,
        "speech-dispatcher",
        [
          "-s",
          "-t",
          "0",
          "-C",
          path.join(dir, "conf"),
          "-L",
          dir,
          "-c",
          "unix_socket",
          "-S",
          path.join(dir, "speechd.sock"),
        ],
        env,
      );
      start(procs, BUS_LAUNCHER, ["--launch-immediately"], env);
      await pause(500); // the accessibility bus announces itself on the session bus
      orca = start(procs, "orca", ["--replace"], env, "ignore", path.join(dir, "orca.log"));
      await hear("Screen reader on", 0, 60000);
      server = await h.serve();
    });

    after(async () => {
      await server?.close();
      for (const p of procs.reverse()) {
        try {
          process.kill(-p.pid, "SIGKILL");
        } catch {}
      }
      if (dir) fs.rmSync(dir, { recursive: true, force: true });
    });

    // The analyses, the question and the hint, in order, in what Orca said from `from` on.
    function heard_in_order(from) {
      const text = said().slice(from);
      let at = 0;
      for (const part of HEARD) {
        const found = text.indexOf(part, at);
        assert.ok(
          found >= 0,
          `Orca did not say "${part}" after what came before; it said:\n${text}`,
        );
        at = found + part.length;
      }
    }

    test("in Chromium", async () => {
      const browser = await chromium.launch({
        executablePath: h.chromium_path(),
        headless: false,
        env,
        args: [
          "--force-renderer-accessibility",
          "--no-first-run",
          "--disable-gpu",
          "--disable-sync",
          "--disable-background-networking",
          "--disable-component-update",
          "--window-position=0,0",
          "--window-size=1200,760",
        ],
      });
      try {
        const page = await (await browser.newContext({ viewport: null })).newPage();
        const errors = [];
        page.on("pageerror", (e) => errors.push(String(e)));
        // Orca picks browse or focus mode for a page once, when it handles the page's end of
        // loading, by the first object it can read: the picture if the program has shown it and
        // given it the focus by then, the loading note if not. A later move of the focus onto the
        // picture changes nothing: Orca counts the picture (an "application") as a document of its
        // own and takes the focus into a new document silently, and a click on the picture moves no
        // focus at all (the page keeps presses on the picture from changing the focus). Chromium
        // ends the load before the program has started, so the test holds the page's load open with
        // one script of its own until the program shows the picture with the focus, as Firefox's
        // load ends of itself.
        const shown = () =>
          !!window.curvanaPage?.running && document.activeElement?.id === "screen";
        let held_error = null;
        await page.route("**/orca-hold.js", async (route) => {
          const until = Date.now() + 60000;
          for (;;) {
            try {
              if (await page.evaluate(shown)) break;
            } catch {} // the page is still being replaced
            if (Date.now() > until) {
              held_error = new Error("the program never showed the picture with the focus");
              break;
            }
            await pause(50);
          }
          await route.fulfill({ status: 200, contentType: "text/javascript", body: "" });
        });
        await page.addInitScript(() =>
          document.addEventListener("DOMContentLoaded", () =>
            document.head.append(
              Object.assign(document.createElement("script"), { src: "/orca-hold.js" }),
            ),
          ),
        );
        const from = said().length;
        await page.goto(server.url, { timeout: 90000 });
        if (held_error) throw held_error;
        await h.wait_idle(page);
        await page.evaluate(() => (window.curvanaPage.keyLog = []));
        await hear("Focus mode", from, 30000);
        await focus_window();
        assert.equal(
          await page.evaluate(() => document.hasFocus() && document.activeElement.id),
          "screen",
        );
        await hush();
        await type_tour(() => hear("Tecle Esc para retornar.", from, 120000));
        await h.wait_idle(page);
        const log = await page.evaluate(() =>
          window.curvanaPage.keyLog.flatMap((e) => e.codes || []),
        );
        assert.deepEqual(log, h.codes_of(tour), "the program got every key of the tour");
        const codes = h.scripted_codes(tour_file) || h.codes_of(tour);
        assert.equal(
          h.compare(
            "orca-chromium",
            h.scripted_render("orca-chromium", codes),
            await h.canvas_indices(page),
          ),
          "",
        );
        heard_in_order(from);
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
      }
    });

    test("in Firefox ESR", { skip: firefox ? false : "no Firefox" }, async () => {
      const profile = path.join(dir, "firefox");
      fs.mkdirSync(profile);
      fs.writeFileSync(
        path.join(profile, "user.js"),
        [
          'user_pref("browser.shell.checkDefaultBrowser", false);',
          'user_pref("browser.aboutwelcome.enabled", false);',
          'user_pref("browser.startup.homepage_override.mstone", "ignore");',
          'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
          'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
          'user_pref("app.update.disabledForTesting", true);',
        ].join("\n") + "\n",
      );
      const from = said().length;
      const ff = start(
        procs,
        firefox,
        [
          "--no-remote",
          "--new-instance",
          "--profile",
          profile,
          "--width",
          "1200",
          "--height",
          "760",
          server.url,
        ],
        { ...env, MOZ_ENABLE_WAYLAND: "0" },
        "ignore",
        path.join(dir, "browser.log"),
      );
      try {
        await hear("Finished loading", from, 90000);
        await focus_window();
        // The middle of the window: the picture's board, between its rows of panels.
        await click_board(() => {
          const id = x("getwindowfocus").trim();
          const g = Object.fromEntries(
            x("getwindowgeometry", "--shell", id)
              .trim()
              .split("\n")
              .map((l) => l.split("=")),
          );
          return [
            Number(g.X) + Math.round(Number(g.WIDTH) / 2),
            Number(g.Y) + Math.round(Number(g.HEIGHT) * 0.55),
          ];
        });
        await hear("Focus mode", from, 15000);
        await hush();
        // No automation here: the program's own words say how far it got.
        await type_tour(() => hear("Tecle Esc para retornar.", from, 150000));
        heard_in_order(from);
      } finally {
        try {
          process.kill(-ff.pid, "SIGKILL");
        } catch {}
      }
    });
  },
);
