// Exploring the finished plot in the page: its keys move the cursor shown over the canvas and
// reach neither the program nor the browser, the live region says what the desktop says for the
// same presses, the sound follows the trace's mapping, and Escape returns as before.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

const announce_tool =
  process.env.CURVANA_ANNOUNCE || path.join(h.root, "build/tests/curvana-announce");

// A parabola and a circle, then "Gráficos".
const PLOT = `key Return
type x<-4x+3=0
key Return Return
type (x-1)<+(y+2)<=9
key Return
key Left Left Return
wait-plot
`;
// The explorer's presses, by key script name, one line each.
const PRESSES = [
  "Right",
  "shift+Right",
  "Next",
  "Next",
  "ctrl+Left",
  "Prior",
  "Home",
  "End",
  "Up",
  "Return",
  "shift+Left",
];
// The same presses as Playwright names them.
const PLAYWRIGHT = {
  Right: "ArrowRight",
  "shift+Right": "Shift+ArrowRight",
  Next: "PageDown",
  "ctrl+Left": "Control+ArrowLeft",
  Prior: "PageUp",
  Home: "Home",
  End: "End",
  Up: "ArrowUp",
  Return: "Enter",
  "shift+Left": "Shift+ArrowLeft",
};

describe("exploring the finished plot in the page", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test(
    "the cursor, the words and the sound, and nothing for the program",
    { timeout: 120000 },
    async () => {
      const { page, errors } = await h.open_page(browser, server.url);
      // Every key event as the page left it: whether the page kept it from the browser.
      await page.evaluate(() => {
        window.prevented = [];
        window.addEventListener("keydown", (e) => {
          if (!["Shift", "Control", "Alt"].includes(e.key))
            window.prevented.push([e.key, e.defaultPrevented]);
        });
      });
      await page.locator("#som").click(); // the sound on, and with it the steps logged
      await page.evaluate(() => (window.curvanaSound.log = []));
      const plot = h.parse_script(PLOT);
      for (const line of plot) for (const key of line.keys || []) await h.press(page, key.key);
      await h.wait_idle(page);
      await page.waitForFunction(
        () =>
          document.getElementById("a11y-plot").textContent !== "" &&
          window.curvanaA11y.view &&
          window.curvanaA11y.view.hint !== "",
      );
      const codes = h.codes_of(plot);

      // The desktop's scripted render of the same presses: the screen after each, cursor and all.
      const script = path.join(h.out_dir, "explore.keys");
      fs.mkdirSync(h.out_dir, { recursive: true });
      fs.writeFileSync(script, PLOT + PRESSES.map((p) => `key ${p}\n`).join("") + "key Escape\n");
      const prefix = path.join(h.out_dir, "explore-line");
      execFileSync(h.render_tool, [
        "--explore",
        "--script",
        script,
        "--checkpoints",
        prefix,
        path.join(h.out_dir, "explore-end.png"),
      ]);
      const first = PLOT.split("\n").length; // the line of the first press
      const plotted = h.png_indices(`${prefix}${first - 1}.png`);
      assert.equal(
        h.compare("explore-plot", plotted, await h.canvas_indices(page)),
        "",
        "the plot",
      );

      for (const [i, name] of PRESSES.entries()) {
        await page.keyboard.press(PLAYWRIGHT[name]);
        await h.wait_idle(page);
        const expected = h.png_indices(`${prefix}${first + i}.png`);
        assert.equal(
          h.compare(`explore-${i}`, expected, await h.canvas_indices(page)),
          "",
          `after ${name}`,
        );
      }
      // Each press was kept from the browser, and none reached the program's type-ahead buffer.
      const prevented = await page.evaluate(() => window.prevented);
      assert.deepEqual(
        prevented.slice(-PRESSES.length).map((p) => p[1]),
        PRESSES.map(() => true),
      );

      // The live region says what the desktop says for the same keys and presses: one source.
      const log = await page.evaluate(() =>
        window.curvanaA11y.log.filter((a) => a.about === "explore"),
      );
      const desktop = execFileSync(
        announce_tool,
        [...codes.map(String), ...PRESSES.map((p) => `press:${p}`)],
        { encoding: "utf8" },
      )
        .trim()
        .split("\n")
        .flatMap((line) => JSON.parse(line))
        .filter((a) => a.about === "explore");
      assert.equal(log.length, PRESSES.length);
      assert.deepEqual(log, desktop);
      await page.waitForFunction(() => window.curvanaA11y.quiet());
      assert.equal(await page.locator("#a11y-say").textContent(), log[log.length - 1].text);
      assert.match(log[2].text, /^x \+[0-9.]+\. /);

      // The sound of the first press: the curves in the column, each with the trace's mapping
      // worked out here from the y said: 440 Hz on the axis, a whole tone a unit.
      const steps = await page.evaluate(() => window.curvanaSound.log);
      const from = steps.indexOf("restart");
      assert.ok(from >= 0, "the explorer's sound starts afresh");
      const ys = [...log[0].text.matchAll(/, y ([+-]\d+\.\d\d)(?: e ([+-]\d+\.\d\d))?\./g)];
      const tones = steps.slice(from + 1).filter((f) => f !== "restart" && f[1] === 150);
      assert.ok(ys.length >= 1 && tones.length >= ys.length, log[0].text);
      ys.forEach((m, k) => {
        const hz = tones[k][4]; // the right-hand voice
        assert.ok(
          Math.abs(6 * Math.log2(hz / 440) - Number(m[1])) < 0.01,
          `${hz} Hz for y ${m[1]}`,
        );
        assert.equal(tones[k][6], Number(m[1]) < 0 ? 1 : 0, "the hiss below the axis");
      });

      // "Guardar imagem" keeps the plot as the program drew it, without the cursor on the canvas.
      const downloads = [];
      const both = new Promise((resolve) =>
        page.on("download", (d) => {
          downloads.push(d);
          if (downloads.length === 2) resolve();
        }),
      );
      await page.getByRole("button", { name: "Guardar imagem" }).click();
      let timer;
      await Promise.race([
        both,
        new Promise((_, reject) => {
          timer = setTimeout(
            () => reject(new Error(`${downloads.length} of the 2 downloads came`)),
            20000,
          );
        }),
      ]).finally(() => clearTimeout(timer));
      const exact = downloads.find((d) => !d.suggestedFilename().endsWith("-4x.png"));
      assert.equal(
        h.compare("explore-picture", plotted, h.png_indices(await exact.path())),
        "",
        "the saved picture",
      );
      await h.wait_idle(page);

      // Escape returns as before: the main screen as the program draws it without any exploring.
      await page.keyboard.press("Escape");
      await h.wait_idle(page);
      const plain = h.scripted_render("explore-escape", [...codes, 27]);
      assert.equal(h.compare("explore-escape", plain, await h.canvas_indices(page)), "");
      assert.equal(await page.evaluate(() => document.body.dataset.screen), "main");
      assert.deepEqual(errors, []);
      await page.context().close();
    },
  );
});
