// Sets of equations by link: a link's set gives the screen typing it gives, a refused one types
// nothing, "Compartilhar" gives a link that opens the same screen afresh, "Salvar equações" the
// lines, and a changed link asks before it replaces stored equations.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs"; // each with a deadline

// Six equations of the six kinds as a student types them (tests/e2e/given/six.keys), and the
// same set in a link, the squared sign written "²", "<" and "^2", with spaces, "+" as it is and
// percent-encoded.
const six_keys = path.join(h.root, "tests/e2e/given/six.keys");
const six_codes = h.codes_of(h.parse_script(fs.readFileSync(six_keys, "utf8")));
const six_link =
  "#eq=x%C2%B2%20-%204x%20%2B%203%20%3D%200;2x+4=0;(x-1)%3C%2B(y%2B2)%5E2%3D9;5s;" + "2%2B3c;t";

const note = (page) => page.locator("#share-note").textContent();
const said = (page) => page.locator("#share-said").textContent();
// The note is in view, among the controls, and neither it nor any control covers the picture.
async function note_beside_picture(page) {
  const [note_box, bar, picture] = await page.evaluate(() => {
    const r = (el) => {
      const b = el.getBoundingClientRect();
      return [b.left, b.top, b.right, b.bottom];
    };
    return [
      r(document.getElementById("share-note")),
      r(document.getElementById("bar")),
      r(document.getElementById("screen")),
    ];
  });
  const overlaps = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  return note_box[2] > note_box[0] && !overlaps(bar, picture) && !overlaps(note_box, picture);
}
const stored = (page) => page.evaluate(() => _curvana_equations_stored());

