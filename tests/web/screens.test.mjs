// Key scripts played in the browser page; the canvas must equal, pixel for pixel, the screen the
// desktop build's scripted display renders for the same keys.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

// The end-to-end suite's scenarios, and the browser's own.
const dirs = [path.join(h.root, "tests/e2e/scenarios"), path.join(h.root, "tests/web/scenarios")];
const scenarios = dirs
  .filter((d) => fs.existsSync(d))
  .flatMap((d) =>
    fs
      .readdirSync(d)
      .filter((f) => f.endsWith(".keys"))
      .map((f) => path.join(d, f)),
  )
  .sort();

// The scenarios run in several pages at once: most of their time is the program's own pace.
describe("key scripts in the browser", { concurrency: 4 }, () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test("the page starts on the main screen of the scripted render", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    const diff = h.compare("start", h.scripted_render("start", []), await h.canvas_indices(page));
    assert.equal(diff, "");
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  for (const file of scenarios) {
    const name = path.basename(file, ".keys");
    // A plot goes at the program's own pace: web-trig draws for about 50 s.
    test(`scenario ${name}`, { timeout: 120000 }, () => h.play_scenario(browser, server.url, file));
  }
});
