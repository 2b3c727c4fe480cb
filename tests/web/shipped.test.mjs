// The shipped page (build-web/curvana.html) holds none of the tests' and benchmarks' hooks; the
// test page (build-web/curvana-test.html) holds them all, so the
// names looked for are the ones the hooks really have.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import * as h from "./harness.mjs";

const shipped_file =
  process.env.CURVANA_SHIPPED_PAGE || path.join(h.root, "build-web/curvana.html");

// In the scripts: the whole-frames switch, the key and announcement logs, the counters, the Asyncify peak, the
// audio trace's log, the offline sound renderer, and the program's exports of the delay counters (the link exports only
// what it lists, and the test build's list alone has them: web/web.cmake).
const HOOKS = [
  "curvanaWholeFrames",
  "keyLog",
  "mirror.log",
  "asyncifyPeak",
  "asyncifyStackSize",
  "delayMs",
  "delayCalls",
  "presents++",
  "sleeps++",
  "OfflineAudioContext",
  "sound.log",
  "_curvana_delay_ms",
  "_curvana_delay_calls",
];

test("the shipped page has none of the test hooks, and the test page has them all", () => {
  const found = (file) => HOOKS.filter((s) => fs.readFileSync(file, "utf8").includes(s));
  assert.deepEqual(found(shipped_file), []);
  assert.deepEqual(found(h.page_file), HOOKS);
});
