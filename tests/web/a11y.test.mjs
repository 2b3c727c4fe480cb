// The page's mirror of the screen as assistive technology reads it: Chromium's accessibility
// tree (DevTools protocol, Accessibility.getFullAXTree) after each step of a session, its live
// regions, the announcements against the desktop build's for the same keys, and the focus.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

const announce_tool =
  process.env.CURVANA_ANNOUNCE || path.join(h.root, "build/tests/curvana-announce");

// What the accessibility tree offers: the canvas's description, the menu list's items, each
// region's paragraphs, and the text of each live region.
async function read_tree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const role = (n) => n.role?.value;
  const name = (n) => n.name?.value ?? "";
  const prop = (n, p) => (n.properties || []).find((x) => x.name === p)?.value.value;
  const visible = nodes.filter((n) => !n.ignored);
  // The words under a node, from its static texts, in order.
  const text = (n) => {
    if (!n || n.ignored) return "";
    if (role(n) === "StaticText") return name(n);
    return (n.childIds || [])
      .map((id) => text(byId.get(id)))
      .filter((t) => t !== "")
      .join(" ");
  };
  const tree = { canvas: null, menu: null, panels: {}, live: {} };
  for (const n of visible) {
    if (role(n) === "application") ((tree.canvas = name(n)), (tree.summary = text(n)));
    if (role(n) === "list" && name(n) === "Menu")
      tree.menu = (n.childIds || []).map((id) => text(byId.get(id))).filter((t) => t !== "");
    if (role(n) === "region")
      tree.panels[name(n)] = (n.childIds || []).map((id) => text(byId.get(id)));
    const live = prop(n, "live");
    if (live && live !== "off" && prop(n, "liveRoot") === undefined) {
      const key = name(n) || "say";
      tree.live[key] = text(n);
    }
  }
  return tree;
}

// The DOM attributes the tree leaves out: which menu item and which panel are current.
function currents(page) {
  return page.evaluate(() => ({
    item: document.querySelector("#a11y-menu [aria-current=true]")?.textContent ?? null,
    panel:
      document.querySelector("#a11y-panels [aria-current=true]")?.getAttribute("aria-label") ??
      null,
  }));
}

const idle = "Selecione uma opção no menu e tecle Enter.";
const empty = (n) => [`Equação ${n}`, ["vazia"]];
const board = (first) => Object.fromEntries([["Equação 1", first], ...[2, 3, 4, 5, 6].map(empty)]);
const menu = ["Novo", "Editar", "Apagar", "Anterior", "Próximo", "Limpar", "Gráficos", "Sair"];

