// The page's own controls at the sizes students and teachers have: always in sight, never over a
// point of the picture, inside the viewport with labels that fit and 44-pixel targets, the keypad
// too; a tap or click on the picture does only what the picture shows; printing gives the
// picture alone, whole and as large as the paper allows.
import assert from "node:assert/strict";
import { describe } from "node:test";
import zlib from "node:zlib";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

// Browser windows of laptops and projectors, phones upright and on their side.
const SIZES = [
  { width: 1366, height: 657 },
  { width: 1280, height: 610, dpr: 1.5 },
  { width: 1024, height: 650 },
  { width: 1280, height: 689 },
  { width: 390, height: 844, touch: true },
  { width: 844, height: 390, touch: true },
  { width: 320, height: 568, touch: true },
  { width: 568, height: 320, touch: true },
  { width: 360, height: 640, touch: true },
  { width: 640, height: 360, touch: true },
  { width: 375, height: 667, touch: true },
];
const label = (s) => `${s.width}x${s.height}${s.dpr ? "@" + s.dpr : ""}${s.touch ? " touch" : ""}`;

// The upper half of each menu button of the screen, where the controls used to float.
const MENU_TOP = { Próximo: [367, 33], Sair: [594, 32] };

// A page at size `s`. Firefox (over WebDriver BiDi) emulates no touch screen: there the keypad
// is shown by its control's remembered choice instead, and taps are clicks.
async function open_size(browser, url, s) {
  if (browser.browserName === "firefox") {
    const init = s.touch ? () => localStorage.setItem("curvana.teclado", "1") : undefined;
    const opened = await h.open_page(browser, url, {
      viewport: { width: s.width, height: s.height },
      deviceScaleFactor: s.dpr || (s.touch ? 2 : 1),
      init,
    });
    await opened.page.evaluate(() => (window.curvanaPage.keyLog = []));
    return { ...opened, downloads: null };
  }
  const context = await browser.newContext({
    viewport: { width: s.width, height: s.height },
    deviceScaleFactor: s.dpr || (s.touch ? 2 : 1),
    ...(s.touch ? { hasTouch: true, isMobile: true } : {}),
  });
  const page = await context.newPage();
  const errors = [],
    downloads = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("download", (d) => downloads.push(d.suggestedFilename()));
  await page.goto(url);
  await h.wait_idle(page);
  await page.evaluate(() => (window.curvanaPage.keyLog = []));
  return { page, context, errors, downloads };
}

// Everything wrong with the controls and the keypad as laid out, as lines of text.
function layout_problems(page) {
  return page.evaluate(() => {
    const problems = [];
    const canvas = document.getElementById("screen");
    const c = canvas.getBoundingClientRect();
    const bar = document.getElementById("bar");
    const style = getComputedStyle(bar);
    if (style.visibility !== "visible" || style.opacity !== "1" || style.display === "none")
      problems.push(`the controls are not in sight: ${style.visibility} ${style.opacity}`);
    const buttons = [...document.querySelectorAll("#bar button, #keypad button")].filter(
      (b) => b.getClientRects().length > 0,
    );
    // Teclado, Escala inteira, Guardar imagem, Tela cheia, Som, Compartilhar, Salvar equações.
    if (buttons.filter((b) => b.closest("#bar")).length !== 7) problems.push("not seven controls");
    const eps = 0.01;
    for (const b of buttons) {
      const r = b.getBoundingClientRect();
      const name = b.getAttribute("aria-label") || b.textContent;
      if (
        r.left < -eps ||
        r.top < -eps ||
        r.right > innerWidth + eps ||
        r.bottom > innerHeight + eps
      )
        problems.push(
          `"${name}" leaves the viewport: ${r.left},${r.top} to ${r.right},${r.bottom}`,
        );
      if (r.width < 44 - eps || r.height < 44 - eps)
        problems.push(`"${name}" is ${r.width}x${r.height}`);
      if (b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight)
        problems.push(
          `"${name}" does not hold its label: ${b.scrollWidth}x${b.scrollHeight} in ` +
            `${b.clientWidth}x${b.clientHeight}`,
        );
      if (r.left < c.right && c.left < r.right && r.top < c.bottom && c.top < r.bottom)
        problems.push(`"${name}" overlaps the picture`);
    }
    // Every point of the picture is the picture's, at a step of a few pixels and at its edges.
    const step = Math.max(2, Math.floor(c.width / 160));
    const xs = [],
      ys = [];
    for (let x = c.left + 0.5; x < c.right - 1; x += step) xs.push(x);
    for (let y = c.top + 0.5; y < c.bottom - 1; y += step) ys.push(y);
    (xs.push(c.right - 1), ys.push(c.bottom - 1));
    let taken = 0,
      first = "";
    for (const x of xs)
      for (const y of ys) {
        const at = document.elementFromPoint(x, y);
        if (at !== canvas) {
          if (!taken++) first = `(${x}, ${y}) is ${at && (at.id || at.tagName)}`;
        }
      }
    if (taken)
      problems.push(`${taken} points of the picture are not the picture's, the first ${first}`);
    return problems.join("\n");
  });
}

