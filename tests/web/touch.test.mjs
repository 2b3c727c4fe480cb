// Phones, tablets and the mouse in the page: the on-screen keypad, taps and clicks on the menu and
// the finished plot, gestures that type nothing, and a page that never scrolls.
import assert from "node:assert/strict";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

const PHONES = [
  { name: "phone portrait", viewport: { width: 375, height: 667 } },
  { name: "phone landscape", viewport: { width: 667, height: 375 } },
  { name: "tablet portrait", viewport: { width: 768, height: 1024 } },
];

// The menu buttons' boxes on the screen, corners inclusive.
const MENU = {
  Novo: [10, 30, 85, 50],
  Editar: [87, 30, 170, 50],
  Apagar: [172, 30, 248, 50],
  Anterior: [250, 30, 326, 50],
  Próximo: [328, 30, 406, 50],
  Limpar: [408, 30, 480, 50],
  Gráficos: [482, 30, 556, 50],
  Sair: [558, 30, 630, 50],
};
const centre = (name) => [(MENU[name][0] + MENU[name][2]) / 2, (MENU[name][1] + MENU[name][3]) / 2];

// A page on a touch device (or with a mouse when `touch` is false), once the program waits.
async function open_device(browser, url, viewport, touch = true) {
  const context = await browser.newContext({
    viewport,
    ...(touch ? { hasTouch: true, isMobile: true, deviceScaleFactor: 2 } : {}),
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url);
  await h.wait_idle(page);
  await page.evaluate(() => (window.curvanaPage.keyLog = []));
  return { page, context, errors };
}

// The page point at the middle of screen pixel (x, y) of the canvas.
async function page_point(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  return [box.x + ((x + 0.5) * box.width) / 640, box.y + ((y + 0.5) * box.height) / 480];
}

async function tap_screen(page, x, y) {
  const [px, py] = await page_point(page, x, y);
  await page.touchscreen.tap(px, py);
}

const key_button = (page, name) =>
  page.locator("#keypad").getByRole("button", { name, exact: true });

// Touch gestures sent as the touch screen sends them: a swipe from one page point to another in
// steps, or two fingers moving apart. The swipe comes to rest before the finger lifts: the
// browser takes a tap that follows a flick at once as stopping the flick, not as a tap.
async function swipe(page, from, to, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  const at = (t) => [{ x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0) });
  for (let i = 1; i <= steps; i++)
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(i / steps) });
  await new Promise((resolve) => setTimeout(resolve, 200));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(1) });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