describe("the page mirrors the screen for assistive technology", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test("menu, Novo, an analysis, Apagar's question and a plot, step by step", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    const codes = [];
    const step = async (keys) => {
      for (const k of keys) {
        const t = h.translate_key(k);
        codes.push(...t.codes);
        await h.press(page, t.key);
      }
      await h.wait_idle(page);
      await page.waitForFunction(() => window.curvanaA11y.quiet());
      // The keys went to the program and the focus stayed where they keep reaching it: on the
      // canvas, which has it from the start.
      assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
      return read_tree(page);
    };

    let tree = await step([]);
    assert.deepEqual(tree.menu, menu);
    assert.deepEqual(tree.panels, board(["vazia"]));
    assert.equal(tree.live["Linha de estado"], idle);
    // The canvas, an application that takes keys, keeps its name; its content is the summary.
    assert.equal(tree.canvas, "Curvana");
    assert.equal(tree.summary, "Tela principal do Curvana, menu em Novo, Equação 1 selecionada.");
    assert.deepEqual(await currents(page), { item: "Novo", panel: "Equação 1" });

    tree = await step(["Right"]);
    assert.equal(tree.live.say, "Editar");
    assert.deepEqual(await currents(page), { item: "Editar", panel: "Equação 1" });

    tree = await step(["Left", "Return"]); // Novo: the editor in panel 1
    assert.deepEqual(tree.panels["Equação 1"], ["Digite a equação:", "vazio"]);
    assert.equal(
      tree.live["Linha de estado"],
      "Digite a equação e tecle Enter para confirmar ou Esc para cancelar.",
    );
    assert.equal(tree.canvas, "Curvana");
    assert.equal(
      tree.summary,
      "Tela principal do Curvana, menu em Novo, Equação 1 selecionada, editor aberto.",
    );

    tree = await step(["x", "less", "minus", "4", "equal", "0"]);
    assert.equal(tree.live.say, "Novo. Equação 1: Digite a equação:"); // Left and Enter at once
    assert.deepEqual(tree.panels["Equação 1"], ["Digite a equação:", "x ao quadrado -4=0"]);
    assert.equal(await page.locator("#a11y-editor").textContent(), "x ao quadrado -4=0");

    tree = await step(["Return"]); // the analysis
    const analysis = [
      "2º Grau:",
      "x ao quadrado -4=0",
      "A equação possui duas",
      "raízes:",
      "x'=+2.00",
      "x''=-2.00",
    ];
    assert.deepEqual(tree.panels, board(analysis));
    assert.equal(
      tree.live.say,
      "Equação 1: 2º Grau: x ao quadrado -4=0. A equação possui " +
        "duas raízes: x'=+2.00 x''=-2.00",
    );
    assert.equal(tree.live["Linha de estado"], idle);

    // Apagar asks: the status region holds the question, which interrupts, while it is asked.
    tree = await step(["Down", "Down", "Return"]);
    assert.equal(
      tree.live["Linha de estado"],
      "Deseja apagar a equação atual? S para sim, N para não",
    );
    assert.equal(await page.locator("#a11y-status").getAttribute("aria-live"), "assertive");
    assert.equal(tree.live.say, "Apagar");

    tree = await step(["n"]);
    assert.equal(tree.live["Linha de estado"], idle);
    assert.equal(await page.locator("#a11y-status").getAttribute("aria-live"), "polite");
    assert.deepEqual(tree.panels, board(analysis));

    // Gráficos: the progress while the curve is drawn, the hint once it is.
    for (const k of ["Down", "Down", "Down", "Down", "Return"]) {
      const t = h.translate_key(k);
      codes.push(...t.codes);
      await h.press(page, t.key);
    }
    // The progress region comes into view with the plot screen and is filled after it.
    await page.waitForFunction(
      () =>
        document.body.dataset.screen === "plot" &&
        document.getElementById("a11y-plot").textContent !== "",
    );
    tree = await read_tree(page);
    assert.equal(tree.menu, null, "the main screen's parts leave with it");
    assert.deepEqual(tree.panels, {});
    assert.equal(tree.live["Gráficos"], "desenhando a equação 1 de 1: 2º Grau, x ao quadrado -4=0");
    assert.equal(tree.canvas, "Curvana");
    tree = await step([]);
    assert.equal(tree.live["Gráficos"], "Tecle Esc para retornar.");
    assert.equal(tree.summary, "Tela de gráficos, todas as curvas desenhadas.");

    tree = await step(["Escape"]);
    assert.deepEqual(tree.panels, board(analysis));
    assert.equal(
      tree.live.say,
      "Gráficos. Equação 1: 2º Grau: x ao quadrado -4=0. A equação " +
        "possui duas raízes: x'=+2.00 x''=-2.00",
    );

    // Everything the page was told is what the desktop build tells for the same keys.
    const log = await page.evaluate(() => window.curvanaA11y.log);
    const desktop = execFileSync(announce_tool, codes.map(String), { encoding: "utf8" })
      .trim()
      .split("\n")
      .flatMap((line) => JSON.parse(line));
    assert.deepEqual(log, desktop);

    // Nothing of the mirror can take the focus from the program.
    const focusable = await page.evaluate(
      () => [...document.querySelectorAll("#a11y *")].filter((e) => e.tabIndex >= 0).length,
    );
    assert.equal(focusable, 0);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  test("a held key is told once, when it settles", async () => {
    const { page, errors } = await h.open_page(browser, server.url);
    await page.waitForFunction(() => window.curvanaA11y.quiet());
    // Every text the live regions are given from now on.
    await page.evaluate(() => {
      window.spoken = [];
      for (const id of ["a11y-say", "a11y-status", "a11y-editor"])
        new MutationObserver(() => {
          const t = document.getElementById(id).textContent;
          if (t) window.spoken.push([id, t]);
        }).observe(document.getElementById(id), {
          childList: true,
          characterData: true,
          subtree: true,
        });
    });
    // Right held down: its first press and 20 repeats at the keyboard's rate, 33 ms apart.
    const cdp = await page.context().newCDPSession(page);
    const arrow = { key: "ArrowRight", code: "ArrowRight", windowsVirtualKeyCode: 39 };
    for (let i = 0; i <= 20; i++) {
      await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", autoRepeat: i > 0, ...arrow });
      await new Promise((resolve) => setTimeout(resolve, 33));
    }
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...arrow });
    await h.wait_idle(page);
    await page.waitForFunction(() => window.curvanaA11y.quiet());
    // 21 moves round the eight buttons: from Novo to Limpar, said once.
    assert.deepEqual(await page.evaluate(() => window.spoken), [["a11y-say", "Limpar"]]);
    assert.equal(
      await page.evaluate(() => window.curvanaA11y.log.length),
      3 + 21,
      "each move was seen",
    );
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  // A screen reader picks browse or focus mode as the page's load ends, which comes before the
  // program starts: the focus must be in the application by then, and stay on the same element.
  test("while the program loads, the focus is on the application, which reads the loading note", async () => {
    const { page, errors } = await h.open_page(browser, server.url, {
      wait: false,
      init: h.hold_program_start,
    });
    await page.waitForLoadState("load");
    const focused = () =>
      page.evaluate(() => ({
        id: document.activeElement.id,
        running: window.curvanaPage.running,
      }));
    assert.deepEqual(await focused(), { id: "screen", running: false });
    const loading = await read_tree(page);
    assert.equal(loading.canvas, "Curvana");
    assert.equal(loading.summary, "Carregando o Curvana…");
    // The note is read once, in the application; the page's own copy, seen, is not read again.
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    await cdp.detach();
    const notes = nodes.filter(
      (n) => !n.ignored && n.role?.value === "StaticText" && /Carregando/.test(n.name?.value),
    );
    assert.equal(notes.length, 1);
    const app = nodes.find((n) => !n.ignored && n.role?.value === "application");
    assert.equal(app.properties.find((p) => p.name === "focused")?.value.value, true);
    // No trap: Tab leaves it (nothing else of the page takes the focus before the program runs),
    // and the program's start puts the focus back on it.
    await page.keyboard.press("Tab");
    assert.notEqual((await focused()).id, "screen");
    await page.evaluate(() => window.curvanaTestStart());
    await h.wait_idle(page);
    assert.deepEqual(await focused(), { id: "screen", running: true });
    const running = await read_tree(page);
    assert.equal(running.canvas, "Curvana");
    assert.match(running.summary, /^Tela principal do Curvana/);
    assert.deepEqual(errors, []);
    await page.context().close();
  });
});

