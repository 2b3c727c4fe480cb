// The page's bridge is the one way between the page and the program: no page module but
// web/bridge.js touches the program's exports, memory or runtime; every export of
// src/platform/web/bridge.cpp is called (the shipped ones by the bridge, the test build's by its
// hooks); every import the program calls is answered. Reads the sources only: no build, no browser.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const read = (f) => fs.readFileSync(path.join(root, f), "utf8");
// The code without its line comments (what a comment names is no use of it).
const code = (text) => text.replace(/(^|[^:"'\\])\/\/.*$/gm, "$1");

// The exports as web/web.cmake reads them: [name, test build only].
function exports_of(source) {
  const out = [];
  let hooks = false;
  for (const line of source.split("\n")) {
    if (/^#ifdef CURVANA_TEST_HOOKS/.test(line)) hooks = true;
    else if (/^#endif/.test(line)) hooks = false;
    const m = /^EMSCRIPTEN_KEEPALIVE [^(]*[ *](curvana_[a-z_0-9]+)\(/.exec(line);
    if (m) out.push([m[1], hooks]);
  }
  return out;
}

const bridge_cpp = read("src/platform/web/bridge.cpp");
const bridge_js = code(read("web/bridge.js"));
const hooks_js = code(read("tests/web/page-hooks.js"));

test("no page module but the bridge touches the program's exports, memory or runtime", () => {
  // The runtime's own names: its Module, the memory views, the string helpers, Asyncify.
  const reach =
    /(^|[^.\w])(_curvana_\w+|HEAP\w+|Module|stringToUTF8|UTF8ToString|lengthBytesUTF8|Asyncify)\b/g;
  const found = [];
  for (const f of fs
    .readdirSync(path.join(root, "web"))
    .filter((f) => f.endsWith(".js"))
    .sort()) {
    if (f === "bridge.js") continue;
    for (const m of code(read(`web/${f}`)).matchAll(reach)) found.push(`${f}: ${m[2]}`);
  }
  assert.deepEqual(found, []);
});

test("every export of bridge.cpp is called, and every call is an export", () => {
  const all = exports_of(bridge_cpp);
  assert.ok(all.length > 10, "the exports are found as web/web.cmake finds them");
  const uncalled = all
    .filter(([name, hooks]) => !new RegExp(`\\b_${name}\\(`).test(hooks ? hooks_js : bridge_js))
    .map(([name, hooks]) => `${name}${hooks ? " (test build)" : ""}`);
  assert.deepEqual(uncalled, []);
  // A call of a function that is not exported fails only when it runs.
  const exported = new Set(all.map(([name]) => `_${name}`));
  for (const [file, text] of [
    ["web/bridge.js", bridge_js],
    ["tests/web/page-hooks.js", hooks_js],
  ])
    for (const m of text.matchAll(/\b(_curvana_\w+)\(/g))
      assert.ok(exported.has(m[1]), `${file} calls ${m[1]}, which bridge.cpp does not export`);
  // The shipped page has none of the test build's exports.
  const shipped_only = all
    .filter(([, hooks]) => hooks)
    .filter(([name]) => bridge_js.includes(`_${name}`));
  assert.deepEqual(shipped_only, []);
});

test("every function the program calls of the page is answered by the bridge", () => {
  const asked = [...bridge_cpp.matchAll(/curvanaBridge\.(\w+)\(/g)].map((m) => m[1]);
  assert.ok(asked.length >= 6, "the imports are found");
  const missing = asked.filter((name) => !new RegExp(`\\bbridge\\.${name} = `).test(bridge_js));
  assert.deepEqual(missing, []);
});
