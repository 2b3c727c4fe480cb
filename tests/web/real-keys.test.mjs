// The page in a windowed Chromium on a private Xvfb, typed at with real X key events (xdotool),
// so that the browser's own shortcuts act as they do for a user: the keys the program takes
// never reach them, and the others still work.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe } from "node:test";

import { chromium } from "playwright-core";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";
import { start_xvfb, xdotool } from "./window.mjs";

describe(
  "real key presses in a windowed Chromium",
  { skip: !h.have("Xvfb") || !h.have("xdotool") },
  () => {
    let server, xvfb, display, profile, context, page, window_id;
    const x = (...args) => xdotool(display, args);

    before(async () => {
      server = await h.serve();
      ({ xvfb, display } = await start_xvfb({ screen: "1280x1024x24" }));
      // A profile of its own, not an off-the-record one: only a profile with a history has the
      // history page that Ctrl+H opens.
      profile = fs.mkdtempSync(path.join(os.tmpdir(), "curvana-chromium-"));
      context = await chromium.launchPersistentContext(profile, {
        executablePath: h.chromium_path(),
        headless: false,
        env: { ...process.env, DISPLAY: display },
        args: [
          "--disable-gpu",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
        ],
        viewport: { width: 1024, height: 768 },
      });
      page = context.pages()[0] || (await context.newPage());
      await page.goto(server.url);
      await h.wait_idle(page);
      window_id = (await x("search", "--sync", "--onlyvisible", "--name", "Curvana")).split(
        "\n",
      )[0];
      await x("windowfocus", "--sync", window_id);
      // A window opened on a page starts with the focus in the address bar: a click on the page's
      // margin, away from the canvas, gives it to the page (to its body), and the canvas takes it
      // back as when the page starts.
      await x("mousemove", "--window", window_id, "5", "300", "click", "1");
      await page.waitForFunction(() => document.hasFocus());
      await page.evaluate(() => document.getElementById("screen").focus());
    });
    after(async () => {
      await context?.close();
      await xvfb?.stop();
      await server?.close();
      if (profile) fs.rmSync(profile, { recursive: true, force: true });
    });

    const keys = async (...names) => {
      await x("key", "--delay", "20", ...names);
      await h.wait_idle(page);
    };

    test("Ctrl+H erases in the editor and opens no history: the page stays the only tab, with the focus", async () => {
      // The 1 after Ctrl+H reached the program: the browser had handled Ctrl+H before it, and a
      // history tab it opened would be among the pages.
      await keys("Return", "5", "ctrl+Right", "ctrl+h", "1");
      assert.equal(
        h.compare(
          "real-ctrl-h",
          h.scripted_render("real-ctrl-h", [13, 53, 0, 116, 8, 49]),
          await h.canvas_indices(page),
        ),
        "",
      );
      assert.deepEqual(
        context.pages().map((p) => p.url()),
        [server.url],
      );
      assert.deepEqual(
        await page.evaluate(() => [document.hasFocus(), document.activeElement.id]),
        [true, "screen"],
      );
      await keys("Escape");
    });

    test("Tab and Shift+Tab move the focus to the page's button and back to the program", async () => {
      await keys("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.matches("#bar button")), true);
      await keys("shift+Tab");
      assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    });

    test("F5, a key the program has no use for, reloads the page as on any page", async () => {
      const reloaded = page.waitForEvent("load");
      await x("key", "F5");
      await reloaded;
      await h.wait_idle(page);
      assert.equal(
        h.compare("real-f5", h.scripted_render("real-f5", []), await h.canvas_indices(page)),
        "",
      );
    });
  },
);
