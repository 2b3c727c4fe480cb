// The test build's measurements of the page (build-web/curvana-test.html only, never the shipped page): key and announcement logs, counters, Asyncify peak, offline sound.
//
// Added last to the test page's scripts (web/web.cmake): it wraps the bridge's functions
// (web/bridge.js) to watch what goes through them, and reads the exports that only the test build
// of the program has (CURVANA_TEST_HOOKS in src/platform/web/bridge.cpp).
(function () {
  const page = curvanaPage,
    bridge = curvanaBridge;
  page.sleeps = 0; // waits of delay that slept
  page.presents = 0; // frames shown
  page.asyncifyPeak = 0; // most bytes of the Asyncify stack in use at any wait
  page.keyLog = null; // when an array, the codes of every key press, keystroke and tap are appended
  page.asyncifyStackSize = () => Asyncify.StackSize;
  page.delayMs = () => _curvana_delay_ms(); // milliseconds asked of delay since the page started
  page.delayCalls = () => _curvana_delay_calls(); // and its calls

  // The audio trace's log: when an array, every step the program hands over is appended (as an
  // array of its fields), and "restart" when the explorer moves on.
  const sound = curvanaSound;
  sound.log = null;
  const steps = sound.steps,
    restart = sound.restart;
  sound.steps = function (all, count) {
    for (let i = 0; sound.log && i < count; i++)
      sound.log.push(Array.from(all.subarray(i * sound.fields, (i + 1) * sound.fields)));
    steps(all, count);
  };
  sound.restart = function () {
    if (sound.log) sound.log.push("restart");
    restart();
  };

  function log(entry) {
    if (page.keyLog) page.keyLog.push(entry);
  }
  const key = bridge.key;
  bridge.key = function () {
    const k = key.apply(bridge, arguments);
    if (k.codes.length > 0)
      log({ codes: k.codes, prevented: k.route === "program" || k.route === "held" });
    return k;
  };
  const character = bridge.character;
  bridge.character = function (ch) {
    const codes = character(ch);
    if (codes.length > 0) log({ codes, text: true });
    return codes;
  };
  const stroke = bridge.stroke;
  bridge.stroke = function (codes) {
    const queued = stroke(codes);
    log({ codes, keypad: true });
    return queued;
  };
  // The pointer's type, from the event the canvas is about to hand over.
  let pointerType = "";
  for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel"])
    window.addEventListener(type, (e) => (pointerType = e.pointerType), true);
  const pointer = bridge.pointer;
  bridge.pointer = function () {
    const queued = pointer.apply(bridge, arguments);
    if (queued > 0) log({ pointer: pointerType, strokes: queued });
    return queued;
  };

  // Every announcement the mirror for assistive technology received, in order: {text, assertive,
  // about}, the program's and the page's own; and the last view of the screen it was given.
  const mirror = curvanaA11y;
  mirror.log = [];
  mirror.view = null;
  const screen = bridge.screen;
  bridge.screen = function () {
    const data = screen();
    if (data) for (const a of data.said) mirror.log.push(a);
    if (data) mirror.view = data;
    return data;
  };
  const say = mirror.say;
  mirror.say = function (text, about) {
    mirror.log.push({ text, assertive: false, about });
    say(text, about);
  };

  const show = bridge.show;
  bridge.show = function () {
    show.apply(bridge, arguments);
    page.presents++;
  };

  // While the program sleeps its call stack is saved in the Asyncify data: a header of the
  // current position and the limit, the saved frames below the limit.
  function measure() {
    if (typeof Asyncify === "undefined" || !Asyncify.currData) return;
    const current = HEAP32[Asyncify.currData >> 2];
    const start = HEAP32[(Asyncify.currData >> 2) + 1] - Asyncify.StackSize;
    page.asyncifyPeak = Math.max(page.asyncifyPeak, current - start);
  }
  const waitKey = bridge.waitKey;
  bridge.waitKey = async function () {
    await waitKey();
    measure();
  };
  const sleep = bridge.sleep;
  bridge.sleep = async function (ms) {
    page.sleeps++;
    await sleep(ms);
    measure();
  };

  // Renders logged steps (arrays of fields) in an OfflineAudioContext, from 0 s on, and gives the
  // two channels: the live page's scheduling (web/sound.js), rendered.
  curvanaSound.render = async function (steps, tail, rate) {
    const s = curvanaSound.scheduling;
    if (tail === undefined) tail = 0.5;
    if (rate === undefined) rate = 48000;
    const first = steps.length ? steps[0][0] : 0;
    const last = steps.length ? steps[steps.length - 1] : [0, 0];
    const seconds = (last[0] + last[1] - first) / 1000 + tail;
    const ctx = new OfflineAudioContext(2, Math.ceil(seconds * rate), rate);
    const graph = s.makeGraph(ctx, ctx.destination);
    for (const f of steps) s.play(graph, f, (f[0] - first) / 1000);
    // After the last step, nothing more to play: the voices fade out.
    const end = (last[0] + last[1] - first) / 1000;
    for (const v of graph.voices) {
      v.tone.gain.setTargetAtTime(0, end, curvanaSound.synth.gainTau);
      v.hiss.gain.setTargetAtTime(0, end, curvanaSound.synth.gainTau);
    }
    const buffer = await ctx.startRendering();
    return [buffer.getChannelData(0), buffer.getChannelData(1)];
  };
})();
