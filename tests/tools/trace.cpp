// curvana-trace: runs a key script on the scripted display with the audio trace on and writes
// what the desktop would play: the steps, and the synthesiser's samples.
//
//   curvana-trace --script FILE.keys STEPS.json [AUDIO.f32]
//   curvana-trace --constants
//       prints the synthesiser's constants as the page reads them (synth_constants()), a JSON
//       array
//
// STEPS.json is an array of steps in the page's layout (platform/web/trace_web.cpp): start on the
// plot's clock in ms, length in ms, cue, then on, pitch, pan, noise of the right-hand and of the
// left-hand voice. AUDIO.f32 is 48 kHz stereo, 32-bit floats, left and right interleaved: every
// step rendered for its length from time 0, then half a second with nothing more to play.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sound/synth.h"
#include "platform/sound/trace.h"
#include "support/fixture.h"
#include "tools/keyscript.h"

namespace {

struct Recorder : platform::trace::Sink {
  std::vector<platform::trace::Step> steps;
  void step(const platform::trace::Step& s) override { steps.push_back(s); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--constants") {
    const std::vector<double>& c = platform::trace::synth_constants();
    for (size_t i = 0; i < c.size(); ++i) std::printf("%s%.17g", i ? "," : "[", c[i]);
    std::printf("]\n");
    return 0;
  }
  if (argc < 4 || argc > 5 || std::string(argv[1]) != "--script") {
    std::fprintf(stderr,
                 "usage: curvana-trace --script FILE.keys STEPS.json [AUDIO.f32]\n"
                 "       curvana-trace --constants\n");
    return 2;
  }
  std::vector<keyscript::Step> script;
  std::string error;
  if (!keyscript::load(argv[2], script, error)) {
    std::fprintf(stderr, "curvana-trace: %s\n", error.c_str());
    return 2;
  }
  platform::ScriptedDisplay screen;
  for (const keyscript::Step& s : script) screen.add_keys(s.codes);
  platform::set_display(&screen);
  Recorder heard;
  platform::trace::install(&heard);
  try {
    curvana_main();
  } catch (const platform::ScriptedDisplay::Ended&) {
  }
  platform::trace::install(nullptr);

  std::FILE* out = std::fopen(argv[3], "w");
  if (!out) return 1;
  std::fputs("[", out);
  double clock_ms = 0;
  for (size_t i = 0; i < heard.steps.size(); ++i) {
    const platform::trace::Step& s = heard.steps[i];
    std::fprintf(out, "%s\n[%.17g,%d,%d", i ? "," : "", clock_ms, s.ms, s.cue);
    for (const platform::trace::Voice* v : {&s.right, &s.left})
      std::fprintf(out, ",%d,%.9g,%.9g,%d", v->on, v->hz, v->pan, v->noise);
    std::fputs("]", out);
    clock_ms += s.ms;
  }
  std::fputs("\n]\n", out);
  if (std::fclose(out) != 0) return 1;

  if (argc == 5) {
    std::FILE* audio = std::fopen(argv[4], "wb");
    if (!audio) return 1;
    platform::trace::Synth synth;
    std::vector<float> samples;
    auto render = [&](int frames) {
      samples.resize(2 * static_cast<size_t>(frames));
      synth.render(samples.data(), frames);
      std::fwrite(samples.data(), sizeof(float), samples.size(), audio);
    };
    for (const platform::trace::Step& s : heard.steps) {
      synth.begin(s);
      render(s.ms * platform::trace::kRate / 1000);
    }
    synth.hush();
    render(platform::trace::kRate / 2);
    if (std::fclose(audio) != 0) return 1;
  }
  std::printf("%zu steps\n", heard.steps.size());
  return 0;
}