// What any browser needs to speak each announcement: every region told something has its live
// setting written out (Firefox gives role="alert" none of its own), and is on show before its
// text arrives (Firefox speaks none of the text a region brings when it appears), with every
// command and line of the mirror an item of its own for reading line by line.
for (const name of h.BROWSERS) {
  describe(`announcements in ${name}`, () => {
    let server, browser;
    h.browser_suite((started) => ({ server, browser } = started), name);

    test("each live region is on show a frame before its text changes, and says so itself", async () => {
      // A frame counter, and for each region the frame it came into view and each change of its
      // text, seen by an observer of the whole mirror.
      const watch = () => {
        window.liveWatch = { frame: 0, changes: [], shownAt: {}, last: {} };
        const w = window.liveWatch;
        const tick = () => (w.frame++, requestAnimationFrame(tick));
        requestAnimationFrame(tick);
        const ids = ["a11y-say", "a11y-editor", "a11y-status", "a11y-plot"];
        const on_show = (e) => {
          for (; e; e = e.parentElement) if (e.hidden) return false;
          return true;
        };
        const look = () => {
          for (const id of ids) {
            const e = document.getElementById(id);
            if (!e) continue;
            const now = on_show(e);
            if (!now) delete w.shownAt[id];
            else if (!(id in w.shownAt)) w.shownAt[id] = w.frame;
            if (e.textContent !== (w.last[id] ?? "")) {
              w.last[id] = e.textContent;
              if (e.textContent !== "")
                w.changes.push({
                  id,
                  text: e.textContent,
                  frame: w.frame,
                  shownAt: now ? w.shownAt[id] : null,
                });
            }
          }
        };
        document.addEventListener("DOMContentLoaded", () => {
          look();
          new MutationObserver(look).observe(document.getElementById("a11y"), {
            subtree: true,
            childList: true,
            characterData: true,
            attributes: true,
            attributeFilter: ["hidden"],
          });
        });
      };
      const { page, errors } = await h.open_page(browser, server.url, { init: watch });
      const live = await page.evaluate(() =>
        ["a11y-say", "a11y-editor", "a11y-status", "a11y-plot"].map((id) => [
          id,
          document.getElementById(id).getAttribute("aria-live"),
        ]),
      );
      assert.deepEqual(live, [
        ["a11y-say", "polite"],
        ["a11y-editor", "polite"],
        ["a11y-status", "polite"],
        ["a11y-plot", "polite"],
      ]);
      // Novo x²-4=0; Apagar asked and refused; Gráficos to the end and back; Limpar asked and
      // refused.
      // (Each question is let settle before its answer: a question answered in the same burst
      // of keys is never told.)
      const keys = [
        "Enter",
        "x",
        "<",
        "-",
        "4",
        "=",
        "0",
        "Enter",
        "ArrowRight",
        "ArrowRight",
        "Enter",
      ];
      for (const k of keys) await h.press(page, k);
      await h.wait_idle(page);
      await page.waitForFunction(() => window.curvanaA11y.quiet());
      for (const k of ["n", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "Enter"])
        await h.press(page, k);
      await h.wait_idle(page);
      await page.waitForFunction(() => window.curvanaA11y.quiet()); // the plot's hint
      for (const k of ["Escape", "ArrowLeft", "Enter"]) await h.press(page, k);
      await h.wait_idle(page);
      await page.waitForFunction(() =>
        document.getElementById("a11y-status").textContent.startsWith("Deseja limpar"),
      );
      const changes = await page.evaluate(() => window.liveWatch.changes);
      const texts = changes.map((c) => `${c.id}: ${c.text}`);
      for (const heard of [
        /^a11y-status: Deseja apagar a equação atual\? S para sim, N para não/,
        /^a11y-plot: desenhando a equação 1 de 1/,
        /^a11y-plot: Tecle Esc para retornar/,
        /^a11y-status: Deseja limpar todas/,
      ])
        assert.ok(
          texts.some((t) => heard.test(t)),
          `${heard} among ${JSON.stringify(texts, null, 1)}`,
        );
      const early = changes.filter((c) => c.shownAt === null || c.frame <= c.shownAt);
      assert.deepEqual(early, [], "text that came with its region, or into a hidden one");
      // The menu's commands are items of a list, the panels' lines paragraphs: a block each.
      const blocks = await page.evaluate(() =>
        [...document.querySelectorAll("#a11y-menu > *, #a11y-panels p")].map(
          (e) => `${e.tagName} ${getComputedStyle(e).display}`,
        ),
      );
      assert.ok(blocks.length >= 8 + 6);
      for (const b of blocks) assert.match(b, /^(LI list-item|P block)$/);
      assert.deepEqual(errors, []);
      await page.context().close();
    });
  });
}
