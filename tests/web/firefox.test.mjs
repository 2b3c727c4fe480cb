// The page in Debian's Firefox ESR (headless, over WebDriver BiDi): the README's tour by keys
// against the scripted render, and the on-screen keypad by clicks. (The key table, leaving the
// page and the announcements run in both browsers in page, browser and a11y.test.mjs; a real
// Firefox window in firefox-window.test.mjs.)
import assert from "node:assert/strict";
import path from "node:path";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

// The scripts of the README's pictures (the Makefile's SCREENS).
const TOUR = [
  "tests/e2e/scenarios/six-equations.keys",
  "tests/e2e/scenarios/editor-open.keys",
  "tests/e2e/scenarios/apagar-question.keys",
  "docs/plot.keys",
].map((f) => path.join(h.root, f));

describe("the page in Firefox ESR", { concurrency: 4 }, () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started), "firefox");

  // The plot of six equations takes over a minute at the program's pace.
  for (const file of TOUR)
    test(`the README's tour: ${path.basename(file, ".keys")}`, { timeout: 240000 }, () =>
      h.play_scenario(browser, server.url, file, "firefox-"),
    );

  test("the keypad's buttons type into the program, and the keyboard still works beside them", async () => {
    const { page, errors } = await h.open_page(browser, server.url, {
      init: () => localStorage.setItem("curvana.teclado", "1"),
    });
    assert.equal(
      await page.evaluate(() => getComputedStyle(document.getElementById("keypad")).display),
      "grid",
    );
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    // Novo from the keypad's Enter, x²-4=0 by its buttons, a 0 by the keyboard, Backspace on the
    // keypad, Enter by the keyboard.
    const tap = (codes) => page.click(`#keypad button[data-codes="${codes}"]`);
    await tap("13");
    for (const codes of ["120", "60", "45", "52", "61"]) await tap(codes);
    await h.press(page, "0");
    await tap("8");
    await tap("48");
    await h.press(page, "Enter");
    await h.wait_idle(page);
    const codes = [13, 120, 60, 45, 52, 61, 48, 8, 48, 13];
    assert.deepEqual(
      (await page.evaluate(() => window.curvanaPage.keyLog)).flatMap((k) => k.codes),
      codes,
    );
    assert.equal(
      h.compare(
        "firefox-keypad",
        h.scripted_render("firefox-keypad", codes),
        await h.canvas_indices(page),
      ),
      "",
    );
    // The buttons never took the focus from the picture.
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    assert.deepEqual(errors, []);
    await page.context().close();
  });
});