// The largest image in a PDF (8-bit RGB, deflated, as Chromium prints a canvas) as palette
// indices, each of the 640x480 screen pixels read at its centre.
function printed_indices(pdf) {
  const text = pdf.toString("latin1");
  let best = null;
  for (const m of text.matchAll(/<<([^>]*?\/Subtype\s*\/Image[^>]*?)>>\s*stream\r?\n/g)) {
    const w = Number(/\/Width\s+(\d+)/.exec(m[1])[1]),
      ht = Number(/\/Height\s+(\d+)/.exec(m[1])[1]);
    if (best && best.w * best.h >= w * ht) continue;
    const start = m.index + m[0].length;
    best = {
      w,
      h: ht,
      data: zlib.inflateSync(pdf.subarray(start, text.indexOf("endstream", start))),
    };
  }
  assert.ok(best, "no image in the printed page");
  assert.equal(best.data.length, best.w * best.h * 3, "an 8-bit RGB image");
  return h.sampled_indices(best.data, best.w, best.h, 3);
}

for (const name of h.BROWSERS)
  describe(`the page's controls in ${name}`, () => {
    let server, browser;
    h.browser_suite((s) => ({ server, browser } = s), name);
    const firefox = name === "firefox";

    test("at every size: in sight, clear of the picture, inside the viewport, labels fitting, 44-pixel targets", async () => {
      const results = await Promise.all(
        SIZES.map(async (s) => {
          const { page, context, errors } = await open_size(browser, server.url, s);
          const problems = await layout_problems(page);
          const shown = await page.evaluate(
            () => document.getElementById("keypad").getClientRects().length > 0,
          );
          await context.close();
          return [label(s), problems, errors, shown];
        }),
      );
      for (const [size, problems, errors, keypad] of results) {
        assert.equal(problems, "", size);
        assert.deepEqual(errors, [], size);
        assert.equal(
          keypad,
          size.endsWith("touch"),
          `${size}: the keypad is shown on touch screens`,
        );
      }
    });

    test("a tap or click on the picture's menu does what the menu shows, and nothing sticks", async () => {
      const results = await Promise.all(
        SIZES.map(async (s) => {
          const { page, context, errors, downloads } = await open_size(browser, server.url, s);
          const at = async ([x, y]) => {
            const box = await page.evaluate(() => {
              const r = document.getElementById("screen").getBoundingClientRect();
              return { x: r.left, y: r.top, width: r.width, height: r.height };
            });
            const px = box.x + ((x + 0.5) * box.width) / 640,
              py = box.y + ((y + 0.5) * box.height) / 480;
            if (s.touch && !firefox) await page.touchscreen.tap(px, py);
            else await page.mouse.click(px, py);
            await h.wait_idle(page);
          };
          // Próximo twice, then Sair: each reaches the program as the menu's own strokes.
          await at(MENU_TOP.Próximo);
          await at(MENU_TOP.Próximo);
          const summary = await page.evaluate(() => window.curvanaA11y.view.summary);
          await at(MENU_TOP.Sair);
          const state = await page.evaluate(() => ({
            ended: window.curvanaPage.ended,
            full: document.fullscreenElement !== null,
            stored: [
              localStorage.getItem("curvana.teclado"),
              localStorage.getItem("curvana.escalaInteira"),
              localStorage.getItem("curvana.som"),
            ],
            pointer: window.curvanaPage.keyLog.filter((e) => e.pointer).length,
          }));
          await context.close();
          // (Firefox's driver reports no downloads: there the remembered choices tell what was pressed.)
          return [
            label(s),
            { third: summary.includes("Equação 3 selecionada"), ...state, downloads, errors },
          ];
        }),
      );
      for (const [size, got] of results)
        assert.deepEqual(
          got,
          {
            third: true,
            ended: true,
            full: false,
            stored: [firefox && size.endsWith("touch") ? "1" : null, null, "0"],
            pointer: 3,
            downloads: firefox ? null : [],
            errors: [],
          },
          size,
        );
    });

    test(
      "printed on A4 and Letter: the picture alone, whole, 4:3, as wide as the paper allows, on one page",
      { skip: firefox && "Firefox's driver has no print emulation" },
      async () => {
        // The printable area at 96 pixels an inch, the page's margins of 12 mm taken off.
        const margin = (12 / 25.4) * 96;
        const papers = [
          {
            format: "A4",
            width: (210 / 25.4) * 96 - 2 * margin,
            height: (297 / 25.4) * 96 - 2 * margin,
          },
          { format: "Letter", width: 8.5 * 96 - 2 * margin, height: 11 * 96 - 2 * margin },
        ];
        const { page, context, errors } = await open_size(browser, server.url, SIZES[0]);
        await page.keyboard.press("Enter"); // Novo: the editor open, something of the program's own to print
        await h.wait_idle(page);
        const expected = h.scripted_render("print", [13]);
        for (const paper of papers) {
          await page.emulateMedia({ media: "print" });
          await page.setViewportSize({
            width: Math.floor(paper.width),
            height: Math.floor(paper.height),
          });
          const seen = await page.evaluate(() => {
            const c = document.getElementById("screen").getBoundingClientRect();
            const visible = [...document.body.querySelectorAll("*")]
              .filter(
                (e) =>
                  e.getClientRects().length > 0 && getComputedStyle(e).visibility === "visible",
              )
              .map((e) => e.id);
            return {
              x: c.left,
              y: c.top,
              w: c.width,
              h: c.height,
              visible,
              background: getComputedStyle(document.body).backgroundColor,
            };
          });
          const what = `${paper.format}: ${JSON.stringify(seen)}`;
          assert.deepEqual(seen.visible, ["stage", "screen"], what);
          assert.equal(seen.background, "rgb(255, 255, 255)", what);
          assert.ok(Math.abs(seen.w - Math.floor(paper.width)) < 1 && seen.x >= 0, what);
          assert.ok(
            Math.abs(seen.w * 3 - seen.h * 4) < 4 && seen.y >= 0 && seen.y + seen.h <= paper.height,
            what,
          );
          const pdf = await page.pdf({ format: paper.format });
          assert.equal(
            pdf.toString("latin1").match(/\/Type\s*\/Page\b/g).length,
            1,
            `${paper.format}: one page`,
          );
          // What is printed is the picture the canvas shows (drawn through an OffscreenCanvas,
          // web/glue.js): the largest image of the page, sampled at each screen pixel's centre.
          assert.equal(
            h.compare(`print-${paper.format}`, expected, printed_indices(pdf)),
            "",
            paper.format,
          );
        }
        assert.deepEqual(errors, []);
        await context.close();
      },
    );
  });
