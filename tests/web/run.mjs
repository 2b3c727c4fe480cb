// Runs the browser tests (`npm test`, `make test-web`): the ones that time real seconds of speech
// or pacing one after another with the machine to themselves, then the rest two files at a time,
// the longest first. --alone runs only the first part and --rest only the second (make test runs
// them apart, with builds beside the second). Extra arguments name test files to run instead of
// all of them.
//
//   node run.mjs [--alone|--rest] [FILE.test.mjs...]
import fs from "node:fs";
import path from "node:path";
import { run } from "node:test";
import { tap } from "node:test/reporters";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
// Orca's speech, and plots whose pace is held to 2 %: a busy machine beside them fails them.
const ALONE = ["orca.test.mjs", "headful.test.mjs", "firefox-window.test.mjs"];
// The longest of the rest (minutes of paced plots) start first, so that none of them is left
// running alone at the end while the other slot idles.
const LONGEST = ["screens.test.mjs", "firefox.test.mjs", "controls.test.mjs"];
const first = (f) => {
  const at = LONGEST.indexOf(path.basename(f));
  return at < 0 ? LONGEST.length : at;
};

const args = process.argv.slice(2);
const part = args.find((a) => a === "--alone" || a === "--rest");
const named = args.filter((a) => a !== part).map((f) => path.basename(f));
const files = (
  named.length
    ? named
    : fs
        .readdirSync(here)
        .filter((f) => f.endsWith(".test.mjs"))
        .sort()
).map((f) => path.join(here, f));
const alone = files.filter((f) => ALONE.includes(path.basename(f)));
const rest = files
  .filter((f) => !ALONE.includes(path.basename(f)))
  .sort((x, y) => first(x) - first(y));

let failed = false;
async function phase(list, concurrency) {
  if (list.length === 0) return;
  const stream = run({ files: list, concurrency });
  stream.on("test:fail", () => (failed = true));
  await new Promise((resolve, reject) => {
    const out = stream.compose(tap);
    out.on("data", (chunk) => process.stdout.write(chunk));
    out.on("end", resolve);
    out.on("error", reject);
  });
}

if (part !== "--rest") await phase(alone, 1);
if (part !== "--alone") await phase(rest, 2);
process.exitCode = failed ? 1 : 0;
