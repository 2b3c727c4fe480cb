// The page as browsers really treat it: pages that cannot run, the page's metadata, leaving with
// equations stored and text from input methods (headful.test.mjs has what needs a real window).
import assert from "node:assert/strict";
import fs from "node:fs";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

// Every panel of the page shown to the user, by id (the no-JavaScript one has none), and the text
// of each.
async function shown_panels(page) {
  const panels = page.locator(".panel");
  const out = [];
  for (let i = 0; i < (await panels.count()); i++) {
    const panel = panels.nth(i);
    if (await panel.isVisible())
      out.push({ id: (await panel.getAttribute("id")) || "", text: await panel.innerText() });
  }
  return out;
}

// Opens a page and collects what it reports: uncaught errors and console errors.
async function open_watched(browser, url, options = {}) {
  const context = await browser.newContext({ javaScriptEnabled: options.javascript !== false });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push("pageerror: " + e));
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warning")
      problems.push(`console ${m.type()}: ${m.text()}`);
  });
  if (options.init) await page.addInitScript(options.init);
  if (options.headers) {
    const body = fs.readFileSync(h.page_file);
    await page.route(url, (route) =>
      route.fulfill({
        status: 200,
        headers: { "content-type": "text/html; charset=utf-8", ...options.headers },
        body,
      }),
    );
  }
  await page.goto(url);
  return { page, context, problems };
}

// Whether closing the page makes the browser ask first; the page is closed either way.
async function asks_before_leaving(page) {
  const dialog = new Promise((resolve) => page.once("dialog", (d) => resolve(d)));
  const closed = page.waitForEvent("close").then(() => null);
  await page.close({ runBeforeUnload: true });
  const first = await Promise.race([dialog, closed]);
  if (!first) return false;
  assert.equal(first.type(), "beforeunload");
  await first.accept();
  await closed;
  return true;
}

async function keys(page, list) {
  for (const key of list) await h.press(page, key);
  await h.wait_idle(page);
}

