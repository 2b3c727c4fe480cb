// Key scripts played in the browser page; the canvas must equal, pixel for pixel, the screen the
// desktop build's scripted display renders for the same keys.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import * as h from "./harness.mjs";

// The end-to-end suite's scenarios, and the browser's own.
const dirs = [path.join(h.root, "tests/e2e/scenarios"), path.join(h.root, "tests/web/scenarios")];
const scenarios = dirs
  .filter((d) => fs.existsSync(d))
  .flatMap((d) => fs.readdirSync(d).filter((f) => f.endsWith(".keys")).map((f) => path.join(d, f)))
  .sort();

describe("key scripts in the browser", () => {
  let server, browser;
  before(async () => {
    server = await h.serve();
    browser = await h.launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("the page starts on the main screen of the scripted render", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    const diff = h.compare("start", h.scripted_render("start", []), await h.canvas_indices(page));
    assert.equal(diff, "");
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  for (const file of scenarios) {
    const name = path.basename(file, ".keys");
    test(`scenario ${name}`, async () => {
      const steps = h.parse_script(fs.readFileSync(file, "utf8"));
      const codes = steps.flatMap((s) => s.codes || []);
      const printed = h.scripted_codes(file);
      if (printed) assert.deepEqual(codes, printed, "the script's codes as the renderer reads them");
      const { page, errors } = await h.open_page(browser, server.url);
      // The screen is compared where the script waits for a plot and at its end, each time with
      // the scripted render of the codes sent so far.
      let sent = 0, checkpoint = 0;
      const check = async () => {
        await h.wait_idle(page);
        const label = `${name}-${++checkpoint}`;
        const expected = h.scripted_render(label, codes.slice(0, sent));
        assert.equal(h.compare(label, expected, await h.canvas_indices(page)), "", label);
      };
      for (const step of steps) {
        if (step.wait) {
          await check();
        } else {
          await h.press(page, step.key);
          sent += step.codes.length;
        }
      }
      await check();
      assert.deepEqual(errors, []);
      // The waits' saved call stacks stay well inside the room the build gives them.
      const [peak, room] = await page.evaluate(() => [
        window.curvanaPage.asyncifyPeak,
        window.curvanaPage.asyncifyStackSize(),
      ]);
      assert.ok(peak > 0 && 4 * peak <= room, `Asyncify stack peak ${peak} of ${room} bytes`);
      await page.context().close();
    });
  }
});
