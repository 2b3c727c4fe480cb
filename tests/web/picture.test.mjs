// The page's "Guardar imagem" control: two PNG downloads equal to the desktop build's scripted
// render of the same keys, one exact and one of 4x4 blocks, byte for byte the files F12 writes for
// that screen, from the mouse or the keyboard, with no key reaching the program.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe } from "node:test";

import { PNG } from "pngjs";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

const index = new Map(h.PALETTE.map((rgb, i) => [rgb, i]));

// A downloaded PNG as palette indices (255 for a colour outside the palette).
async function download_indices(download) {
  const png = PNG.sync.read(fs.readFileSync(await download.path()));
  const out = new Uint8Array(png.width * png.height);
  for (let p = 0; p < out.length; p++) {
    const d = png.data;
    const i =
      d[4 * p + 3] === 255
        ? index.get((d[4 * p] << 16) | (d[4 * p + 1] << 8) | d[4 * p + 2])
        : undefined;
    out[p] = i === undefined ? 255 : i;
  }
  return { width: png.width, height: png.height, indices: out };
}

// Presses the control (with `how`) and returns its two downloads once both have come.
async function save(page, how) {
  const downloads = [];
  const both = new Promise((resolve) => {
    page.on("download", function listener(d) {
      downloads.push(d);
      if (downloads.length === 2) {
        page.off("download", listener);
        resolve();
      }
    });
  });
  await how();
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(
      () => reject(new Error(`${downloads.length} of the 2 downloads came`)),
      20000,
    );
  });
  await Promise.race([both, late]).finally(() => clearTimeout(timer));
  return downloads;
}

// The pair F12 writes for the screen the program shows after `codes`: [exact, 4x] as bytes.
function f12_pictures(name, codes) {
  fs.mkdirSync(h.out_dir, { recursive: true });
  const file = path.join(h.out_dir, `${name}.f12.png`);
  execFileSync(h.render_tool, ["--f12", file, ...codes.map(String)]);
  return [fs.readFileSync(file), fs.readFileSync(file.replace(/\.png$/, "-4x.png"))];
}

async function check_pictures(name, downloads, expected, f12) {
  const names = downloads.map((d) => d.suggestedFilename()).sort();
  assert.match(names[0], /^curvana-\d{4}-\d\d-\d\d-\d{6}-4x\.png$/);
  assert.equal(names[1], names[0].replace("-4x.png", ".png"));
  const [print, exact] = [...downloads].sort((a, b) =>
    a.suggestedFilename().localeCompare(b.suggestedFilename()),
  );
  const one = await download_indices(exact);
  assert.deepEqual([one.width, one.height], [640, 480]);
  assert.equal(h.compare(`${name}-exact`, expected, one.indices), "");
  const four = await download_indices(print);
  assert.deepEqual([four.width, four.height], [2560, 1920]);
  let wrong = 0;
  for (let y = 0; y < 1920; y++)
    for (let x = 0; x < 2560; x++)
      if (four.indices[y * 2560 + x] !== expected[(y >> 2) * 640 + (x >> 2)]) wrong++;
  assert.equal(wrong, 0, "pixels of the 4x copy that differ from their screen pixel");
  assert.ok(fs.readFileSync(await exact.path()).equals(f12[0]), "the exact picture is F12's file");
  assert.ok(fs.readFileSync(await print.path()).equals(f12[1]), "the 4x copy is F12's file");
}

describe("the picture control", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test("saves the plot screen as the scripted render, exact and 4x, by mouse and by keyboard", async () => {
    const script = path.join(h.root, "tests/e2e/picture/plot.keys");
    const lines = h.parse_script(fs.readFileSync(script, "utf8"));
    const { page, errors } = await h.open_page(browser, server.url);
    for (const line of lines) for (const key of line.keys || []) await h.press(page, key.key);
    await h.wait_idle(page);
    const expected = h.scripted_render("picture-plot", h.codes_of(lines));
    assert.equal(h.compare("picture-plot", expected, await h.canvas_indices(page)), "");

    const button = page.getByRole("button", { name: "Guardar imagem" });
    const box = await button.boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `the button is ${box.width}x${box.height}`);

    const f12 = f12_pictures("picture-plot", h.codes_of(lines));
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    await check_pictures("picture-click", await save(page, () => button.click()), expected, f12);
    // From the keyboard: focused, then Enter and Space; neither key reaches the program.
    for (const key of ["Enter", " "]) {
      await button.focus();
      await check_pictures(
        `picture-${key.trim() || "space"}`,
        await save(page, () => page.keyboard.press(key)),
        expected,
        f12,
      );
    }
    assert.deepEqual(await page.evaluate(() => window.curvanaPage.keyLog), []);
    // After it the keys are the program's again: Escape leaves the plot screen.
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "picture");
    await page.keyboard.press("Escape");
    await h.wait_idle(page);
    const back = h.scripted_render("picture-back", [...h.codes_of(lines), 27]);
    assert.equal(h.compare("picture-back", back, await h.canvas_indices(page)), "");
    assert.deepEqual(errors, []);
    await page.context().close();
  });
});
