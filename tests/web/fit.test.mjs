// The picture fills the page's stage on the screens schools have, at their pixel ratios: what the
// browser shows, sampled at every screen pixel's centre, is the scripted render; the picture
// covers the stage's limiting dimension on whole device pixels; on these screens the controls fit
// in a margin beside or above the picture and take it no room.
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";

import { PNG } from "pngjs";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

// Where the stage and the canvas are, in device pixels, from the page's own layout; `backing`
// the size of the frame the canvas shows, two renderings of the page later (web/glue.js draws
// through an OffscreenCanvas, whose frame the canvas takes as the page renders).
function layout(page) {
  return page.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const dpr = window.devicePixelRatio;
    const s = document.getElementById("stage").getBoundingClientRect();
    const canvas = document.getElementById("screen");
    const c = canvas.getBoundingClientRect();
    const shown = await createImageBitmap(canvas);
    return {
      dpr,
      stage: { x: s.left * dpr, y: s.top * dpr, w: s.width * dpr, h: s.height * dpr },
      canvas: { x: c.left * dpr, y: c.top * dpr, w: c.width * dpr, h: c.height * dpr },
      backing: [shown.width, shown.height],
      placement: window.curvanaFit.placement,
      bar: window.curvanaFit.bar,
    };
  });
}

// "" when the page shows the expected screen filling its stage; otherwise what is wrong. `shoot`
// gives the page as a PNG in device pixels.
async function check(page, label, expected, shoot = () => page.screenshot()) {
  const at = await layout(page);
  const { stage, canvas } = at;
  const problems = [];
  const whole = (v) => Math.abs(v - Math.round(v)) < 0.02;
  if (![canvas.x, canvas.y, canvas.w, canvas.h].every(whole))
    problems.push(`canvas not on whole device pixels: ${JSON.stringify(canvas)}`);
  const byWidth = stage.w * 3 <= stage.h * 4;
  const short = Math.floor(byWidth ? stage.w - canvas.w : stage.h - canvas.h);
  if (short > 2 || short < 0)
    problems.push(`the picture misses ${short} device pixels of the stage`);
  if (Math.abs(canvas.w * 3 - canvas.h * 4) > 8) problems.push(`not 4:3: ${canvas.w}x${canvas.h}`);
  const x = Math.round(canvas.x),
    y = Math.round(canvas.y);
  const w = Math.round(canvas.w),
    h_ = Math.round(canvas.h);
  if (
    Math.abs(2 * (x - stage.x) - (stage.w - w)) > 2 ||
    Math.abs(2 * (y - stage.y) - (stage.h - h_)) > 2
  )
    problems.push(`not centred: ${JSON.stringify(at)}`);
  if (!at.placement[4] && (at.backing[0] !== w || at.backing[1] !== h_))
    problems.push(`a fraction drawn at ${at.backing} and stretched to ${w}x${h_}`);
  const shot = PNG.sync.read(await shoot());
  const index = new Map(h.PALETTE.map((rgb, i) => [rgb, i]));
  const pixel = (px, py) => {
    const o = 4 * (py * shot.width + px);
    return (shot.data[o] << 16) | (shot.data[o + 1] << 8) | shot.data[o + 2];
  };
  const seen = new Uint8Array(640 * 480);
  for (let sy = 0; sy < 480; sy++)
    for (let sx = 0; sx < 640; sx++) {
      const v = index.get(
        pixel(x + Math.floor(((2 * sx + 1) * w) / 1280), y + Math.floor(((2 * sy + 1) * h_) / 960)),
      );
      seen[sy * 640 + sx] = v === undefined ? 255 : v;
    }
  const diff = h.compare(label, expected, seen);
  if (diff) problems.push(diff);
  // The margins are black but for the page's controls. (At a fractional viewport in device
  // pixels the screenshot's last row or column is only partly the page's.)
  const full_w = Math.floor(stage.w + 1e-6),
    full_h = Math.floor(stage.h + 1e-6);
  const mid = Math.floor(y + h_ / 2),
    centre = Math.floor(x + w / 2);
  const [bx, by, bw, bh] = at.bar;
  const on_bar = (px, py) => px >= bx && px < bx + bw && py >= by && py < by + bh;
  for (let px = 0; px < full_w; px++)
    if ((px < x || px >= x + w) && !on_bar(px, mid) && pixel(px, mid) !== 0) {
      problems.push(`margin pixel (${px}, ${mid}) is ${pixel(px, mid).toString(16)}`);
      break;
    }
  for (let py = 0; py < full_h; py++)
    if ((py < y || py >= y + h_) && !on_bar(centre, py) && pixel(centre, py) !== 0) {
      problems.push(`margin pixel (${centre}, ${py}) is ${pixel(centre, py).toString(16)}`);
      break;
    }
  return problems.join("\n");
}

