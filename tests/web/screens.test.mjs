// Key scripts played in the browser page; the canvas must equal, pixel for pixel, the screen the
// desktop build's scripted display renders for the same keys.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import * as h from "./harness.mjs";

// The end-to-end suite's scenarios, and the browser's own.
const dirs = [path.join(h.root, "tests/e2e/scenarios"), path.join(h.root, "tests/web/scenarios")];
const scenarios = dirs
  .filter((d) => fs.existsSync(d))
  .flatMap((d) => fs.readdirSync(d).filter((f) => f.endsWith(".keys")).map((f) => path.join(d, f)))
  .sort();

describe("key scripts in the browser", () => {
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
    test(`scenario ${name}`, async () => {
      const lines = h.parse_script(fs.readFileSync(file, "utf8"));
      const codes = h.codes_of(lines);
      const printed = h.scripted_codes(file);
      if (printed) assert.deepEqual(codes, printed, "the script's codes as the renderer reads them");
      const { page, errors } = await h.open_page(browser, server.url);
      // As in the end-to-end suite, the screen is compared after every line, once the program has
      // read all its keys and waits for the next, with the scripted render of the codes sent so
      // far; a line followed by wait-plot (its keys start a plot, or come during one) is compared
      // at the wait-plot, once the plot is drawn.
      let sent = 0;
      for (const [index, line] of lines.entries()) {
        for (const key of line.keys || []) {
          await h.press(page, key.key);
          sent += key.codes.length;
        }
        if (lines[index + 1]?.wait) continue;
        await h.wait_idle(page);
        const label = `${name}-line${line.line}`;
        const expected = h.scripted_render(label, codes.slice(0, sent));
        assert.equal(h.compare(label, expected, await h.canvas_indices(page)), "", `line ${line.line}`);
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
      assert.ok(4 * peak <= room && (peak > 0 || codes.length === 0),
        `Asyncify stack peak ${peak} of ${room} bytes`);
      await page.context().close();
    });
  }
});
