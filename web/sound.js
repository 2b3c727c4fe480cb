// The page's audio trace: plays with Web Audio the plot steps the program hands over, behind the "Som" control.
//
// The program (src/platform/web/trace_web.cpp) gives each step its start on the plot's clock, its
// length, its cue and both voices' pitch, pan and noise flag; this module only turns them into
// sound, with the desktop synthesiser's levels and glides (src/platform/sound/synth.h): a sine per voice
// and a soft noise beside it, panned with equal power, each parameter gliding to its new value.
// Steps are placed on the audio clock a short lead after they were drawn, so the sound keeps in
// step with the picture; when the plot falls behind or runs ahead of the audio clock (a hidden
// tab, a busy machine) the placement starts again from now.

var curvanaSound = (function () {
  const TONE = 0.08, NOISE = 0.025, CUE = 0.1;
  const GAIN_TAU = 0.004, PITCH_TAU = 0.002, NOISE_CUTOFF = 1500;
  const CURVE_NOTES = [[0, 0.06, 1318.5]];
  const HINT_NOTES = [[0, 0.12, 880], [0.13, 0.2, 587.33]];
  const POINT_NOTES = [[0, 0.04, 1760], [0.05, 0.04, 2349.3]];
  const FIELDS = 11;
  const LEAD = 0.08;  // seconds between a step drawn and its sound: room for the batches
  const AHEAD = 0.5;  // further ahead than this, the placement starts again

  const sound = {
    on: false,
    log: null,  // when an array, every step received is appended (as an array of its fields)
    ctx: null,
    graph: null,
  };
  let anchor = null;  // {audio, plot}: the audio time of a plot time

  // The voices' nodes on `ctx`, into `destination`.
  function makeGraph(ctx, destination) {
    const noise = ctx.createBuffer(1, 2 * ctx.sampleRate, ctx.sampleRate);
    const data = noise.getChannelData(0);
    let seed = 0x2545f491;
    for (let i = 0; i < data.length; i++) {
      seed ^= seed << 13; seed ^= seed >>> 17; seed ^= seed << 5;
      data[i] = (seed >>> 0) / 2147483648 - 1;
    }
    const source = ctx.createBufferSource();
    source.buffer = noise;
    source.loop = true;
    const soft = ctx.createBiquadFilter();
    soft.type = "lowpass";
    soft.frequency.value = NOISE_CUTOFF;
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
      const start = note[0], length = note[1], hz = note[2];
      const osc = ctx.createOscillator();
      const env = ctx.createGain();
      osc.frequency.value = hz;
      env.gain.value = 0;
      // sin² rise and fall over the note
      const curve = new Float32Array(65);
      for (let i = 0; i < curve.length; i++) curve[i] = CUE * Math.pow(Math.sin((Math.PI * i) / 64), 2);
      env.gain.setValueCurveAtTime(curve, at + start, length);
      osc.connect(env).connect(graph.centre);
      osc.start(at + start);
      osc.stop(at + start + length + 0.01);
    }
  }

  // Schedules one step (an array of its fields) at audio time `at`.
  function play(graph, f, at) {
    const cue = f[2];
    for (let k = 0; k < 2; k++) {
      const v = graph.voices[k];
      const on = f[3 + 4 * k] !== 0, hz = f[4 + 4 * k], pan = f[5 + 4 * k];
      const noise = f[6 + 4 * k] !== 0;
      const was = v.was;
      if (on && hz !== was.hz) {
        // A voice that comes on after a silence starts at its own pitch.
        if (!was.on) v.osc.frequency.setValueAtTime(hz, at);
        else v.osc.frequency.setTargetAtTime(hz, at, PITCH_TAU);
      }
      if (on && pan !== was.pan) v.pan.pan.setTargetAtTime(pan, at, GAIN_TAU);
      if (on !== was.on) v.tone.gain.setTargetAtTime(on ? TONE : 0, at, GAIN_TAU);
      if ((on && noise) !== (was.on && was.noise))
        v.hiss.gain.setTargetAtTime(on && noise ? NOISE : 0, at, GAIN_TAU);
      v.was = { on, hz: on ? hz : was.hz, pan: on ? pan : was.pan, noise };
    }
    if (cue === 1) playNotes(graph, CURVE_NOTES, at);
    if (cue === 2) playNotes(graph, HINT_NOTES, at);
    if (cue === 3) playNotes(graph, POINT_NOTES, at);
  }

  // Called by the program with `count` steps in `all` (doubles, web/bridge.js).
  sound.steps = function (all, count) {
    for (let i = 0; i < count; i++) {
      const f = Array.from(all.subarray(i * FIELDS, (i + 1) * FIELDS));
      if (sound.log) sound.log.push(f);
      if (!sound.graph || sound.ctx.state !== "running") continue;
      const now = sound.ctx.currentTime;
      let at = anchor ? anchor.audio + (f[0] - anchor.plot) / 1000 : -1;
      if (at < now + 0.01 || at > now + AHEAD) {
        anchor = { audio: now + LEAD, plot: f[0] };
        at = anchor.audio;
      }
      play(sound.graph, f, at);
    }
  };

  // The explorer of the finished plot moved on: what is still scheduled is dropped, and the
  // next steps are placed from now.
  sound.restart = function () {
    if (sound.log) sound.log.push("restart");
    anchor = null;
    if (!sound.graph) return;
    const now = sound.ctx.currentTime;
    for (const v of sound.graph.voices) {
      for (const p of [v.tone.gain, v.hiss.gain, v.osc.frequency, v.pan.pan]) p.cancelScheduledValues(now);
    }
    fadeOut();
  };

  // The scheduling for another context (the test build renders logged steps offline with it).
  sound.scheduling = { makeGraph, play, GAIN_TAU };

  function fadeOut() {
    if (!sound.graph) return;
    const now = sound.ctx.currentTime;
    for (const v of sound.graph.voices) {
      v.tone.gain.setTargetAtTime(0, now, GAIN_TAU);
      v.hiss.gain.setTargetAtTime(0, now, GAIN_TAU);
      v.was = { on: false, hz: v.was.hz, pan: v.was.pan, noise: false };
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
      sound.graph = makeGraph(sound.ctx, sound.ctx.destination);
    }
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
    else fadeOut(), (anchor = null);
    if (spoken) announce(on ? "Som ligado: o traçado das curvas é tocado." : "Som desligado.");
  }

  sound.set = set;

  let remembered = false;
  try {
    remembered = localStorage.getItem("curvana.som") === "1";
  } catch (e) {}

  // The program's exports can be called once it is ready (web/bridge.js calls this).
  sound.programReady = function () {
    sound.ready = true;
    if (sound.on) curvanaBridge.trace(true);
  };

  const button = document.getElementById("som");
  if (button) {
    button.addEventListener("click", (e) => {
      // By click or by key, the keys go back to the program, as after the page's other buttons.
      e.currentTarget.blur();
      set(!sound.on, true);
    });
  }
  sound.key = startAudio;  // web/keyboard.js calls it in its turn
  window.addEventListener("pointerdown", startAudio, true);
  set(remembered, false);
  return sound;
})();
