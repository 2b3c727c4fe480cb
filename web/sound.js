// The page's audio trace: plays with Web Audio the plot steps the program hands over, behind the "Som" control.
//
// The program (src/platform/web/trace_web.cpp) gives each step its start on the plot's clock, its
// length, its cue, both voices' pitch, pan and noise flag, and its place on this page's audio
// clock, by the desktop's schedule (src/platform/sound/schedule.h); this module only turns them
// into sound, with the desktop synthesiser's levels and glides as the program hands them over
// (src/platform/sound/synth.h): a sine per voice and a soft noise beside it, panned with equal
// power, each parameter gliding to its new value.

var curvanaSound = (function () {
  const FIELDS = 13;
  const AT = 11,
    RESYNC = 12; // the step's place on the audio clock, and whether it starts afresh

  const sound = {
    on: false,
    fields: FIELDS, // the numbers of one step
    ctx: null,
    graph: null,
    synth: null, // the synthesiser's constants, from the program once it runs
  };

  // The program's constants (synth_constants() in src/platform/sound/synth.h gives their order).
  function readSynth() {
    const c = curvanaBridge.soundConstants();
    const synth = {
      rate: c[0],
      tone: c[1],
      noise: c[2],
      cue: c[3],
      gainTau: c[4],
      pitchTau: c[5],
      noiseCutoff: c[6],
      cues: [],
    };
    for (let i = 7; i < c.length; i += 1 + 3 * c[i]) {
      const notes = [];
      for (let n = 0; n < c[i]; n++) notes.push(c.slice(i + 1 + 3 * n, i + 4 + 3 * n));
      synth.cues.push(notes);
    }
    return synth;
  }

  // The voices' nodes on `ctx`, into `destination`.
  function makeGraph(ctx, destination) {
    const noise = ctx.createBuffer(1, 2 * ctx.sampleRate, ctx.sampleRate);
    const data = noise.getChannelData(0);
    let seed = 0x2545f491;
    for (let i = 0; i < data.length; i++) {
      seed ^= seed << 13;
      seed ^= seed >>> 17;
      seed ^= seed << 5;
      data[i] = (seed >>> 0) / 2147483648 - 1;
    }
    const source = ctx.createBufferSource();
    source.buffer = noise;
    source.loop = true;
    const soft = ctx.createBiquadFilter();
    soft.type = "lowpass";
    soft.frequency.value = sound.synth.noiseCutoff;
    source.connect(soft);
    source.start();
    const voices = [0, 1].map(() => {
      const osc = ctx.createOscillator();
      const tone = ctx.createGain();
      const hiss = ctx.createGain();
      const pan = ctx.createStereoPanner();
      tone.gain.value = 0;
      hiss.gain.value = 0;
      osc.connect(tone).connect(pan);
      soft.connect(hiss).connect(pan);
      pan.connect(destination);
      osc.start();
      return { osc, tone, hiss, pan, was: { on: false, hz: 0, pan: 0, noise: false } };
    });
    // The cues' notes sound in the middle, each channel at 1/√2 as the desktop mixes them: a mono
    // node straight into the stereo destination would play at full level in both.
    const centre = ctx.createStereoPanner();
    centre.pan.value = 0;
    centre.connect(destination);
    return { ctx, destination, voices, source, centre };
  }

  function playNotes(graph, notes, at) {
    const ctx = graph.ctx;
    // (No destructuring here: the packaged emscripten's JavaScript optimiser cannot parse it.)
    for (const note of notes) {
      const start = note[0],
        length = note[1],
        hz = note[2];
      const osc = ctx.createOscillator();
      const env = ctx.createGain();
      osc.frequency.value = hz;
      env.gain.value = 0;
      // sin² rise and fall over the note
      const curve = new Float32Array(65);
      for (let i = 0; i < curve.length; i++)
        curve[i] = sound.synth.cue * Math.pow(Math.sin((Math.PI * i) / 64), 2);
      env.gain.setValueCurveAtTime(curve, at + start, length);
      osc.connect(env).connect(graph.centre);
      osc.start(at + start);
      osc.stop(at + start + length + 0.01);
    }
  }

  // What was scheduled from `at` on is dropped: the voices hold what they reach by then.
  function dropFrom(graph, at) {
    for (const v of graph.voices) {
      for (const p of [v.tone.gain, v.hiss.gain, v.osc.frequency, v.pan.pan])
        p.cancelScheduledValues(at);
      v.was = null;
    }
  }

  // Schedules one step (an array of its fields) at audio time `at`.
  function play(graph, f, at) {
    const cue = f[2],
      synth = sound.synth;
    for (let k = 0; k < 2; k++) {
      const v = graph.voices[k];
      const on = f[3 + 4 * k] !== 0,
        hz = f[4 + 4 * k],
        pan = f[5 + 4 * k];
      const noise = f[6 + 4 * k] !== 0;
      // After a drop every parameter is set afresh.
      const fresh = v.was === null,
        was = v.was || { on: false, hz: 0, pan: 0, noise: false };
      if (on && (fresh || hz !== was.hz)) {
        // A voice that comes on after a silence starts at its own pitch.
        if (!was.on) v.osc.frequency.setValueAtTime(hz, at);
        else v.osc.frequency.setTargetAtTime(hz, at, synth.pitchTau);
      }
      if (on && (fresh || pan !== was.pan)) v.pan.pan.setTargetAtTime(pan, at, synth.gainTau);
      if (fresh || on !== was.on)
        v.tone.gain.setTargetAtTime(on ? synth.tone : 0, at, synth.gainTau);
      if (fresh || (on && noise) !== (was.on && was.noise))
        v.hiss.gain.setTargetAtTime(on && noise ? synth.noise : 0, at, synth.gainTau);
      v.was = { on, hz: on ? hz : was.hz, pan: on ? pan : was.pan, noise };
    }
    if (cue >= 1 && cue <= synth.cues.length) playNotes(graph, synth.cues[cue - 1], at);
  }

  // The audio clock the program places the steps on, in seconds; -1 while no audio runs.
  sound.clock = function () {
    return sound.graph && sound.ctx.state === "running" ? sound.ctx.currentTime : -1;
  };

  // Called by the program with `count` steps in `all` (doubles, web/bridge.js).
  sound.steps = function (all, count) {
    for (let i = 0; i < count; i++) {
      const f = Array.from(all.subarray(i * FIELDS, (i + 1) * FIELDS));
      if (!sound.graph || f[AT] < 0) continue;
      if (f[RESYNC]) dropFrom(sound.graph, f[AT]);
      play(sound.graph, f, f[AT]);
    }
  };

  // The explorer of the finished plot moved on: what is still scheduled is dropped, and the
  // next steps are placed from now.
  sound.restart = function () {
    if (!sound.graph) return;
    dropFrom(sound.graph, sound.ctx.currentTime);
    fadeOut();
  };

  // The scheduling for another context (the test build renders logged steps offline with it).
  sound.scheduling = { makeGraph, play };

  function fadeOut() {
    if (!sound.graph) return;
    const now = sound.ctx.currentTime;
    for (const v of sound.graph.voices) {
      v.tone.gain.setTargetAtTime(0, now, sound.synth.gainTau);
      v.hiss.gain.setTargetAtTime(0, now, sound.synth.gainTau);
      v.was = v.was && { on: false, hz: v.was.hz, pan: v.was.pan, noise: false };
    }
  }

  // Audio may start only from a user's gesture: the click on "Som", or the first key or click
  // after the page opened with the trace remembered on.
  function startAudio() {
    if (!sound.on) return;
    if (!sound.ctx) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      sound.ctx = new Context();
    }
    // The voices need the program's constants: before it runs, they are made once it does.
    if (!sound.graph && sound.synth) sound.graph = makeGraph(sound.ctx, sound.ctx.destination);
    if (sound.ctx.state === "suspended") sound.ctx.resume().catch(() => {});
  }

  // Told through the screen's mirror for assistive technology (web/a11y.js), in its polite live
  // region with the program's other announcements. (The control is shown only while the program
  // runs, and so is the mirror.)
  function announce(text) {
    if (typeof curvanaA11y === "object") curvanaA11y.say(text, "sound");
  }

  function set(on, spoken) {
    sound.on = on;
    const button = document.getElementById("som");
    if (button) button.setAttribute("aria-pressed", on ? "true" : "false");
    try {
      localStorage.setItem("curvana.som", on ? "1" : "0");
    } catch (e) {
      // storage refused (a private window): the choice lasts for this page only
    }
    if (sound.ready) curvanaBridge.trace(on);
    if (on) startAudio();
    else fadeOut();
    if (spoken) announce(on ? "Som ligado: o traçado das curvas é tocado." : "Som desligado.");
  }

  sound.set = set;

  let remembered = false;
  try {
    remembered = localStorage.getItem("curvana.som") === "1";
  } catch (e) {}

  // The program can be asked once it is ready (web/bridge.js calls this).
  sound.programReady = function () {
    sound.synth = readSynth();
    sound.ready = true;
    if (sound.on) (curvanaBridge.trace(true), startAudio());
  };

  const button = document.getElementById("som");
  if (button) {
    button.addEventListener("click", (e) => {
      // By click or by key, the keys go back to the program, as after the page's other buttons.
      e.currentTarget.blur();
      set(!sound.on, true);
    });
  }
  sound.key = startAudio; // web/keyboard.js calls it in its turn
  window.addEventListener("pointerdown", startAudio, true);
  set(remembered, false);
  return sound;
})();
