// The page around the program: the keyboard mapping, the canvas's scale and full screen, the
// closing screen after "Sair", opening from disk, and pages that cannot run the program.
import assert from "node:assert/strict";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import * as h from "./harness.mjs";

describe("the browser page", () => {
  let server, browser;
  before(async () => {
    server = await h.serve();
    browser = await h.launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("keys give the desktop's codes, the browser's own action kept only for Ctrl shortcuts", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    // [Playwright key, codes]. The keypad as Playwright presses it has Num Lock off. Arrows come
    // in pairs so that the highlight ends where it began, and no 13 (Enter, Ctrl+M) comes before
    // the end, so no command runs while the table is played.
    const table = [
      ["Escape", [27]], ["Backspace", [8]], ["Tab", [9]], ["Shift+Tab", [9]],
      ["ArrowDown", [0, 80]], ["ArrowUp", [0, 72]], ["ArrowRight", [0, 77]], ["ArrowLeft", [0, 75]],
      ["Home", [0, 71]], ["End", [0, 79]], ["PageUp", [0, 73]], ["PageDown", [0, 81]],
      ["Insert", [0, 82]], ["Delete", [0, 83]],
      ["F1", [0, 59]], ["F2", [0, 60]], ["F3", [0, 61]], ["F4", [0, 62]], ["F5", [0, 63]],
      ["F6", [0, 64]], ["F7", [0, 65]], ["F8", [0, 66]], ["F9", [0, 67]], ["F10", [0, 68]],
      ["F12", [0, 134]],
      ["Control+a", [1]], ["Control+c", [3]], ["Control+z", [26]], ["Control+2", [0, 3]],
      ["x", [120]], ["Shift+X", [88]], ["2", [50]], ["<", [60]], ["@", [64]], ["+", [43]],
      ["(", [40]], [" ", [32]], ["\u00e7", [0x87]], ["\u00e3", [0xc6]], ["\u00b2", [0xfd]],
      ["Numpad7", [0, 71]], ["NumpadEnter", [13]], ["Escape", [27]],
    ];
    for (const [key] of table) await h.press(page, key);
    // Keys that are no character and no key of the console give nothing.
    for (const key of ["Shift", "Control", "Alt", "CapsLock", "ContextMenu"]) await page.keyboard.press(key);
    const log = await page.evaluate(() => window.curvanaPage.keyLog);
    assert.deepEqual(log.map((e) => e.codes), table.map(([, codes]) => codes));
    const kept = table.filter((_, i) => !log[i].prevented).map(([key]) => key);
    assert.deepEqual(kept, ["Control+a", "Control+z"]);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("keys typed during a plot wait in a buffer of 15 strokes; more are dropped", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    // Novo, x²+y²=1 (a circle of 2 000 steps), then Gráficos.
    for (const key of ["Enter", "x", "<", "+", "y", "<", "=", "1", "Enter"]) await h.press(page, key);
    for (let i = 0; i < 6; i++) await h.press(page, "ArrowRight");
    await h.wait_idle(page);
    await h.press(page, "Enter");
    for (let i = 0; i < 16; i++) await h.press(page, "a");
    await h.press(page, "ArrowUp");
    const waiting = await page.evaluate(() => [window.curvanaPage.idle(), window.curvanaPage.keysWaiting()]);
    assert.deepEqual(waiting, [false, 15], "still plotting, 15 codes kept");
    await h.wait_idle(page);  // the plot done, all 15 read: the plot screen waits for Escape
    await h.press(page, "Escape");
    await h.wait_idle(page);
    const codes = [13, 120, 60, 43, 121, 60, 61, 49, 13, ...Array(6).fill([0, 77]).flat(), 13,
      ...Array(15).fill(97), 27];
    assert.equal(h.compare("type-ahead", h.scripted_render("type-ahead", codes), await h.canvas_indices(page)), "");
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("with Escala inteira the canvas has the largest whole-number scale that fits, with sharp pixels", async () => {
    const whole = () => localStorage.setItem("curvana.escalaInteira", "1");
    for (const [viewport, scale] of [
      [{ width: 1400, height: 1100 }, 2],
      [{ width: 1400, height: 1000 }, 2],
      [{ width: 1000, height: 1400 }, 1],
      [{ width: 2000, height: 1500 }, 3],
    ]) {
      const { page } = await h.open_page(browser, server.url, { viewport, init: whole });
      const box = await page.locator("#screen").boundingBox();
      assert.deepEqual([box.width, box.height], [640 * scale, 480 * scale], JSON.stringify(viewport));
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width);
      const rendering = await page.locator("#screen").evaluate((c) => getComputedStyle(c).imageRendering);
      assert.equal(rendering, "pixelated");
      await page.context().close();
    }
    // Smaller than 640x480: the fraction that fits, aspect kept, with the option or without.
    for (const init of [whole, undefined]) {
      const { page } = await h.open_page(browser, server.url, { viewport: { width: 480, height: 600 }, init });
      const box = await page.locator("#screen").boundingBox();
      assert.deepEqual([box.width, box.height], [480, 360]);
      await page.context().close();
    }
  });

  test("F11, Alt+Enter and the button toggle full screen; the program sees none of them", async () => {
    const { page } = await h.open_page(browser, server.url);
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    const full = () => page.evaluate(() => document.fullscreenElement !== null);
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.keyboard.press("Alt+Enter");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press("Alt+Enter");
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.mouse.move(1000, 10);  // the controls show when the pointer comes near them
    await page.click("#fullscreen");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await full(), true);
    assert.deepEqual(await page.evaluate(() => window.curvanaPage.keyLog), []);
    // The menu is where it was: Enter did not reach it.
    assert.equal(h.compare("fullscreen", h.scripted_render("fullscreen", []), await h.canvas_indices(page)), "");
    await page.context().close();
  });

  test("after Sair the page says the program has ended and starts it again on request", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("Enter");
    await page.locator("#ended").waitFor({ state: "visible" });
    assert.equal(await page.locator("#screen").isVisible(), false);
    assert.match(await page.locator("#ended").innerText(), /O Curvana foi encerrado/);
    // Keys on the closing screen go to the page: Enter on the focused button starts again.
    await Promise.all([page.waitForEvent("load"), page.keyboard.press("Enter")]);
    await h.wait_idle(page);
    assert.equal(await page.evaluate(() => window.curvanaPage.ended), false);
    assert.equal(h.compare("again", h.scripted_render("again", []), await h.canvas_indices(page)), "");
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("the page runs opened from disk", async () => {
    const { page, errors } = await h.open_page(browser, pathToFileURL(h.page_file).href);
    await page.keyboard.press("ArrowRight");
    await h.wait_idle(page);
    const expected = h.scripted_render("from-disk", [0, 77]);
    assert.equal(h.compare("from-disk", expected, await h.canvas_indices(page)), "");
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("without WebAssembly the page says so plainly", async () => {
    const { page } = await h.open_page(browser, server.url, {
      wait: false,
      init: () => delete window.WebAssembly,
    });
    await page.locator("#no-wasm").waitFor({ state: "visible" });
    assert.match(await page.locator("#no-wasm").innerText(), /precisa de WebAssembly/);
    assert.equal(await page.locator("#failed").isVisible(), false);
    await page.context().close();
  });

  test("without a canvas to draw on the start-up failure text appears on the page", async () => {
    const { page } = await h.open_page(browser, server.url, {
      wait: false,
      init: () => (HTMLCanvasElement.prototype.getContext = () => null),
    });
    await page.locator("#failed").waitFor({ state: "visible" });
    await page.waitForFunction(() => /finalizar o sistema/.test(document.getElementById("output").textContent));
    assert.equal(
      await page.locator("#output").innerText(),
      "Erro (the page has no canvas to draw on) ao inicializar o sistema.\n" +
        "Pressione qualquer tecla para finalizar o sistema.");
    await page.context().close();
  });
});