async function pinch(page, [x, y]) {
  const cdp = await page.context().newCDPSession(page);
  const fingers = (d) => [
    { x: x - d, y, id: 1 },
    { x: x + d, y, id: 2 },
  ];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(2) });
  for (let d = 4; d <= 40; d += 4)
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(d) });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// Two fingers down on the point and lifted without moving, the second one first.
async function two_finger_tap(page, [x, y]) {
  const cdp = await page.context().newCDPSession(page);
  const first = { x: x - 2, y, id: 1 },
    second = { x: x + 2, y, id: 2 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first, second] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [second] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

async function expect_screen(page, name, codes) {
  await h.wait_idle(page);
  assert.equal(
    h.compare(name, h.scripted_render(name, codes), await h.canvas_indices(page)),
    "",
    name,
  );
}

describe("touch and mouse", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test("on phones and tablets the keypad shows beside or below the picture, its keys finger-sized", async () => {
    for (const { name, viewport } of PHONES) {
      const { page, context, errors } = await open_device(browser, server.url, viewport);
      await page.locator("#keypad").waitFor({ state: "visible" });
      assert.equal(await page.locator("#keytoggle").getAttribute("aria-pressed"), "true", name);
      const buttons = await page.locator("#keypad button").all();
      assert.equal(buttons.length, 28, name);
      for (const b of buttons) {
        const box = await b.boundingBox();
        const label = (await b.getAttribute("aria-label")) || (await b.innerText());
        assert.ok(
          box.width >= 44 && box.height >= 44,
          `${name}: ${label} is ${box.width}x${box.height}`,
        );
        assert.ok(
          box.x >= 0 &&
            box.y >= 0 &&
            box.x + box.width <= viewport.width &&
            box.y + box.height <= viewport.height,
          `${name}: ${label} off the page`,
        );
      }
      // The picture fits the stage; the keypad lies outside it, below in portrait, beside it in
      // landscape.
      const [stage, canvas, pad] = await Promise.all(
        ["#stage", "#screen", "#keypad"].map((s) => page.locator(s).boundingBox()),
      );
      assert.ok(
        canvas.x >= stage.x &&
          canvas.y >= stage.y &&
          canvas.x + canvas.width <= stage.x + stage.width &&
          canvas.y + canvas.height <= stage.y + stage.height,
        `${name}: canvas outside the stage`,
      );
      if (viewport.width > viewport.height)
        assert.ok(pad.x >= stage.x + stage.width, `${name}: keypad not beside the stage`);
      else assert.ok(pad.y >= stage.y + stage.height, `${name}: keypad not below the stage`);
      // The page has nothing to scroll, the keys no selectable text.
      const page_fits = await page.evaluate(() => [
        document.documentElement.scrollWidth <= innerWidth &&
          document.documentElement.scrollHeight <= innerHeight,
        getComputedStyle(document.getElementById("keypad")).userSelect,
        getComputedStyle(document.querySelector("#keypad button")).touchAction,
      ]);
      assert.deepEqual(page_fits, [true, "none", "manipulation"], name);
      assert.deepEqual(errors, [], name);
      await context.close();
    }
  });

  test("each keypad button sends the codes of the key it stands for", async () => {
    const { page, context, errors } = await open_device(browser, server.url, PHONES[0].viewport);
    // [button's accessible name, the keyboard key]. The arrows come first, in pairs, and Enter
    // late, so no command but Novo runs; Escape then leaves the editor.
    const table = [
      ["opção anterior do menu", "ArrowLeft"],
      ["próxima opção do menu", "ArrowRight"],
      ["0", "0"],
      ["1", "1"],
      ["2", "2"],
      ["3", "3"],
      ["4", "4"],
      ["5", "5"],
      ["6", "6"],
      ["7", "7"],
      ["8", "8"],
      ["9", "9"],
      ["mais", "+"],
      ["menos", "-"],
      ["igual", "="],
      ["abre parêntese", "("],
      ["fecha parêntese", ")"],
      ["x", "x"],
      ["y", "y"],
      ["ao quadrado", "<"],
      ["seno", "s"],
      ["cosseno", "c"],
      ["tangente", "t"],
      ["S, sim", "Shift+S"],
      ["N, não", "Shift+N"],
      ["apagar o último", "Backspace"],
      ["Enter, confirmar", "Enter"],
      ["Esc, cancelar ou retornar", "Escape"],
    ];
    assert.equal(
      table.length,
      await page.locator("#keypad button").count(),
      "every button in the table",
    );
    for (const [button, key] of table) {
      await h.press(page, key);
      await key_button(page, button).tap();
    }
    const log = await page.evaluate(() => window.curvanaPage.keyLog);
    assert.equal(log.length, 2 * table.length);
    table.forEach(([button, key], i) => {
      assert.equal(log[2 * i + 1].keypad, true);
      assert.deepEqual(log[2 * i + 1].codes, log[2 * i].codes, `${button} against ${key}`);
    });
    // They reached the program as typed: the same screen as the keys twice over.
    await expect_screen(
      page,
      "keypad-codes",
      log.flatMap((e) => e.codes),
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("by taps alone: Novo, x²−4=0 on the keypad, Gráficos plots, a tap on the plot returns", async () => {
    for (const { name, viewport } of PHONES) {
      const { page, context, errors } = await open_device(browser, server.url, viewport);
      const tag = name.replace(/ /g, "-");
      await tap_screen(page, ...centre("Novo"));
      for (const button of ["x", "ao quadrado", "menos", "4", "igual", "0", "Enter, confirmar"])
        await key_button(page, button).tap();
      const typed = [13, 120, 60, 45, 52, 61, 48, 13];
      await expect_screen(page, `${tag}-typed`, typed);
      // The highlight is on Novo: Gráficos is two to the left, round the end.
      await tap_screen(page, ...centre("Gráficos"));
      const plotted = [...typed, 0, 75, 0, 75, 13];
      await expect_screen(page, `${tag}-plotted`, plotted);
      await tap_screen(page, 200, 300);
      await expect_screen(page, `${tag}-returned`, [...plotted, 27]);
      assert.deepEqual(errors, [], name);
      await context.close();
    }
  });

  test("taps off the buttons, taps while the editor is open, swipes and pinches type nothing; the page never scrolls", async () => {
    const { page, context, errors } = await open_device(browser, server.url, PHONES[0].viewport);
    const pad = await page.locator("#keypad").boundingBox();
    const codes = [];
    await tap_screen(page, 86, 40); // between Novo and Editar
    await tap_screen(page, 300, 150); // the board
    await tap_screen(page, 300, 10); // the title bar
    // A swipe along the menu, one that starts on a button and leaves it, one up the keypad, one
    // across the whole page, and a pinch on the picture.
    await swipe(page, await page_point(page, 30, 40), await page_point(page, 600, 40));
    await swipe(
      page,
      await page_point(page, ...centre("Limpar")),
      await page_point(page, 440, 200),
    );
    await swipe(
      page,
      [pad.x + pad.width / 2, pad.y + pad.height - 10],
      [pad.x + pad.width / 2, pad.y + 5],
    );
    await swipe(page, [5, 660], [370, 5], 20);
    await expect_screen(page, "gestures-nothing", codes);
    // In the editor a tap on the menu does nothing (were it Enter, it would store the 7); the
    // keypad types.
    await tap_screen(page, ...centre("Novo"));
    await key_button(page, "7").tap();
    codes.push(13, 55);
    await tap_screen(page, ...centre("Sair"));
    await swipe(page, await page_point(page, 100, 100), await page_point(page, 300, 100));
    await expect_screen(page, "gestures-editor", codes);
    await key_button(page, "Esc, cancelar ou retornar").tap();
    codes.push(27);

    const scrolled = await page.evaluate(() => [
      window.scrollX,
      window.scrollY,
      document.scrollingElement.scrollTop,
      document.scrollingElement.scrollLeft,
      visualViewport.offsetLeft,
      visualViewport.offsetTop,
    ]);
    assert.deepEqual(scrolled, [0, 0, 0, 0, 0, 0], "scroll offsets");
    // Two fingers on a menu button type nothing; a pinch there may zoom the page, but types
    // nothing either.
    await two_finger_tap(page, await page_point(page, ...centre("Limpar")));
    await pinch(page, await page_point(page, ...centre("Limpar")));
    await expect_screen(page, "gestures-pinch", codes);
    const log = await page.evaluate(() => window.curvanaPage.keyLog);
    assert.deepEqual(
      log.filter((e) => e.pointer).map((e) => e.strokes),
      [1],
      "one tap reached the program",
    );
    assert.equal(page.url(), server.url, "no swipe went back through the history");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("with a mouse the keypad is hidden until its control shows it; keys keep working beside it", async () => {
    const { page, context, errors } = await open_device(
      browser,
      server.url,
      { width: 1024, height: 768 },
      false,
    );
    assert.equal(await page.evaluate(() => matchMedia("(pointer: coarse)").matches), false);
    assert.equal(await page.locator("#keypad").isVisible(), false);
    assert.equal(await page.locator("#keytoggle").getAttribute("aria-pressed"), "false");
    const hidden = await page.locator("#screen").boundingBox();

    await page.click("#keytoggle");
    await page.locator("#keypad").waitFor({ state: "visible" });
    // The picture makes room: it lies clear of the keypad.
    const [shown, pad] = await Promise.all(
      ["#screen", "#keypad"].map((s) => page.locator(s).boundingBox()),
    );
    assert.ok(
      shown.x + shown.width <= pad.x || shown.y + shown.height <= pad.y,
      "the picture under the keypad",
    );
    assert.ok(shown.width <= hidden.width);

    // Keypad clicks and keys mixed: neither the keypad nor the control keeps the focus.
    await key_button(page, "próxima opção do menu").click();
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    await page.keyboard.press("ArrowRight"); // the highlight on Apagar
    // Right and middle clicks and a drag type nothing; a click on Próximo runs it from there.
    const [sx, sy] = await page_point(page, ...centre("Sair"));
    await page.mouse.click(sx, sy, { button: "right" });
    await page.mouse.click(sx, sy, { button: "middle" });
    const [nx, ny] = await page_point(page, ...centre("Novo"));
    await page.mouse.move(nx, ny);
    await page.mouse.down();
    await page.mouse.move(nx + 60, ny, { steps: 5 });
    await page.mouse.up();
    const [px, py] = await page_point(page, ...centre("Próximo"));
    await page.mouse.click(px, py);
    await expect_screen(page, "mouse", [0, 77, 0, 77, 0, 77, 0, 77, 13]);

    // The choice is remembered, both ways.
    await page.reload();
    await h.wait_idle(page);
    assert.equal(await page.locator("#keypad").isVisible(), true);
    assert.equal(await page.evaluate(() => localStorage.getItem("curvana.teclado")), "1");
    await page.click("#keytoggle");
    assert.equal(await page.locator("#keypad").isVisible(), false);
    await page.reload();
    await h.wait_idle(page);
    assert.equal(await page.locator("#keypad").isVisible(), false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("on a touch device the keypad's control hides it, and the choice outlasts a reload", async () => {
    const { page, context } = await open_device(browser, server.url, PHONES[0].viewport);
    const small = await page.locator("#screen").boundingBox();
    await page.locator("#keytoggle").tap();
    assert.equal(await page.locator("#keypad").isVisible(), false);
    await page.reload();
    await h.wait_idle(page);
    assert.equal(await page.locator("#keypad").isVisible(), false);
    assert.equal(await page.locator("#keytoggle").getAttribute("aria-pressed"), "false");
    const large = await page.locator("#screen").boundingBox();
    assert.ok(
      large.height >= small.height,
      "the picture keeps at least its size without the keypad",
    );
    await context.close();
  });
});
