// The page around the program: the keyboard mapping, the canvas's scale and full screen, the
// closing screen after "Sair", opening from disk, and pages that cannot run the program.
import assert from "node:assert/strict";
import { pathToFileURL } from "node:url";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

describe("the browser page", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test("Ctrl+H erases a character and opens nothing: the page stays the only tab and keeps the focus", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    for (const key of ["Enter", "5", "Control+ArrowRight", "Control+h"]) await h.press(page, key);
    await h.wait_idle(page);
    assert.equal(
      h.compare(
        "ctrl-h",
        h.scripted_render("ctrl-h", [13, 53, 0, 116, 8]),
        await h.canvas_indices(page),
      ),
      "",
    );
    assert.equal(page.context().pages().length, 1);
    assert.deepEqual(await page.evaluate(() => [document.hasFocus(), document.activeElement.id]), [
      true,
      "screen",
    ]);
    // Ctrl+M stores the equation as Enter does.
    await h.press(page, "Control+m");
    await h.wait_idle(page);
    assert.equal(
      h.compare(
        "ctrl-m",
        h.scripted_render("ctrl-m", [13, 53, 0, 116, 8, 13]),
        await h.canvas_indices(page),
      ),
      "",
    );
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("Tab moves the focus to the page's controls and Shift+Tab back to the program", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    const focused = () => page.evaluate(() => document.activeElement.id);
    const on_bar_button = () => page.evaluate(() => document.activeElement.matches("#bar button"));
    assert.equal(await focused(), "screen");
    await page.keyboard.press("Tab");
    assert.equal(await on_bar_button(), true);
    // Keys typed on the button are the button's, not the program's.
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "screen");
    await page.keyboard.press("ArrowLeft");
    await h.wait_idle(page);
    assert.equal(
      h.compare("tab-back", h.scripted_render("tab-back", [0, 75]), await h.canvas_indices(page)),
      "",
    );
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("keys typed during a plot wait in a buffer of 15 strokes; more are dropped", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    // Novo, x²+y²=1 (a circle of 2 000 steps), then Gráficos.
    for (const key of ["Enter", "x", "<", "+", "y", "<", "=", "1", "Enter"])
      await h.press(page, key);
    for (let i = 0; i < 6; i++) await h.press(page, "ArrowRight");
    await h.wait_idle(page);
    await h.press(page, "Enter");
    for (let i = 0; i < 16; i++) await h.press(page, "x");
    await h.press(page, "ArrowUp");
    const waiting = await page.evaluate(() => [
      window.curvanaPage.idle(),
      window.curvanaPage.keysWaiting(),
    ]);
    assert.deepEqual(waiting, [false, 15], "still plotting, 15 codes kept");
    await h.wait_idle(page); // the plot done, all 15 read: the plot screen waits for Escape
    await h.press(page, "Escape");
    await h.wait_idle(page);
    const codes = [
      13,
      120,
      60,
      43,
      121,
      60,
      61,
      49,
      13,
      ...Array(6).fill([0, 77]).flat(),
      13,
      ...Array(15).fill(120),
      27,
    ];
    assert.equal(
      h.compare("type-ahead", h.scripted_render("type-ahead", codes), await h.canvas_indices(page)),
      "",
    );
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("with Escala inteira the canvas has the largest whole-number scale that fits, with sharp pixels", async () => {
    const whole = () => localStorage.setItem("curvana.escalaInteira", "1");
    for (const [viewport, scale] of [
      [{ width: 1400, height: 1100 }, 2],
      [{ width: 1560, height: 960 }, 2], // the controls in the margin beside the picture
      [{ width: 1400, height: 960 }, 1], // no margin holds them: they take their room
      [{ width: 1000, height: 1400 }, 1],
      [{ width: 2000, height: 1500 }, 3],
    ]) {
      const { page } = await h.open_page(browser, server.url, { viewport, init: whole });
      const box = await page.locator("#screen").boundingBox();
      assert.deepEqual(
        [box.width, box.height],
        [640 * scale, 480 * scale],
        JSON.stringify(viewport),
      );
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width);
      const rendering = await page
        .locator("#screen")
        .evaluate((c) => getComputedStyle(c).imageRendering);
      assert.equal(rendering, "pixelated");
      await page.context().close();
    }
    // Smaller than 640x480: the fraction that fits, aspect kept, with the option or without.
    for (const init of [whole, undefined]) {
      const { page } = await h.open_page(browser, server.url, {
        viewport: { width: 480, height: 600 },
        init,
      });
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
    await page.click("#fullscreen");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await full(), true);
    assert.deepEqual(await page.evaluate(() => window.curvanaPage.keyLog), []);
    // The menu is where it was: Enter did not reach it.
    assert.equal(
      h.compare("fullscreen", h.scripted_render("fullscreen", []), await h.canvas_indices(page)),
      "",
    );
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
    assert.equal(
      h.compare("again", h.scripted_render("again", []), await h.canvas_indices(page)),
      "",
    );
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
    // (A browser of today without it has had it switched off: see browser.test.mjs.)
    await page.locator("#wasm-off").waitFor({ state: "visible" });
    assert.match(await page.locator("#wasm-off").innerText(), /precisa de WebAssembly/);
    assert.equal(await page.locator("#failed").isVisible(), false);
    await page.context().close();
  });

  test("when the screen's canvas gives nothing to draw on the start-up failure text appears on the page", async () => {
    // Canvases work (the page's own check passes), but the screen's gives no context when the
    // program opens it: neither the canvas itself nor the OffscreenCanvas it hands its control to.
    const { page } = await h.open_page(browser, server.url, {
      wait: false,
      init: () => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (...args) {
          return this.id === "screen" ? null : get.apply(this, args);
        };
        const transfer = HTMLCanvasElement.prototype.transferControlToOffscreen;
        if (transfer)
          HTMLCanvasElement.prototype.transferControlToOffscreen = function () {
            const offscreen = transfer.call(this);
            if (this.id === "screen") offscreen.getContext = () => null;
            return offscreen;
          };
      },
    });
    await page.locator("#failed").waitFor({ state: "visible" });
    await page.waitForFunction(() =>
      /finalizar o sistema/.test(document.getElementById("output").textContent),
    );
    assert.equal(
      await page.locator("#output").innerText(),
      "Erro (the page has no canvas to draw on) ao inicializar o sistema.\n" +
        "Pressione qualquer tecla para finalizar o sistema.",
    );
    await page.context().close();
  });
});

