// The page in Debian's Firefox ESR (headless, over WebDriver BiDi): the README's tour by keys
// against the scripted render, and what the page does with the keys Firefox would act on.
import assert from "node:assert/strict";
import path from "node:path";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

// The scripts of the README's pictures (the Makefile's SCREENS).
const TOUR = ["tests/e2e/scenarios/six-equations.keys", "tests/e2e/scenarios/editor-open.keys",
  "tests/e2e/scenarios/apagar-question.keys", "docs/plot.keys"].map((f) => path.join(h.root, f));

describe("the page in Firefox ESR", { concurrency: 4 }, () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started), "firefox");

  // The plot of six equations takes over a minute at the program's pace.
  for (const file of TOUR)
    test(`the README's tour: ${path.basename(file, ".keys")}`, { timeout: 240000 }, () =>
      h.play_scenario(browser, server.url, file, "firefox-"));
});
