// The program gets its keys with a screen reader running: Orca, in its default browse mode, on a
// private X server, accessibility bus and speech service (whose output module writes down what is
// said instead of playing it), and the tour of tests/web/scenarios/orca-tour.keys typed with real
// X key events into windowed Chromium and Firefox ESR. Orca takes letters and digits for its own
// navigation unless the focused element asks for its focus mode; every key must reach the program.
//
// Orca picks browse or focus mode for a page once, as it handles the end of the page's load, by
// where the focus is then; a later move of the focus onto the picture changes nothing, since Orca
// counts the picture (an "application") as a document of its own and enters a new document
// silently. The page loads as its users have it: nothing holds the load open, and no click hands
// the picture the focus. In Chromium the load ends before the program has started; the test holds
// the program's start (not the load) until Orca has handled that end, which is what a machine
// slower to compile the program than Orca is to read the page gives, so that the page must have
// put the focus in its application by the load's end and not only by the program's start.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { chromium } from "playwright-core";

import * as h from "./harness.mjs";
import { start_xvfb, xdotool } from "./window.mjs";

const BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher";
const missing = [
  "Xvfb",
  "xdotool",
  "orca",
  "speech-dispatcher",
  "dbus-daemon",
  BUS_LAUNCHER,
].filter((t) => !h.have(t));
const firefox = ["firefox-esr", "firefox"].find(h.have);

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

