// The linter of the page's JavaScript (web/*.js, run from the top of the tree by `make format` and
// `make lint-web`) and of the browser tests (tests/web/*.mjs, which run in Node.js).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import js from "@eslint/js";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// The program's exports, as web/web.cmake reads them from the bridge: the names web/bridge.js may
// call (and no other module may).
const exports = {};
let hooks = false;
for (const line of fs
  .readFileSync(path.join(root, "src/platform/web/bridge.cpp"), "utf8")
  .split("\n")) {
  if (/^#ifdef CURVANA_TEST_HOOKS/.test(line)) hooks = true;
  else if (/^#endif/.test(line)) hooks = false;
  const m = /^EMSCRIPTEN_KEEPALIVE [^(]*[ *](curvana_[a-z_0-9]+)\(/.exec(line);
  if (m && !hooks) exports[`_${m[1]}`] = "readonly";
}
// What the runtime of the program gives the scripts it runs with.
const runtime = {
  Module: "readonly",
  HEAP32: "readonly",
  HEAPU8: "readonly",
  HEAPF64: "readonly",
  stringToUTF8: "readonly",
  UTF8ToString: "readonly",
  lengthBytesUTF8: "readonly",
};
// The page's modules: each defines one of these, and the others call it by its name (only once
// the page has loaded: none calls another as it loads, web/bridge.js).
const page = {
  curvanaCannotRun: "readonly",
  curvanaBridge: "readonly",
  curvanaPage: "readonly",
  curvanaFit: "readonly",
  curvanaA11y: "readonly",
  curvanaSound: "readonly",
  curvanaShare: "readonly",
  curvanaUnavailable: "readonly",
  curvanaIme: "readonly",
  curvanaVisibility: "readonly",
};
// The browser's names that the page uses.
const browser = Object.fromEntries(
  [
    "window",
    "document",
    "navigator",
    "location",
    "history",
    "localStorage",
    "performance",
    "console",
    "setTimeout",
    "clearTimeout",
    "setInterval",
    "queueMicrotask",
    "matchMedia",
    "confirm",
    "ResizeObserver",
    "MutationObserver",
    "ImageData",
    "URL",
    "Blob",
    "Event",
    "WebAssembly",
    "AudioContext",
    "OfflineAudioContext",
    "structuredClone",
    "globalThis",
  ].map((name) => [name, "readonly"]),
);

// More of the browser's names, used by the tests in the pages they drive.
const testing = Object.fromEntries(
  [
    "innerWidth",
    "innerHeight",
    "outerWidth",
    "outerHeight",
    "screenX",
    "screenY",
    "visualViewport",
    "getComputedStyle",
    "HTMLCanvasElement",
    "DOMException",
    "requestAnimationFrame",
    "createImageBitmap",
  ].map((name) => [name, "readonly"]),
);

export default [
  js.configs.recommended,
  {
    files: ["web/*.js"],
    languageOptions: {
      // The packaged emscripten (Debian's 3.1.6) runs these scripts through its own optimiser in
      // a release build, and it takes ES2019 and not all of it. Tried: optional chaining (`?.`)
      // and class fields (`x = 1;`, `static`, `#private`) fail the build in its Terser; object
      // spread (`{...o}`) crashes its dead-code pass; top-level await is no script. Worst, a
      // destructuring declaration inside a function (`const [a, b] = list;`, `const {a} = o;`)
      // is dropped without a word when its value is a plain name, and the names are undefined
      // when the page runs. (`??` and `||=` pass, but ES2019 is what this holds the page to.)
      ecmaVersion: 2019,
      sourceType: "script",
      globals: { ...browser, ...page },
    },
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector: "ObjectExpression > SpreadElement",
          message: "Object spread crashes the packaged emscripten's optimiser: Object.assign.",
        },
        {
          selector: "VariableDeclarator[id.type=/Pattern$/][init.type='Identifier']",
          message:
            "The packaged emscripten's optimiser drops this destructuring declaration: index.",
        },
      ],
      // A module is an expression assigned to its global; the names of the page's modules are
      // declared above.
      "no-redeclare": ["error", { builtinGlobals: false }],
      "no-empty": ["error", { allowEmptyCatch: true }],
      "no-unused-vars": [
        "error",
        { args: "none", caughtErrors: "none", varsIgnorePattern: "^curvana[A-Z]" },
      ],
    },
  },
  {
    // The bridge alone reaches the program: its exports and its runtime.
    files: ["web/bridge.js"],
    languageOptions: { globals: { ...exports, ...runtime } },
  },
  {
    files: ["tests/web/*.mjs", "tests/web/*.js"],
    ignores: ["tests/web/page-hooks.js"],
    languageOptions: {
      ecmaVersion: "latest",
      sourceType: "module",
      // (Functions handed to a page run there: the page's names too.)
      globals: {
        ...browser,
        ...page,
        ...exports,
        ...testing,
        process: "readonly",
        Buffer: "readonly",
      },
    },
    rules: {
      "no-unused-vars": ["error", { args: "none", caughtErrors: "none" }],
      "no-empty": ["error", { allowEmptyCatch: true }],
    },
  },
  {
    // The test page's hooks: a script of the page (built into the test page alone) that reads
    // the test build's own exports and the runtime's Asyncify.
    files: ["tests/web/page-hooks.js"],
    languageOptions: {
      ecmaVersion: 2019,
      sourceType: "script",
      globals: {
        ...browser,
        ...page,
        ...runtime,
        Asyncify: "readonly",
        _curvana_delay_ms: "readonly",
        _curvana_delay_calls: "readonly",
      },
    },
  },
];