describe("sets of equations by link", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test("a link's six equations give the screen typing them gives, from a server and a file", async () => {
    const expected = h.scripted_render("six-typed", six_codes);
    const file_url = pathToFileURL(h.page_file).href;
    for (const [where, url] of [
      ["http", server.url],
      ["file", file_url],
    ]) {
      const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
      const page = await context.newPage();
      const errors = [],
        requests = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      page.on("request", (r) => requests.push(r.url()));
      await page.goto(url + six_link);
      await h.wait_idle(page);
      assert.equal(
        h.compare(`link-six-${where}`, expected, await h.canvas_indices(page)),
        "",
        where,
      );
      assert.equal(await stored(page), 6);
      // No network: the page asks for itself and nothing else.
      assert.deepEqual(
        requests.map((r) => r.split("#")[0]),
        [url],
        where,
      );
      assert.deepEqual(errors, []);
      // The user's own keys come after the set: Novo with six stored only restores the idle
      // message, as typing it would.
      await h.press(page, "Enter");
      await h.wait_idle(page);
      assert.equal(
        h.compare(
          `link-six-then-key-${where}`,
          h.scripted_render("six-then-enter", [...six_codes, 13]),
          await h.canvas_indices(page),
        ),
        "",
      );
      await context.close();
    }
  });

  test("a refused link names the text and the character and types nothing", async () => {
    const start = h.scripted_render("start", []);
    const cases = [
      ["#eq=2x%2B4%3D0;2x*3%3D0", 'equação "2x*3=0": "*" não é um caractere do editor'],
      ["#eq=X%3D2", 'equação "X=2": "X" não é um caractere do editor'],
      ["#eq=x%3D%C3%A9", 'equação "x=é": "é" não é um caractere do editor'],
      ["#eq=x%5E3%3D8", 'equação "x^3=8": "^" não é um caractere do editor'],
      ["#eq=x%E9", 'equação "x\ufffd": o byte 0xE9 não é texto UTF-8'],
      ["#eq=1;2;3;4;5;6;7", "7 equações: cabem no máximo 6"],
      [
        "#eq=x%2Bx%2Bx%2Bx%2Bx%2Bx%2Bx%2Bx%2Bx%2Bx%2Bx",
        'equação "x+x+x+x+x+x+x+x+x+x+x": mais de 20 caracteres',
      ],
      // Enter inside a text would confirm it early and send the rest to the menu.
      ["#eq=2x%0D%2B4%3D0", 'equação "2x\r+4=0": U+000D não é um caractere do editor'],
    ];
    for (const [fragment, message] of cases) {
      const { page, errors } = await h.open_page(browser, server.url + fragment);
      const shown = await note(page);
      // An invalid byte reaches the page as the replacement character.
      assert.equal(shown, `Link não aberto: ${message}. Nenhuma equação foi digitada.`, fragment);
      // Shown beside the picture and said by the status region.
      assert.ok(
        await note_beside_picture(page),
        `${fragment}: the note is shown beside the picture`,
      );
      assert.equal(await said(page), shown);
      assert.equal(await page.locator("#share-said").getAttribute("role"), "status");
      assert.equal(await stored(page), 0, fragment);
      assert.equal(h.compare("link-refused", start, await h.canvas_indices(page)), "", fragment);
      assert.deepEqual(errors, []);
      await page.context().close();
    }
  });

  test("Compartilhar copies the link of a typed set, which opens the same screen in a fresh page", async () => {
    const { page, context, errors } = await h.open_page(browser, server.url);
    await context.grantPermissions(["clipboard-read", "clipboard-write"], {
      origin: new URL(server.url).origin,
    });
    for (const line of h.parse_script(fs.readFileSync(six_keys, "utf8")))
      for (const key of line.keys || []) await h.press(page, key.key);
    await h.wait_idle(page);
    const button = page.locator("#share");
    const box = await button.boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `Compartilhar is ${box.width}x${box.height}`);
    const before = await page.evaluate(() => curvanaFit.placement.join());
    await button.click();
    await page.waitForFunction(() => document.getElementById("share-said").textContent !== "");
    // Said, and shown on the button itself: nothing moves.
    assert.equal(await said(page), "Link das 6 equações copiado.");
    assert.equal(await button.textContent(), "Copiado ✓");
    assert.equal(await page.evaluate(() => curvanaFit.placement.join()), before);
    // After a mouse click the keys go back to the program.
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "share");
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(link.startsWith(server.url + "#eq="), link);
    assert.deepEqual(errors, []);
    await context.close();

    const fresh = await h.open_page(browser, link);
    assert.equal(
      h.compare(
        "shared-link",
        h.scripted_render("six-typed", six_codes),
        await h.canvas_indices(fresh.page),
      ),
      "",
    );
    assert.deepEqual(fresh.errors, []);
    await fresh.context.close();
  });

  test("where the clipboard is refused the link stands selected; Tab and Enter reach the control", async () => {
    const refuse = () => {
      navigator.clipboard.writeText = () =>
        Promise.reject(new DOMException("refused", "NotAllowedError"));
    };
    const { page, errors } = await h.open_page(
      browser,
      server.url + "#eq=2x%2B4%3D0;x%C2%B2-4%3D0",
      { init: refuse },
    );
    const focused = () => page.evaluate(() => document.activeElement.id);
    for (let i = 0; i < 10 && (await focused()) !== "share"; i++) await page.keyboard.press("Tab");
    assert.equal(await focused(), "share", "Tab reaches Compartilhar");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.activeElement.id === "share-link");
    const field = await page.evaluate(() => {
      const f = document.getElementById("share-link");
      return {
        value: f.value,
        selected: f.value.substring(f.selectionStart, f.selectionEnd),
        label: f.getAttribute("aria-label"),
      };
    });
    assert.equal(field.value, server.url + "#eq=2x%2B4%3D0;x%C2%B2-4%3D0");
    assert.equal(field.selected, field.value);
    assert.equal(field.label, "Link das equações");
    assert.equal(await note(page), "Copie o link selecionado (Ctrl+C).");
    assert.ok(await note_beside_picture(page));
    // Escape leaves the field, which goes; the program kept its screen.
    await page.keyboard.press("Escape");
    assert.equal(await page.locator("#share-link").isHidden(), true);
    assert.equal(await stored(page), 2);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("with the editor open, Compartilhar asks to finish the equation first", async () => {
    const { page, errors } = await h.open_page(browser, server.url + "#eq=t");
    await h.press(page, "Enter"); // Novo: the editor open in panel 2
    await h.press(page, "x");
    await h.wait_idle(page);
    await page.locator("#share").click();
    assert.equal(
      await note(page),
      "Termine a equação no editor (Enter ou Esc) antes de compartilhar.",
    );
    assert.equal(await page.locator("#share-link").isHidden(), true);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("Salvar equações writes the set one equation a line; with none, a note says so", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    await page.locator("#save").click();
    assert.equal(await note(page), "Nenhuma equação para compartilhar.");
    assert.ok(await note_beside_picture(page));
    await page.context().close();

    const typed = await h.open_page(
      browser,
      server.url + "#eq=2x%2B4%3D0;x%C2%B2-4%3D0;(x-1)<%2By<%3D4",
    );
    const [download] = await Promise.all([
      typed.page.waitForEvent("download"),
      typed.page.locator("#save").click(),
    ]);
    assert.equal(download.suggestedFilename(), "curvana-equacoes.txt");
    assert.equal(await typed.page.locator("#save").textContent(), "Salvo ✓");
    const text = fs.readFileSync(await download.path(), "utf8");
    assert.equal(text, "# Equações do Curvana, uma por linha\n2x+4=0\nx²-4=0\n(x-1)²+y²=4\n");
    assert.deepEqual([...errors, ...typed.errors], []);
    await typed.context.close();
  });

  test("a changed link asks before it replaces stored equations, and not when none is stored", async () => {
    const first = "#eq=2x%2B4%3D0;t",
      second = "#eq=x%C2%B2-4%3D0";
    const first_codes = [13, ..."2x+4=0".split("").map((c) => c.charCodeAt(0)), 13, 13, 116, 13];
    const second_codes = [13, 120, 60, 45, 52, 61, 48, 13];
    const { page, errors } = await h.open_page(browser, server.url + first);
    const dialogs = [];
    const answer = { accept: false };
    page.on("dialog", (d) => {
      dialogs.push([d.type(), d.message()]);
      answer.accept ? d.accept() : d.dismiss();
    });
    // Declined: the page keeps its set, and its address says so again.
    await page.evaluate((f) => (location.hash = f), second);
    await page.waitForFunction(() => location.hash === "#eq=2x%2B4%3D0;t");
    assert.deepEqual(dialogs, [
      ["confirm", "Trocar as equações desta página pelas do novo link? As atuais se perdem."],
    ]);
    await h.wait_idle(page);
    assert.equal(
      h.compare(
        "link-kept",
        h.scripted_render("link-first", first_codes),
        await h.canvas_indices(page),
      ),
      "",
    );
    // Accepted: the page starts afresh with the new set, asking nothing more on the way.
    answer.accept = true;
    await page.evaluate(() => (window.beforeReplacing = true));
    await page.evaluate((f) => (location.hash = f), second);
    await page.waitForFunction(
      () => !window.beforeReplacing && window.curvanaPage && window.curvanaPage.settled(),
      null,
      { timeout: 60000, polling: 20 },
    );
    assert.equal(dialogs.length, 2);
    assert.equal(
      h.compare(
        "link-replaced",
        h.scripted_render("link-second", second_codes),
        await h.canvas_indices(page),
      ),
      "",
    );
    // A refused link changes nothing and asks nothing.
    await page.evaluate(() => (location.hash = "#eq=2x*3"));
    await page.waitForFunction(() => location.hash === "#eq=x%C2%B2-4%3D0");
    assert.match(await note(page), /"\*" não é um caractere do editor/);
    assert.equal(dialogs.length, 2);
    assert.deepEqual(errors, []);
    await page.context().close();

    // Nothing stored: no question, the new set is entered.
    const empty = await h.open_page(browser, server.url);
    let asked = false;
    empty.page.on("dialog", (d) => {
      asked = true;
      d.dismiss();
    });
    await empty.page.evaluate(() => (window.beforeReplacing = true));
    await empty.page.evaluate((f) => (location.hash = f), second);
    await empty.page.waitForFunction(
      () => !window.beforeReplacing && window.curvanaPage && window.curvanaPage.settled(),
      null,
      { timeout: 60000, polling: 20 },
    );
    assert.equal(asked, false);
    assert.equal(
      h.compare(
        "link-into-empty",
        h.scripted_render("link-second", second_codes),
        await h.canvas_indices(empty.page),
      ),
      "",
    );
    await empty.context.close();
  });
});

describe("sets of equations by link in Firefox ESR", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started), "firefox");

  test("a link's six equations give the screen typing them gives, from a server and a file", async () => {
    const expected = h.scripted_render("six-typed", six_codes);
    for (const [where, url] of [
      ["http", server.url],
      ["file", pathToFileURL(h.page_file).href],
    ]) {
      const { page, context, errors } = await h.open_page(browser, url + six_link);
      assert.equal(
        h.compare(`firefox-link-six-${where}`, expected, await h.canvas_indices(page)),
        "",
        where,
      );
      assert.deepEqual(errors, [], where);
      await context.close();
    }
    const { page, context } = await h.open_page(browser, server.url + "#eq=x²=4;2x*3");
    // (The Firefox page has no locators: the note read by script.)
    const shown = await page.evaluate(() => document.getElementById("share-note").textContent);
    assert.equal(
      shown,
      'Link não aberto: equação "2x*3": "*" não é um caractere do editor. ' +
        "Nenhuma equação foi digitada.",
    );
    assert.equal(await stored(page), 0);
    await context.close();
  });
});