describe("the picture fills the page", () => {
  let server, browser, expected;
  before(async () => {
    server = await h.serve();
    browser = await h.launch();
    expected = h.scripted_render("fit-start", []);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("maximised windows of common laptops and a phone, at their pixel ratios", async () => {
    const cases = [
      [{ width: 1920, height: 970 }, 1],
      [{ width: 1536, height: 730 }, 1.25],
      [{ width: 1280, height: 620 }, 1.5],
      [{ width: 1440, height: 800 }, 2],
      [{ width: 375, height: 667 }, 2],
    ];
    const results = await Promise.all(
      cases.map(async ([viewport, dpr]) => {
        const label = `fit-${viewport.width}x${viewport.height}@${dpr}`;
        const { page, errors } = await h.open_page(browser, server.url, {
          viewport,
          deviceScaleFactor: dpr,
        });
        const problems = await check(page, label, expected);
        await page.context().close();
        return [label, problems, errors];
      }),
    );
    for (const [label, problems, errors] of results) {
      assert.equal(problems, "", label);
      assert.deepEqual(errors, [], label);
    }
  });

  test("a change of pixel ratio without a resize refits the picture", async () => {
    const viewport = { width: 1536, height: 730 };
    const { page, errors } = await h.open_page(browser, server.url, { viewport });
    assert.equal(await check(page, "fit-ratio-before", expected), "");
    const before = (await layout(page)).canvas;
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Emulation.setDeviceMetricsOverride", {
      ...viewport,
      deviceScaleFactor: 1.25,
      mobile: false,
    });
    await page.waitForFunction(() => window.devicePixelRatio === 1.25);
    await page.waitForFunction((w) => window.curvanaFit.placement[2] !== w, before.w);
    // Playwright's own screenshot keeps the ratio it set up; the protocol's follows the change.
    const shoot = async () =>
      Buffer.from((await cdp.send("Page.captureScreenshot", { format: "png" })).data, "base64");
    assert.equal(await check(page, "fit-ratio-after", expected, shoot), "");
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("Escala inteira gives whole-number pixels, is remembered, and the program sees none of it", async () => {
    const viewport = { width: 1536, height: 730 };
    const { page, context, errors } = await h.open_page(browser, server.url, {
      viewport,
      deviceScaleFactor: 1.25,
    });
    await page.evaluate(() => (window.curvanaPage.keyLog = []));
    assert.equal((await layout(page)).placement[4], 0, "a fraction at first");
    // From the keyboard: the chord presses the button.
    await page.keyboard.press("Alt+Shift+KeyE");
    await page.waitForFunction(() => window.curvanaFit.placement[4] === 1);
    assert.equal(await page.locator("#whole").getAttribute("aria-pressed"), "true");
    const at = await layout(page);
    assert.deepEqual([at.canvas.w, at.canvas.h], [640, 480], "912 device pixels high: scale 1");
    assert.equal(await page.evaluate(() => localStorage.getItem("curvana.escalaInteira")), "1");
    assert.deepEqual(await page.evaluate(() => window.curvanaPage.keyLog), []);
    // The next visit keeps it; the mouse turns it off again.
    const again = await context.newPage();
    await again.goto(server.url);
    await h.wait_idle(again);
    assert.equal((await layout(again)).placement[4], 1);
    await again.locator("#whole").click();
    await again.waitForFunction(() => window.curvanaFit.placement[4] === 0);
    assert.equal(await again.evaluate(() => localStorage.getItem("curvana.escalaInteira")), "0");
    assert.equal(await check(again, "fit-whole-off", expected), "");
    assert.deepEqual(errors, []);
    await context.close();
  });
});