describe("the page in real browsers", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test("a page that cannot run shows only its own message, and its code reports nothing", async () => {
    const cases = [
      { what: "JavaScript off", javascript: false, panel: "", text: /precisa de JavaScript/ },
      // A current browser without WebAssembly has had it switched off; an old one never had it.
      {
        what: "WebAssembly switched off",
        init: () => delete window.WebAssembly,
        panel: "wasm-off",
        text: /desligou/,
      },
      {
        what: "an old browser",
        init: () => delete window.WebAssembly && delete window.structuredClone,
        panel: "no-wasm",
        text: /navegador atual/,
      },
      // A server's strict policy blocks the page's inline script and style alike: the one
      // message that needs neither.
      {
        what: "a strict server policy",
        headers: { "content-security-policy": "default-src 'self'" },
        panel: "blocked",
        text: /proíbe o código escrito nela/,
        browser_reports: /Content Security Policy/,
      },
      // A Content Security Policy without 'wasm-unsafe-eval' forbids compiling WebAssembly.
      {
        what: "WebAssembly blocked by the page's policy",
        headers: {
          "content-security-policy":
            "default-src 'self'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:",
        },
        panel: "wasm-blocked",
        text: /proíbe o WebAssembly/,
        browser_reports: /WebAssembly/,
      },
      {
        what: "no canvas",
        init: () => (HTMLCanvasElement.prototype.getContext = () => null),
        panel: "no-canvas",
        text: /desenha num canvas/,
      },
    ];
    for (const c of cases) {
      const { page, context, problems } = await open_watched(browser, server.url, c);
      // The page's check has run once its panel shows (the one without JavaScript shows from
      // the start); the program would have started in its place.
      if (c.panel) await page.locator("#" + c.panel).waitFor({ state: "visible" });
      const panels = await shown_panels(page);
      assert.equal(panels.length, 1, `${c.what}: ${JSON.stringify(panels)}`);
      assert.equal(panels[0].id, c.panel, c.what);
      assert.match(panels[0].text, c.text, c.what);
      assert.equal(await page.locator("#screen").isVisible(), false, c.what);
      // The browser itself may say what its policy refused; the page's own code says nothing.
      const own = problems.filter(
        (p) => !(c.browser_reports && /^console error: /.test(p) && c.browser_reports.test(p)),
      );
      assert.deepEqual(own, [], c.what);
      await context.close();
    }
  });

  test("with WebAssembly off by the browser's JIT-less mode the page says it is switched off", async () => {
    const jitless = await h.launch("chromium", { args: ["--js-flags=--jitless"] });
    try {
      const { page, problems } = await open_watched(jitless, server.url);
      await page.locator("#wasm-off").waitFor({ state: "visible" });
      assert.deepEqual(
        (await shown_panels(page)).map((p) => p.id),
        ["wasm-off"],
      );
      assert.deepEqual(problems, []);
    } finally {
      await jitless.close();
    }
  });

  test("a control this browser or its embedding page does not allow is shown unavailable, with the reason", async () => {
    const cases = [
      // A page embedding the program without allow="fullscreen".
      {
        what: "full screen withheld by the embedding page",
        frame: true,
        id: "fullscreen",
        reason: /a página que inclui o Curvana não permite tela cheia/,
      },
      {
        what: "no Web Audio",
        id: "som",
        reason: /não oferece Web Audio/,
        init: () => {
          delete window.AudioContext;
          delete window.webkitAudioContext;
        },
      },
    ];
    for (const c of cases) {
      const context = await browser.newContext();
      const page = await context.newPage();
      if (c.init) await page.addInitScript(c.init);
      let app = page;
      if (c.frame) {
        await page.setContent(
          `<iframe src="${server.url}" style="width:1000px;height:700px;border:0"></iframe>`,
        );
        app = await (await page.waitForSelector("iframe")).contentFrame();
      } else {
        await page.goto(server.url);
      }
      await app.waitForFunction(() => window.curvanaPage && window.curvanaPage.settled());
      await app.evaluate(() => (window.curvanaPage.keyLog = []));
      const button = app.locator(`#${c.id}`);
      assert.equal(await button.getAttribute("aria-disabled"), "true", c.what);
      assert.match(await button.textContent(), /indisponível/, c.what);
      assert.match(await button.getAttribute("title"), c.reason, c.what);
      await button.click({ force: true }); // aria-disabled: a user can still press it
      await app.waitForFunction(() =>
        window.curvanaA11y.log.some((a) => a.about === "unavailable"),
      );
      assert.match(await app.locator("#unavailable-note").textContent(), c.reason, c.what);
      assert.match(await app.locator("#a11y-say").textContent(), c.reason, c.what);
      if (c.id === "fullscreen") {
        await app.locator("#screen").focus();
        await page.keyboard.press("F11"); // the key says the same, and the program sees none of it
        assert.equal(await app.evaluate(() => document.fullscreenElement), null);
        assert.deepEqual(await app.evaluate(() => window.curvanaPage.keyLog), [], c.what);
      } else {
        assert.equal(await app.evaluate(() => window.curvanaSound.on), false, c.what);
      }
      await context.close();
    }
  });

  test("the page asks for nothing but itself, speaks pt-BR, and its title says when the program has ended", async () => {
    const { page, context, problems } = await open_watched(browser, server.url);
    const requests = [];
    page.on("request", (r) => requests.push(r.url()));
    await h.wait_idle(page);
    assert.equal(await page.evaluate(() => document.documentElement.lang), "pt-BR");
    assert.match(
      await page.locator("link[rel=icon]").getAttribute("href"),
      /^data:image\/svg\+xml,/,
    );
    assert.equal(await page.title(), "Curvana");
    await keys(page, ["ArrowLeft", "Enter"]); // Sair
    await page.locator("#ended").waitFor({ state: "visible" });
    assert.equal(await page.title(), "Curvana \u2014 encerrado");
    assert.deepEqual(requests, [], "no request after the page itself (an icon, say)");
    assert.deepEqual(problems, []);
    await context.close();
  });

  test("a composition's committed text types its characters; an open composition types nothing", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    await keys(page, ["Enter"]); // Novo: the editor
    const cdp = await page.context().newCDPSession(page);
    // An input method's first key: it reaches the page as "Process".
    await cdp.send("Input.dispatchKeyEvent", {
      type: "rawKeyDown",
      key: "Process",
      code: "Digit2",
      windowsVirtualKeyCode: 229,
    });
    assert.equal(await page.evaluate(() => document.activeElement.id), "ime");
    await cdp.send("Input.imeSetComposition", { text: "2", selectionStart: 1, selectionEnd: 1 });
    await cdp.send("Input.imeSetComposition", { text: "2x", selectionStart: 2, selectionEnd: 2 });
    // The program has handled everything it was given: nothing typed.
    await h.wait_idle(page);
    assert.equal(await page.evaluate(() => window.curvanaPage.keysWaiting()), 0);
    assert.equal(
      h.compare("ime-open", h.scripted_render("ime-open", [13]), await h.canvas_indices(page)),
      "",
      "nothing typed while composing",
    );
    await cdp.send("Input.insertText", { text: "2x" }); // commits the composition
    // Text from an input method without a composition, as some commit a character at once.
    await cdp.send("Input.insertText", { text: "=\u00b2" });
    await h.wait_idle(page);
    await cdp.detach();
    // Keys still reach the program with the input method's field focused: Backspace and Enter.
    await keys(page, ["Backspace", "1", "Enter"]);
    const codes = [13, 50, 120, 61, 0xfd, 8, 49, 13];
    assert.equal(
      h.compare("ime", h.scripted_render("ime", codes), await h.canvas_indices(page)),
      "",
    );
    assert.deepEqual(errors, []);
    await page.context().close();
  });
});

