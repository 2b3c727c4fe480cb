// The README's pictures of the page, taken from the built page in Chromium: on a phone in
// portrait two equations entered by taps on the menu and the keypad, in landscape their plot; in
// a laptop's browser window the same equations typed, the page's buttons beside the picture.
//   node tests/web/phone-screenshots.mjs [DIR]      (make web-screenshots: DIR is docs/)
import path from "node:path";

import * as h from "./harness.mjs";

const dir = path.resolve(process.argv[2] || path.join(h.root, "docs"));
const server = await h.serve();
const browser = await h.launch();
try {
  {
    const context = await browser.newContext({ viewport: { width: 1366, height: 657 } });
    const page = await context.newPage();
    await page.goto(server.url);
    await h.wait_idle(page);
    for (const text of ["x<-4=0", "2x+4=0"]) {
      await page.keyboard.press("Enter");
      for (const ch of text) await page.keyboard.press(ch);
      await page.keyboard.press("Enter");
    }
    await h.wait_idle(page);
    const file = path.join(dir, "page-laptop.png");
    await page.screenshot({ path: file });
    console.log(`${path.relative(process.cwd(), file)}  <-  1366x657, keys`);
    await context.close();
  }
  for (const [name, viewport, plot] of [
    ["phone-portrait", { width: 375, height: 667 }, false],
    ["phone-landscape", { width: 667, height: 375 }, true],
  ]) {
    const context = await browser.newContext({
      viewport,
      hasTouch: true,
      isMobile: true,
      deviceScaleFactor: 2,
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await h.wait_idle(page);
    const tap_screen = async (x, y) => {
      const box = await page.locator("#screen").boundingBox();
      await page.touchscreen.tap(
        box.x + ((x + 0.5) * box.width) / 640,
        box.y + ((y + 0.5) * box.height) / 480,
      );
      await h.wait_idle(page);
    };
    const keys = async (...names) => {
      for (const n of names)
        await page.locator("#keypad").getByRole("button", { name: n, exact: true }).tap();
      await h.wait_idle(page);
    };
    await tap_screen(47, 40); // Novo
    await keys("x", "ao quadrado", "menos", "4", "igual", "0", "Enter, confirmar");
    await tap_screen(47, 40);
    await keys("2", "x", "mais", "4", "igual", "0", "Enter, confirmar");
    if (plot) await tap_screen(519, 40); // Gráficos
    // The last key's pressed look fades first.
    await page.waitForFunction(() => !document.querySelector("#keypad .pressed"));
    const file = path.join(dir, `${name}.png`);
    await page.screenshot({ path: file });
    console.log(
      `${path.relative(process.cwd(), file)}  <-  ${viewport.width}x${viewport.height}, taps`,
    );
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