// The same keys in Chromium and in Firefox.
for (const name of h.BROWSERS) {
  describe(`keys in ${name}`, () => {
    let server, browser;
    h.browser_suite((started) => ({ server, browser } = started), name);

    test("keys give the PC's codes; the program takes only the keys it has a use for, the browser keeps the rest", async () => {
      const { page, errors } = await h.open_page(browser, server.url);
      // An observer after the page's own handler: what the browser is left to do with each key.
      await page.evaluate(() => {
        window.curvanaPage.keyLog = [];
        window.seen = [];
        window.addEventListener("keydown", (e) => {
          if (!["Shift", "Control", "Alt"].includes(e.key)) window.seen.push(e.defaultPrevented);
        });
      });
      // [Playwright key, the PC's codes, taken by the program]. At the menu, where none of these
      // runs a command: arrows come in pairs so that the highlight ends where it began, and no 13
      // (Enter, Ctrl+M) is among them. The keypad as Playwright presses it has Num Lock off.
      const table = [
        ["Escape", [27], true],
        ["Backspace", [8], true],
        ["ArrowDown", [0, 80], true],
        ["ArrowUp", [0, 72], true],
        ["ArrowRight", [0, 77], true],
        ["ArrowLeft", [0, 75], true],
        ["Control+ArrowLeft", [0, 115], true],
        ["Control+ArrowRight", [0, 116], true],
        ["Control+ArrowUp", [], false],
        ["Alt+ArrowLeft", [], false],
        ["Home", [0, 71], false],
        ["End", [0, 79], false],
        ["PageUp", [0, 73], false],
        ["PageDown", [0, 81], false],
        ["Insert", [0, 82], false],
        ["Delete", [0, 83], true],
        ["Control+Home", [0, 119], false],
        ["F1", [0, 59], false],
        ["F2", [0, 60], true],
        ["F3", [0, 61], true],
        ["F4", [0, 62], false],
        ["F6", [0, 64], true],
        ["F10", [0, 68], false],
        ["F12", [], false],
        ["Shift+F6", [0, 89], false],
        ["Control+F6", [0, 99], true],
        ["Alt+F6", [0, 109], false],
        ["Alt+F7", [0, 110], true],
        ["Alt+x", [0, 45], true],
        ["Alt+1", [0, 120], true],
        ["Alt+f", [0, 33], false],
        ["Alt+d", [0, 32], false],
        ["Control+a", [1], false],
        ["Control+c", [3], true],
        ["Control+h", [8], true],
        ["Control+z", [26], false],
        ["Control+2", [0, 3], true],
        ["Control+BracketLeft", [27], true],
        ["Control+Backspace", [127], false],
        ["Control+Enter", [10], false],
        ["x", [120], true],
        ["Shift+X", [88], false],
        ["2", [50], true],
        ["<", [60], true],
        ["@", [64], true],
        ["+", [43], true],
        ["(", [40], true],
        [" ", [32], false],
        ["a", [97], false],
        ["\u00e7", [0x87], false],
        ["\u00b2", [0xfd], false],
        // WebDriver's keypad has Num Lock on: its digits.
        ...(name === "firefox"
          ? [
              ["Numpad7", [55], true],
              ["Numpad8", [56], true],
              ["Numpad2", [50], true],
            ]
          : [
              ["Numpad7", [0, 71], false],
              ["Numpad8", [0, 72], true],
              ["Numpad2", [0, 80], true],
            ]),
        // No use to the program, but kept from the browser: Firefox's Quick Find would take the
        // keys after them.
        ["/", [47], true],
        ["'", [39], true],
      ];
      for (const [key] of table) await h.press(page, key);
      // Keys that are no character and no key of the console give nothing.
      // (WebDriver has no key value for Caps Lock and the menu key.)
      const locks = name === "firefox" ? [] : ["CapsLock", "ContextMenu"];
      for (const key of ["Shift", "Control", "Alt", ...locks]) await page.keyboard.press(key);
      const log = await page.evaluate(() => window.curvanaPage.keyLog);
      const giving = table.filter(([, codes]) => codes.length > 0);
      assert.deepEqual(
        log.map((e) => e.codes),
        giving.map(([, codes]) => codes),
      );
      assert.deepEqual(
        log.map((e) => e.prevented),
        giving.map(([, , taken]) => taken),
      );
      // What the browser saw: kept from it exactly the keys the program took.
      const seen = await page.evaluate(() => window.seen);
      assert.deepEqual(
        seen.slice(0, table.length),
        table.map(([, , taken]) => taken),
      );
      assert.deepEqual(
        seen.slice(table.length),
        locks.map(() => false),
      );
      // None of the taken keys does anything at the menu, and none of the others reached it.
      await h.wait_idle(page);
      assert.equal(
        h.compare("key-table", h.scripted_render("key-table", []), await h.canvas_indices(page)),
        "",
      );
      assert.deepEqual(errors, []);
      await page.context().close();
    });

    test("each of the page's buttons, pressed from the keyboard, hands the keys back to the program", async () => {
      const { page, errors } = await h.open_page(browser, server.url);
      const ids = await page.evaluate(() =>
        [...document.querySelectorAll("#bar button")].map((b) => b.id),
      );
      assert.ok(ids.includes("whole") && ids.includes("som"), ids.join(" "));
      for (const id of ids) {
        for (const key of ["Enter", " "]) {
          // Tab from the picture to the button, as a keyboard user gets there.
          await page.evaluate(() => document.getElementById("screen").focus());
          for (
            let i = 0;
            i < 16 && (await page.evaluate(() => document.activeElement.id)) !== id;
            i++
          )
            await page.keyboard.press("Tab");
          assert.equal(
            await page.evaluate(() => document.activeElement.id),
            id,
            `${id} reached by Tab`,
          );
          await page.evaluate(() => (window.curvanaPage.keyLog = []));
          await page.keyboard.press(key);
          await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
          await page.waitForFunction(() => !document.fullscreenElement);
          // Two arrows that end where they began: the menu's highlight moves and comes back.
          await h.press(page, "ArrowRight");
          await h.press(page, "ArrowLeft");
          await h.wait_idle(page);
          assert.deepEqual(
            await page.evaluate(() => window.curvanaPage.keyLog.map((k) => k.codes)),
            [
              [0, 77],
              [0, 75],
            ],
            `the arrows after ${JSON.stringify(key)} on ${id}`,
          );
        }
      }
      assert.deepEqual(errors, []);
      await page.context().close();
    });

    test("/ and ' open no find bar: x/2'+1 in the editor types x2+1", async () => {
      const { page, errors } = await h.open_page(browser, server.url);
      for (const key of ["Enter", "x", "/", "2", "'", "+", "1"]) await h.press(page, key);
      await h.wait_idle(page);
      assert.equal(
        h.compare(
          `${name}-quick-find`,
          h.scripted_render(`${name}-quick-find`, [13, 120, 50, 43, 49]),
          await h.canvas_indices(page),
        ),
        "",
      );
      assert.deepEqual(
        await page.evaluate(() => [document.hasFocus(), document.activeElement.id]),
        [true, "screen"],
      );
      assert.deepEqual(errors, []);
      await page.context().close();
    });
  });
}