// Orca, run as its own launcher runs it but apart from any other Orca of this user: the launcher
// takes every process named "orca" of the user for an Orca of the same session, so that with
// --replace it kills them (the user's own screen reader, or the Orca of a test run beside this
// one) and without it refuses to start. Run by python3 under that name, with the launcher's
// search for other Orcas answering none, this one neither kills nor is killed, nor is refused.
// Arguments: the launcher's path, the debug file.
const ORCA_APART = `
import importlib.machinery, importlib.util, sys
launcher_path, debug_file = sys.argv[1:3]
loader = importlib.machinery.SourceFileLoader("orca_launcher", launcher_path)
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_launcher", loader))
loader.exec_module(launcher)
launcher.setProcessName = lambda name: None
launcher.otherOrcas = lambda: []
sys.argv = [launcher_path, "--debug-file", debug_file]
sys.exit(launcher.main())
`;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A process of its own group, so that everything it starts ends with it (harness.mjs's
// reap_group); its output goes to `log` when given.
function start(procs, command, args, env, stdio = "ignore", log = null) {
  if (log) stdio = ["ignore", fs.openSync(log, "a"), fs.openSync(log, "a")];
  const child = h.reap_group(spawn(command, args, { env, stdio, detached: true }));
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
    let dir, env, spoken, debug_log, server, orca, users_orca;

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
              `\nits choices of mode and focus:\n${choices()}` +
              `\nits last steps:\n${tail(debug_log).replace(/^(.{200}).*$/gm, "$1")}` +
              `\nthe browser's:\n${tail(path.join(dir, "browser.log"))}`,
          );
        }
        await pause(100);
      }
    }
    // The last lines of Orca's debug log that tell where it put its focus and why it chose browse
    // or focus mode: what a failure to hear "Focus mode" comes down to.
    function choices() {
      if (!fs.existsSync(debug_log)) return "";
      const lines = fs.readFileSync(debug_log, "utf8").split("\n");
      return lines
        .filter(
          (l) =>
            /focus mode|document changed|Changing locusOfFocus|Setting _inFocusMode/i.test(l) &&
            !/BRAILLE|VISIBLE:/.test(l),
        )
        .slice(-20)
        .map((l) => l.slice(0, 200))
        .join("\n");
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
    const x = (...args) => xdotool(env.DISPLAY, args, 30000);
    // Gives the keyboard to the browser's window whose title matches `title` once it is shown (no
    // window manager does it here), and makes sure it has it.
    async function focus_window(title, timeout = 60000) {
      const until = Date.now() + timeout;
      for (;;) {
        let ids = [];
        try {
          ids = (await x("search", "--onlyvisible", "--name", title)).split("\n");
        } catch {} // none yet
        if (ids.length && ids[0] !== "") {
          await x("windowfocus", "--sync", ids[ids.length - 1]);
          if (ids.includes(await x("getwindowfocus"))) return;
        }
        if (Date.now() > until)
          throw new Error(`no window titled ${title} took the keyboard focus`);
        await pause(200);
      }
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
        if (command === "type") await x("type", "--delay", "80", text.slice(5).trim());
        else await x("key", "--delay", "80", ...rest);
        await hush(); // a listener hears each step out
      }
    }

    before(async () => {
      dir = fs.mkdtempSync(path.join(os.tmpdir(), "curvana-orca-"));
      spoken = path.join(dir, "spoken.log");
      debug_log = path.join(dir, "orca-debug.log");
      for (const d of ["home", "run", "conf/modules"])
        fs.mkdirSync(path.join(dir, d), { recursive: true, mode: 0o700 });
      // The folder goes with the X server, once every process is stopped.
      const { xvfb, display } = await start_xvfb({ screen: "1280x800x24", made: [dir] });
      procs.push(xvfb);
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
      // A stand-in for the user's own screen reader: a process named "orca" of this user, which
      // the test's Orca must leave running.
      fs.copyFileSync("/bin/sleep", path.join(dir, "orca"));
      fs.chmodSync(path.join(dir, "orca"), 0o755);
      users_orca = start(procs, path.join(dir, "orca"), ["600"], env);
      await pause(500); // the accessibility bus announces itself on the session bus
      // The launcher's own interpreter, from its first line (not whichever python3 comes first
      // on PATH, which may lack Orca's modules).
      const launcher = execFileSync("sh", ["-c", "command -v orca"]).toString().trim();
      const python = fs
        .readFileSync(launcher, "utf8")
        .split("\n")[0]
        .replace(/^#!\s*/, "");
      orca = start(
        procs,
        python.split(/\s+/)[0],
        [...python.split(/\s+/).slice(1), "-c", ORCA_APART, launcher, debug_log],
        env,
        "ignore",
        path.join(dir, "orca.log"),
      );
      await hear("Screen reader on", 0, 60000);
      assert.equal(users_orca.exitCode, null, "the test's Orca ended the user's");
      assert.equal(users_orca.signalCode, null, "the test's Orca ended the user's");
      server = await h.serve();
    });

    // Every process group started, and the folder, gone at the end; reap_group does it also
    // when the run is ended from outside (a deadline's SIGTERM, Ctrl-C), when the hooks do not
    // run.
    after(async () => {
      await server?.close();
      await h.stop_groups(procs);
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

    test("in Chromium", { timeout: 180000 }, async () => {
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
        // The program's runtime waits to compile it until the test lets it.
        await page.addInitScript(h.hold_program_start);
        const from = said().length;
        await page.goto(server.url, { timeout: 90000 });
        await hear("Finished loading Curvana", from, 60000);
        // Orca chose its mode as it handled the load's end, with the program yet to start.
        await hear("Focus mode", from, 15000);
        assert.equal(await page.evaluate(() => !!window.curvanaPage.running), false);
        await page.evaluate(() => window.curvanaTestStart());
        await h.wait_idle(page);
        await page.evaluate(() => (window.curvanaPage.keyLog = []));
        await focus_window("^Curvana");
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

    test("in Firefox ESR", { skip: firefox ? false : "no Firefox", timeout: 240000 }, async () => {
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
          "about:blank",
        ],
        { ...env, MOZ_ENABLE_WAYLAND: "0" },
        "ignore",
        path.join(dir, "browser.log"),
      );
      try {
        // The window opens on a blank page and takes the keyboard, as a window manager gives it
        // a new window; the page is then opened by its address, typed in the address bar.
        await focus_window("Mozilla Firefox$", 90000);
        await hush(1000, 30000); // Orca has told where the keyboard is
        await x("key", "ctrl+l");
        await hush(500, 30000);
        await x("type", "--delay", "20", server.url);
        const typed = said().length;
        await x("key", "Return");
        await hear("Finished loading Curvana", typed, 90000);
        await hear("Focus mode", typed, 15000);
        await hush();
        // No automation here: the program's own words say how far it got.
        await type_tour(() => hear("Tecle Esc para retornar.", from, 150000));
        heard_in_order(from);
      } finally {
        await ff.stop();
      }
    });
  },
);
