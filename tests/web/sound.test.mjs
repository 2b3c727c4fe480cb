// The page's audio trace: the "Som" control, and the sound of a plotted parabola, which must be
// what the desktop plays for the same keys: the same steps from the program, placed by the
// desktop's schedule, played from the synthesiser's own constants, and the same pitch, window by
// window, in an OfflineAudioContext rendering as in the desktop synthesiser's samples.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { describe } from "node:test";

import * as h from "./harness.mjs";
import { test } from "./harness.mjs";

const trace_tool = process.env.CURVANA_TRACE || path.join(h.root, "build/tests/curvana-trace");
const script = path.join(h.root, "tests/web/trace/parabola.keys");
const RATE = 48000;

// The loudest pitch of a quarter-semitone ladder from 100 Hz to 2 kHz in each 50 ms window of
// left + right, by Goertzel's filter. Runs in Node and, as its source, in the page.
function pitch_track(left, right, rate) {
  const window = rate / 20,
    track = [];
  for (let from = 0; from + window <= left.length; from += window) {
    let best = 0,
      best_hz = 0;
    for (let hz = 100; hz < 2000; hz *= Math.pow(2, 1 / 48)) {
      const k = 2 * Math.cos((2 * Math.PI * hz) / rate);
      let s1 = 0,
        s2 = 0;
      for (let i = from; i < from + window; i++) {
        const s = left[i] + right[i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
      }
      const power = s1 * s1 + s2 * s2 - k * s1 * s2;
      if (power > best) ((best = power), (best_hz = hz));
    }
    track.push(best > 1e-6 ? best_hz : 0);
  }
  return track;
}

const semitones = (hz, ref) => 12 * Math.log2(hz / ref);

// The loudness of each 50 ms window of each channel (RMS), and the largest sample. Runs in Node
// and, as its source, in the page.
function levels(left, right, rate) {
  const window = rate / 20,
    out = { left: [], right: [], peak: 0 };
  for (let from = 0; from + window <= left.length; from += window) {
    let l = 0,
      r = 0;
    for (let i = from; i < from + window; i++) {
      l += left[i] * left[i];
      r += right[i] * right[i];
      out.peak = Math.max(out.peak, Math.abs(left[i]), Math.abs(right[i]));
    }
    out.left.push(Math.sqrt(l / window));
    out.right.push(Math.sqrt(r / window));
  }
  return out;
}
const decibels = (a, b) => 20 * Math.log10(a / b);
// The page's levels against the desktop's, window by window and channel by channel: within 1 dB
// in nearly every window that sounds in either, and no sample clipping. `expected` is the least
// number of sounding windows (both channels counted).
function same_levels(page_levels, desktop_levels, expected) {
  assert.ok(
    desktop_levels.peak < 1 && page_levels.peak < 1,
    `peaks: page ${page_levels.peak.toFixed(3)}, desktop ${desktop_levels.peak.toFixed(3)}`,
  );
  const compared = Math.min(page_levels.left.length, desktop_levels.left.length);
  let near = 0,
    sounding = 0;
  const far = [];
  for (let w = 0; w < compared; w++) {
    for (const side of ["left", "right"]) {
      const d = desktop_levels[side][w],
        p = page_levels[side][w];
      if (d < 1e-3 && p < 1e-3) continue; // silent in both (the tail)
      sounding++;
      if (Math.abs(decibels(p, d)) < 1) near++;
      else if (far.length < 5)
        far.push(`${side} window ${w}: page ${p.toFixed(4)}, desktop ${d.toFixed(4)}`);
    }
  }
  assert.ok(sounding >= 2 * expected, `${sounding} sounding windows`);
  assert.ok(
    near >= sounding * 0.95,
    `${near} of ${sounding} windows within 1 dB of the desktop's level: ${far.join("; ")}`,
  );
}

describe("the page's audio trace", () => {
  let server, browser;
  h.browser_suite((started) => ({ server, browser } = started));

  test("Som is a pressed-or-not button of 44x44 px or more, remembered and announced", async () => {
    const { page, context, errors } = await h.open_page(browser, server.url);
    const som = page.locator("#som");
    const box = await som.boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));
    assert.equal(await som.evaluate((b) => b.tagName === "BUTTON" && b.tabIndex >= 0), true);
    assert.equal(await som.getAttribute("aria-pressed"), "false");
    await som.click();
    assert.equal(await som.getAttribute("aria-pressed"), "true");
    assert.equal(await page.evaluate(() => localStorage.getItem("curvana.som")), "1");
    // Announced in the screen mirror's polite live region, with the program's announcements.
    const say = page.locator("#a11y-say");
    assert.equal(await say.getAttribute("aria-live"), "polite");
    assert.match(await say.textContent(), /^Som ligado/);
    // The audio starts from that click.
    await page.waitForFunction(
      () => window.curvanaSound.ctx && window.curvanaSound.ctx.state === "running",
    );
    // A click hands the keys back to the program: the main screen's menu still answers.
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "som");

    await page.reload();
    await h.wait_idle(page);
    assert.equal(await som.getAttribute("aria-pressed"), "true", "remembered");
    await som.click();
    assert.equal(await som.getAttribute("aria-pressed"), "false");
    assert.equal(await say.textContent(), "Som desligado.");
    assert.equal(await page.evaluate(() => localStorage.getItem("curvana.som")), "0");
    const told = await page.evaluate(() =>
      window.curvanaA11y.log.filter((a) => a.about === "sound"),
    );
    assert.deepEqual(
      told.map((a) => a.text),
      ["Som desligado."],
      "the reloaded page's log",
    );

    // From the keyboard: Tab reaches it among the bar's controls, Space presses it, and the keys
    // go back to the program.
    for (let i = 0; i < 16 && (await page.evaluate(() => document.activeElement.id)) !== "som"; i++)
      await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "som", "reached by Tab");
    await page.keyboard.press(" ");
    assert.equal(await som.getAttribute("aria-pressed"), "true");
    assert.notEqual(await page.evaluate(() => document.activeElement.id), "som");
    assert.equal(await page.evaluate(() => localStorage.getItem("curvana.som")), "1");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the page plays from the synthesiser's constants as the desktop program has them", async () => {
    // The desktop build's list (platform::trace::synth_constants()), against what the page read
    // from its own build of the same code.
    const desktop = JSON.parse(execFileSync(trace_tool, ["--constants"], { encoding: "utf8" }));
    const { page, context, errors } = await h.open_page(browser, server.url);
    const synth = await page.evaluate(() => window.curvanaSound.synth);
    const read = [
      synth.rate,
      synth.tone,
      synth.noise,
      synth.cue,
      synth.gainTau,
      synth.pitchTau,
      synth.noiseCutoff,
      ...synth.cues.flatMap((notes) => [notes.length, ...notes.flat()]),
    ];
    assert.deepEqual(read, desktop);
    assert.equal(synth.cues.length, 3, "the curve's, the hint's and the point's cues");
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// The steps as the program placed them on the page's audio clock (fields 11 and 12): the first
// afresh, and every other either afresh or at once after the one before it, as the schedule
// places them (tests/schedule_tests.cpp).
function placed_by_the_schedule(log) {
  const steps = log.filter((f) => f !== "restart");
  assert.equal(steps[0][12], 1, "the first step starts the placement");
  let afresh = 0;
  for (let i = 1; i < steps.length; i++) {
    const [before, step] = [steps[i - 1], steps[i]];
    assert.ok(step[11] >= 0, `step ${i + 1} placed on the audio clock`);
    if (step[12]) afresh++;
    else
      assert.ok(
        Math.abs(step[11] - before[11] - before[1] / 1000) < 1e-9,
        `step ${i + 1} at ${step[11]} s, after ${before[11]} s + ${before[1]} ms`,
      );
  }
  return afresh;
}

// The sound of a plot in Chromium and in Firefox.
for (const name of h.BROWSERS) {
  describe(`the page's sound in ${name}`, () => {
    let server, browser;
    h.browser_suite((started) => ({ server, browser } = started), name);

    test("a parabola sounds in the page as on the desktop, step by step, pitch by pitch and as loud", async () => {
      const out = path.join(h.out_dir, "trace");
      fs.mkdirSync(out, { recursive: true });
      const steps_file = path.join(out, "desktop-steps.json"),
        audio_file = path.join(out, "desktop.f32");
      execFileSync(trace_tool, ["--script", script, steps_file, audio_file]);
      const desktop = JSON.parse(fs.readFileSync(steps_file, "utf8"));

      const { page, context, errors } = await h.open_page(browser, server.url);
      await page.click("#som");
      await page.evaluate(() => (window.curvanaSound.log = []));
      for (const line of h.parse_script(fs.readFileSync(script, "utf8")))
        for (const key of line.keys || []) await h.press(page, key.key);
      await h.wait_idle(page); // the hint is shown
      const log = await page.evaluate(() => window.curvanaSound.log);

      // The steps the page was handed are the desktop's: 4 001 of the parabola, then the hint.
      assert.equal(log.length, desktop.length);
      assert.equal(log.length, 4002);
      for (let i = 0; i < log.length; i++)
        for (let f = 0; f < 11; f++)
          assert.ok(
            Math.abs(log[i][f] - desktop[i][f]) < 1e-3,
            `step ${i + 1} field ${f}: ${log[i]} / ${desktop[i]}`,
          );
      assert.equal(log[0][2], 1, "the curve's cue");
      assert.equal(log[log.length - 1][2], 2, "the hint's cue");

      // The live graph followed the plot: its right-hand voice glided to the last step's pitch.
      const live = await page.evaluate(() => ({
        state: window.curvanaSound.ctx.state,
        hz: window.curvanaSound.graph.voices[0].osc.frequency.value,
      }));
      // (Firefox on a machine without a sound card keeps the live context suspended: it is never
      // handed the steps there, and only the offline rendering below is heard.)
      if (name !== "firefox" || live.state === "running") {
        assert.equal(live.state, "running");
        assert.ok(
          Math.abs(semitones(live.hz, log[log.length - 2][4])) < 0.1,
          `live pitch ${live.hz} Hz`,
        );
        placed_by_the_schedule(log);
      }

      // The same steps rendered offline, against the desktop synthesiser's samples.
      const { track: page_track, levels: page_levels } = await page.evaluate(
        async ({ log, source, level_source, rate }) => {
          const track = new Function(`return (${source})`)();
          const levels = new Function(`return (${level_source})`)();
          const [left, right] = await window.curvanaSound.render(log, 0.5, rate);
          return { track: track(left, right, rate), levels: levels(left, right, rate) };
        },
        { log, source: pitch_track.toString(), level_source: levels.toString(), rate: RATE },
      );
      const raw = fs.readFileSync(audio_file);
      const samples = new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
      const left = samples.filter((_, i) => i % 2 === 0),
        right = samples.filter((_, i) => i % 2 === 1);
      const desktop_track = pitch_track(left, right, RATE);

      // The plot's 4 s in 50 ms windows, after the cue's window: the same pitch, rising.
      const windows = Math.floor(4.0 * 20);
      let same = 0,
        rising = 0;
      for (let w = 2; w < windows; w++) {
        if (Math.abs(semitones(page_track[w], desktop_track[w])) < 0.5) same++;
        if (page_track[w] >= page_track[w - 1]) rising++;
      }
      assert.ok(
        same >= (windows - 2) * 0.95,
        `${same} of ${windows - 2} windows at the desktop's pitch`,
      );
      assert.ok(rising >= (windows - 2) * 0.95, `${rising} of ${windows - 2} windows rising`);
      assert.ok(semitones(page_track[windows - 1], page_track[2]) > 24, "two octaves up the arms");

      // And as loud, channel by channel, window by window: the tone, the hiss below the axis, the
      // cues and the panning all at the desktop's levels, and nothing clips.
      same_levels(page_levels, levels(left, right, RATE), windows - 2);
      assert.deepEqual(errors, []);
      await context.close();
    });

    test("a line left of the axis sounds at the desktop's levels on each side", async () => {
      // One voice high on the right, one low on the left: a channel or a pan turned round
      // shows here (the parabola's two arms mirror each other and would not tell).
      const line = path.join(h.root, "tests/web/trace/line.keys");
      const out = path.join(h.out_dir, "trace");
      fs.mkdirSync(out, { recursive: true });
      const steps_file = path.join(out, `line-steps-${name}.json`),
        audio_file = path.join(out, `line-${name}.f32`);
      execFileSync(trace_tool, ["--script", line, steps_file, audio_file]);
      const { page, context, errors } = await h.open_page(browser, server.url);
      await page.click("#som");
      await page.evaluate(() => (window.curvanaSound.log = []));
      for (const l of h.parse_script(fs.readFileSync(line, "utf8")))
        for (const key of l.keys || []) await h.press(page, key.key);
      await h.wait_idle(page);
      const log = await page.evaluate(() => window.curvanaSound.log);
      const page_levels = await page.evaluate(
        async ({ log, level_source, rate }) => {
          const levels = new Function(`return (${level_source})`)();
          const [left, right] = await window.curvanaSound.render(log, 0.5, rate);
          return levels(left, right, rate);
        },
        { log, level_source: levels.toString(), rate: RATE },
      );
      const raw = fs.readFileSync(audio_file);
      const samples = new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
      const desktop_levels = levels(
        samples.filter((_, i) => i % 2 === 0),
        samples.filter((_, i) => i % 2 === 1),
        RATE,
      );
      same_levels(page_levels, desktop_levels, 100);
      assert.deepEqual(errors, []);
      await context.close();
    });
  });
}
