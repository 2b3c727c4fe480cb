// Debian's Firefox ESR for the browser tests, over WebDriver BiDi (puppeteer-core, which drives
// the installed browser and downloads none), dressed in the part of Playwright's page API that the
// tests use, so that one test body runs in Chromium and in Firefox alike.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import puppeteer from "puppeteer-core";

import { reap_group } from "./harness.mjs";

export function firefox_path() {
  if (process.env.CURVANA_FIREFOX) return process.env.CURVANA_FIREFOX;
  for (const p of ["/usr/bin/firefox-esr", "/usr/lib/firefox-esr/firefox-esr", "/usr/bin/firefox"])
    if (fs.existsSync(p)) return p;
  throw new Error("Firefox is missing: scripts/install-deps web installs Debian's firefox-esr");
}

// Playwright's "Control+Shift+x" as the modifiers to hold and the key to press.
function chord(key) {
  if (key.length === 1 || !key.includes("+")) return { mods: [], key };
  const parts = key.split("+");
  let base = parts.pop();
  if (base === "" && parts[parts.length - 1] === "") (parts.pop(), (base = "+"));
  return { mods: parts.map((m) => (m === "ControlOrMeta" ? "Control" : m)), key: base };
}

class Keyboard {
  constructor(raw) {
    this.raw = raw;
  }
  async press(key) {
    const c = chord(key);
    for (const m of c.mods) await this.raw.down(m);
    try {
      await this.raw.press(c.key);
    } finally {
      for (const m of c.mods.reverse()) await this.raw.up(m);
    }
  }
  down(key) {
    return this.raw.down(key);
  }
  up(key) {
    return this.raw.up(key);
  }
  async type(text) {
    for (const ch of text) await this.press(ch);
  }
}

// One page of a FirefoxContext with the Playwright calls the tests make.
export class FirefoxPage {
  constructor(raw, context) {
    this.raw = raw;
    this.browserName = "firefox";
    this._context = context;
    this.keyboard = new Keyboard(raw.keyboard);
    this.mouse = raw.mouse;
  }
  context() {
    return this._context;
  }
  goto(url) {
    return this.raw.goto(url);
  }
  reload() {
    return this.raw.reload();
  }
  title() {
    return this.raw.title();
  }
  url() {
    return this.raw.url();
  }
  evaluate(fn, arg) {
    return this.raw.evaluate(fn, arg);
  }
  // Playwright's order: the function, its argument, then the options.
  waitForFunction(fn, arg, options = {}) {
    return this.raw.waitForFunction(
      fn,
      { timeout: options.timeout ?? 30000, polling: options.polling ?? 50 },
      arg,
    );
  }
  waitForTimeout(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }
  addInitScript(fn, arg) {
    return this.raw.evaluateOnNewDocument(fn, arg);
  }
  click(selector) {
    return this.raw.click(selector);
  }
  bringToFront() {
    return this.raw.bringToFront();
  }
  on(event, handler) {
    this.raw.on(event, handler);
    return this;
  }
  once(event, handler) {
    this.raw.once(event, handler);
    return this;
  }
  waitForEvent(event, timeout = 30000) {
    if (event === "load") return this.raw.waitForNavigation({ waitUntil: "load", timeout });
    return new Promise((resolve, reject) => {
      const timer = setTimeout(
        () => reject(new Error(`no ${event} event in ${timeout} ms`)),
        timeout,
      );
      this.raw.once(event, (e) => (clearTimeout(timer), resolve(e)));
    });
  }
  // As Playwright's: with runBeforeUnload it does not wait for the page to close, which it may
  // only do once a beforeunload dialog is answered.
  async close(options = {}) {
    const closing = this.raw.close({ runBeforeUnload: !!options.runBeforeUnload });
    if (!options.runBeforeUnload) return closing;
    closing.catch(() => {});
  }
}

// A browser context: pages that share nothing with other contexts' pages.
class FirefoxContext {
  constructor(raw, options) {
    this.raw = raw;
    this.options = options;
    this._pages = [];
  }
  async newPage() {
    const raw = await this.raw.newPage();
    const v = this.options.viewport;
    if (v !== null)
      await raw.setViewport({
        width: v?.width ?? 1024,
        height: v?.height ?? 768,
        deviceScaleFactor: this.options.deviceScaleFactor || 1,
      });
    const page = new FirefoxPage(raw, this);
    this._pages.push(page);
    raw.once("close", () => (this._pages = this._pages.filter((p) => p !== page)));
    return page;
  }
  pages() {
    return this._pages.slice();
  }
  close() {
    return this.raw.close();
  }
}

// A Firefox ESR of its own profile (removed on close), headless unless `display` is given.
// `downloads` is the folder its downloads go to without asking (by default one in the profile).
export class Firefox {
  static async launch({ display, downloads, prefs = {} } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "curvana-firefox-"));
    // Downloads land in the profile unless asked for elsewhere, never in the user's folder.
    if (!downloads) fs.mkdirSync((downloads = path.join(profile, "downloads")));
    const raw = await puppeteer.launch({
      browser: "firefox",
      executablePath: firefox_path(),
      headless: !display,
      userDataDir: profile,
      env: {
        ...process.env,
        ...(display ? { DISPLAY: display } : {}),
        MOZ_CRASHREPORTER_DISABLE: "1",
      },
      args: display ? ["--width=900", "--height=700"] : [],
      extraPrefsFirefox: {
        "browser.shell.checkDefaultBrowser": false,
        "browser.startup.homepage_override.mstone": "ignore",
        "datareporting.policy.dataSubmissionEnabled": false,
        "browser.download.dir": downloads,
        "browser.download.folderList": 2,
        "browser.download.useDownloadDir": true,
        "browser.download.always_ask_before_handling_new_types": false,
        // Headless, the downloads panel would take the keyboard unseen at every first download
        // and keep it for the pages after; the window of firefox-window.test.mjs keeps Firefox's
        // default and shows what the page does about it.
        ...(display ? {} : { "browser.download.alwaysOpenPanel": false }),
        ...prefs,
      },
    });
    // Puppeteer starts Firefox in a process group of its own: the group is stopped, and the
    // profile removed, should the tests' process end first, however it ends.
    const proc = raw.process();
    if (proc) reap_group(proc, { made: [profile] });
    return new Firefox(raw, profile);
  }
  constructor(raw, profile) {
    this.raw = raw;
    this.profile = profile;
    this.browserName = "firefox";
  }
  async newContext(options = {}) {
    return new FirefoxContext(await this.raw.createBrowserContext(), options);
  }
  // Closed, or its process group stopped (harness.mjs's reap_group) if it has not closed in a
  // few seconds; the profile goes.
  async close() {
    const proc = this.raw.process();
    let timer;
    const late = new Promise((resolve) => (timer = setTimeout(resolve, 5000)));
    await Promise.race([this.raw.close().catch(() => {}), late]);
    clearTimeout(timer);
    if (proc?.stop) await proc.stop();
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}