// Leaving the page, in Chromium and in Firefox.
for (const name of h.BROWSERS) {
  describe(`leaving the page in ${name}`, () => {
    let server, browser;
    h.browser_suite((started) => ({ server, browser } = started), name);

    test("leaving asks first exactly while an equation is stored", async () => {
      const novo = (text) => ["Enter", ...text, "Enter"];
      const cases = [
        { what: "nothing stored", keys: [], asks: false },
        // The program counts a new equation from the moment its editor opens; what is typed
        // there would be lost too.
        { what: "a new equation being typed", keys: ["Enter", "x", "+", "1"], asks: true },
        {
          what: "a new equation typed, then cancelled",
          keys: ["Enter", "x", "+", "1", "Escape"],
          asks: false,
        },
        { what: "one equation stored", keys: novo("x+1=0"), asks: true },
        {
          what: "two stored, the plot screen showing",
          keys: [...novo("x+1=0"), ...novo("2s"), "ArrowLeft", "ArrowLeft", "Enter"],
          plotting: true,
          asks: true,
        },
        {
          what: "stored, then Limpar answered yes",
          keys: [...novo("x+1=0"), "ArrowLeft", "ArrowLeft", "ArrowLeft", "Enter", "s"],
          asks: false,
        },
        {
          what: "stored, then Limpar answered no",
          keys: [...novo("x+1=0"), "ArrowLeft", "ArrowLeft", "ArrowLeft", "Enter", "n"],
          asks: true,
        },
        { what: "stored, then Sair", keys: [...novo("x+1=0"), "ArrowLeft", "Enter"], asks: false },
      ];
      // Each case in a page of its own, one after the other: a page that asks holds the
      // browser's attention until answered.
      const asked = [];
      for (const c of cases) {
        const { page } = await h.open_page(browser, server.url);
        if (c.plotting) {
          // Left while the curves are drawn.
          for (const key of c.keys) await h.press(page, key);
          await page.waitForFunction(() => document.body.dataset.screen === "plot");
        } else {
          await keys(page, c.keys);
        }
        asked.push(await asks_before_leaving(page));
      }
      assert.deepEqual(
        cases.map((c, i) => [c.what, asked[i]]),
        cases.map((c) => [c.what, c.asks]),
      );
    });
  });
}
