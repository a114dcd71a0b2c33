/*
 * Builds an effect by rendering each layer by itself and adding it into one mix of fixed length.
 * Layers checks a spec with Read, calls Render once per hit and scales the finished mix to the
 * asked volume. Plucks and bells are borrowed from Play; the other types are generated here sample
 * by sample. The seed advances with each hit, so hits differ in their noise while the same
 * description still gives the same samples.
 */
#include "tools/pack/synth_layers.h"

#include <vector>

#include "tools/pack/synth_parts.h"
#include "tools/pack/synth_voices.h"

namespace pack::synth {

namespace {

struct Layer {
  std::string type;
  double seconds = 0;
  double hz = 0;
  // Pitch reached at the layer's end; for noise only its ratio to hz counts, and that moves the
  // cutoff.
  double to = 0;
  double decay = 0;
  double attack = 0;
  double cutoff = 0;
  double highpass = 0;
  double swell = 0;
  // Share of the pitch: 0.02 bends a tone 2 percent each way, six times a second.
  double vibrato = 0;
  double volume = 1;
};

bool Read(const nlohmann::json& d, Layer& l, std::string& error) {
  l.type = d.value("type", std::string());
  if (l.type != "tone" && l.type != "noise" && l.type != "thump" && l.type != "pluck" && l.type != "bell") {
    error = "unknown layer type \"" + l.type + "\"";
    return false;
  }
  // The order matters: "to" falls back to the frequency and "decay" to 4 / seconds, so those two
  // are read first. The && stops at the first failure, which keeps a zero length out of the
  // division. A 2 s layer gets a decay of 2 per second.
  return Number(d, "seconds", l.seconds, 0.001, 60, error) && Optional(d, "frequency", l.hz, 440, 1, 20000, error) &&
         Optional(d, "to", l.to, l.hz, 1, 20000, error) && Optional(d, "decay", l.decay, 4 / l.seconds, 0, 1000, error) &&
         Optional(d, "attack", l.attack, 0.004, 0.0005, 10, error) &&
         Optional(d, "cutoff", l.cutoff, 4000, 1, 20000, error) && Optional(d, "highpass", l.highpass, 0, 0, 20000, error) &&
         Optional(d, "swell", l.swell, 0, 0, 50, error) && Optional(d, "vibrato", l.vibrato, 0, 0, 2, error) &&
         Optional(d, "volume", l.volume, 1, 0, 1, error);
}

Samples Render(const Layer& l, unsigned seed) {
  if (l.type == "pluck" || l.type == "bell") {
    Note n{l.hz, l.type == "bell" ? l.seconds * 0.3 : l.seconds, l.volume};
    Samples s = Play(l.type == "bell" ? "bell" : "pluck", n, seed);
    // Cuts the ring-out to the layer's length: a 1 s bell is held 0.3 s and rings 1.5 s more, and
    // 1 s of those 1.8 s stays. Edge then fades the cut.
    s.resize(std::min(s.size(), Count(l.seconds)));
    for (std::size_t i = 0; i < s.size(); ++i) {
      s[i] *= static_cast<float>(Edge(static_cast<double>(i) / kSampleRate, l.seconds, 0.01));
    }
    return s;
  }
  Samples out(Count(l.seconds));
  Noise noise(seed * 7919 + 3);
  double phase = 0;
  double low = 0;
  double low2 = 0;
  double high = 0;
  double prevLow = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Equal times give equal ratios: 400 to 100 Hz passes 200 halfway. Read keeps both ends at 1
    // or above, so the ratio is defined.
    const double glide = l.hz * std::pow(l.to / l.hz, t / l.seconds);
    const double env = std::min(1.0, t / l.attack) * std::exp(-l.decay * t) * Edge(t, l.seconds, 0.003);
    const double swell = l.swell > 0 ? 0.55 + 0.45 * std::sin(kTwoPi * l.swell * t - std::numbers::pi / 2) : 1.0;
    double v = 0;
    if (l.type == "tone") {
      phase += glide * (1 + l.vibrato * std::sin(kTwoPi * 6 * t)) / kSampleRate;
      v = std::sin(kTwoPi * phase);
    } else if (l.type == "thump") {
      phase += glide / kSampleRate;
      v = std::sin(kTwoPi * phase) + 0.15 * noise.Next();
    } else {
      // noise through a two-pole low-pass that may glide, then an optional high-pass
      const double cut = l.cutoff * std::pow(l.to / l.hz, t / l.seconds);
      // With frequency 440 and "to" 220, a cutoff of 4000 ends at 2000; anything above 10000 is
      // held there.
      const double alpha = 1 - std::exp(-kTwoPi * std::min(cut, 10000.0) / kSampleRate);
      low += alpha * (noise.Next() - low);
      low2 += alpha * (low - low2);
      v = low2;
      if (l.highpass > 0) {
        const double a = std::exp(-kTwoPi * l.highpass / kSampleRate);
        high = a * (high + low2 - prevLow);
        prevLow = low2;
        v = high;
      }
    }
    out[i] = static_cast<float>(v * env * swell * l.volume);
  }
  return out;
}

}  // namespace

std::optional<Samples> Layers(const nlohmann::json& d, bool render, std::string& error) {
  double seconds = 0;
  double volume = 0;
  if (!Number(d, "seconds", seconds, 0.001, kMaxSeconds, error) || !Number(d, "volume", volume, 0, 1, error)) {
    return std::nullopt;
  }
  const auto& layers = d["layers"];
  if (!layers.is_array() || layers.empty()) {
    error = "\"layers\" must be a list of layers";
    return std::nullopt;
  }
  Samples mix(render ? Count(seconds) : 0, 0.0F);
  unsigned seed = 1;
  for (const auto& spec : layers) {
    Layer l;
    double start = 0;
    if (!spec.is_object() || !Read(spec, l, error) || !Optional(spec, "start", start, 0, 0, seconds, error)) {
      if (error.empty()) error = "a layer is a JSON object";
      return std::nullopt;
    }
    // Offsets count from "start": a start of 0.5 with times 0 and 0.25 sounds at 0.5 and 0.75 s.
    std::vector<double> times{0};
    if (spec.contains("times")) {
      times.clear();
      for (const auto& t : spec["times"]) {
        if (!t.is_number() || t.get<double>() < 0) {
          error = "\"times\" must be a list of offsets in seconds";
          return std::nullopt;
        }
        times.push_back(t.get<double>());
      }
    }
    if (!render) continue;
    for (double offset : times) {
      const Samples s = Render(l, seed++);
      const std::size_t from = Count(start + offset);
      // Whatever rings past the end of the mix is dropped without an error.
      for (std::size_t i = 0; i < s.size() && from + i < mix.size(); ++i) mix[from + i] += s[i];
    }
  }
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  // A peak of 2.5 and a volume of 0.5 give a gain of 0.2. A silent or empty mix has peak 0 and
  // must skip the division.
  const float gain = peak > 0 ? static_cast<float>(volume) / peak : 0.0F;
  for (float& v : mix) v *= gain;
  return mix;
}

}  // namespace pack::synth
