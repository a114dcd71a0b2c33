/*
 * Renders one note per call into a fresh buffer, keeping no sound state between calls. Play maps
 * the instrument name to one of four generators: Pluck for a noise-excited string, Additive for
 * sums of sine partials, Pad for filtered saws and Drum for the rest. The first three ring on past
 * n.seconds; Drum has lengths of its own and takes only the volume from the note. Unmatched names
 * reach Drum too, so a name from a description has to pass KnownInstrument first.
 */
#include "tools/pack/synth_voices.h"

#include <array>
#include <cmath>
#include <vector>

#include "tools/pack/synth_parts.h"

namespace pack::synth {

namespace {

// A plucked string: a burst of noise in a delay line of one period, smoothed on every pass.
Samples Pluck(const Note& n, unsigned seed, double damping) {
  const double ring = n.seconds + 1.2;
  Samples out(Count(ring));
  // One period of the pitch. The floor of two samples keeps a sample and its neighbour distinct,
  // and the 20 Hz floor keeps a pitch of 0 out of the division.
  const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / std::max(20.0, n.hz)));
  std::vector<float> line(period);
  Noise noise(seed + 17);
  for (auto& v : line) v = noise.Next();
  std::size_t at = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t next = (at + 1) % period;
    const float v = line[at];
    // Averaging neighbours dulls the tone on each pass, and damping below 1 drains it: 0.5 and 0.3
    // at 0.996 become 0.3984. High notes go round the line more often and so fade sooner.
    line[at] = static_cast<float>(damping * 0.5 * (line[at] + line[next]));
    at = next;
    const double t = static_cast<double>(i) / kSampleRate;
    const double release = t > n.seconds ? std::exp(-6.0 * (t - n.seconds)) : 1.0;
    out[i] = static_cast<float>(v * n.volume * release * Edge(t, ring, 0.004));
  }
  return out;
}

// Partials with their own decays: pianos, bells and organs differ in these alone.
struct Partial {
  double ratio;
  // Relative weight; Additive divides it by the sum of all the weights.
  double amp;
  double decay;  // per second; 0 holds
};

Samples Additive(const Note& n, const std::vector<Partial>& partials, double attack, double release, double vibrato) {
  const double length = n.seconds + release;
  Samples out(Count(length), 0.0F);
  double total = 0;
  for (const auto& p : partials) total += p.amp;
  for (const auto& p : partials) {
    const double hz = n.hz * p.ratio;
    // Partials from half the sample rate up would fold back as wrong pitches. Their weight stays
    // in total, so the others do not grow louder.
    if (hz >= kSampleRate / 2.0) continue;
    // A rotating phasor and a decay factor per sample: the same wave as sin and exp per sample, far cheaper.
    const double step = kTwoPi * hz / kSampleRate;
    const double c = std::cos(step);
    const double sn = std::sin(step);
    const double fade = std::exp(-p.decay / kSampleRate);
    double re = 1;
    double im = 0;
    double level = p.amp / total;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      double v = 0;
      // Vibrato changes the step at each sample, which a rotation by a fixed angle cannot follow,
      // so the phase is summed instead.
      if (vibrato > 0) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += step * (1 + vibrato * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.4));
        v = std::sin(phase);
      } else {
        v = im;
        // The new re waits in r because the next line still needs the old one.
        const double r = re * c - im * sn;
        im = re * sn + im * c;
        re = r;
      }
      out[i] += static_cast<float>(v * level);
      level *= fade;
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double env = std::min(1.0, t / attack) * (t > n.seconds ? std::max(0.0, 1 - (t - n.seconds) / release) : 1.0);
    out[i] = static_cast<float>(out[i] * env * n.volume);
  }
  return out;
}

double Saw(double phase) { return (2 * (phase - std::floor(phase)) - 1) * 0.7; }

// Two detuned saws through a low-pass: strings and pads.
Samples Pad(const Note& n, double attack, double release, double cutoff) {
  const double length = n.seconds + release;
  Samples out(Count(length));
  const double alpha = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
  double low = 0;
  double low2 = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Detuned 0.3 percent each way: 440 Hz becomes 441.32 and 438.68, which beat about 2.6 times a
    // second. The 0.3 offset keeps the two saws from starting in step.
    const double raw = 0.5 * (Saw(n.hz * 1.003 * t) + Saw(n.hz * 0.997 * t + 0.3));
    low += alpha * (raw - low);
    low2 += alpha * (low - low2);
    const double env = std::min(1.0, t / attack) * (t > n.seconds ? std::max(0.0, 1 - (t - n.seconds) / release) : 1.0);
    out[i] = static_cast<float>(low2 * 1.6 * env * n.volume);
  }
  return out;
}

Samples Drum(const std::string& kind, const Note& n, unsigned seed) {
  const double length = kind == "kick" ? 0.45 : kind == "snare" ? 0.3 : kind == "hat" ? 0.09 : 0.22;
  Samples out(Count(length));
  Noise noise(seed + 101);
  double phase = 0;
  double low = 0;
  double prev = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double v = 0;
    const double white = noise.Next();
    if (kind == "kick") {
      // The pitch drops from 120 Hz toward 45 and is near 50 after 0.1 s.
      phase += (45 + 75 * std::exp(-t * 28)) / kSampleRate;
      v = std::sin(kTwoPi * phase) * std::exp(-t * 9);
    } else if (kind == "snare") {
      // The difference of neighbouring noise samples favours high frequencies; prev may only be
      // updated after it is used.
      const double high = white - prev;
      v = 0.6 * high * std::exp(-t * 16) + 0.5 * std::sin(kTwoPi * 185 * t) * std::exp(-t * 30);
    } else if (kind == "hat") {
      v = 0.5 * (white - prev) * std::exp(-t * 55);
    } else {  // brush: a soft swish
      low += 0.3 * (white - low);
      v = 0.7 * low * std::sin(std::numbers::pi * std::min(1.0, t / length));
    }
    prev = white;
    out[i] = static_cast<float>(v * n.volume * Edge(t, length, 0.002));
  }
  return out;
}

}  // namespace

// A name added here also needs a branch in Play, or it sounds as a brush.
bool KnownInstrument(const std::string& name) {
  static const std::array<const char*, 12> kNames = {"piano", "pluck", "harp", "bell", "organ", "pad",
                                                     "strings", "bass", "lead", "kick", "snare", "hat"};
  if (name == "brush") return true;
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

Samples Play(const std::string& instrument, const Note& n, unsigned seed) {
  if (instrument == "pluck") return Pluck(n, seed, 0.996);
  if (instrument == "harp") return Pluck(n, seed, 0.999);
  if (instrument == "piano") {
    return Additive(n, {{1, 1, 2.2}, {2, 0.45, 3.5}, {3, 0.22, 5}, {4, 0.1, 7}, {5.02, 0.05, 9}}, 0.004, 0.25, 0);
  }
  // Ratios away from whole multiples give the metallic ring.
  if (instrument == "bell") return Additive(n, {{1, 1, 1.2}, {2.76, 0.5, 2}, {5.4, 0.3, 3.5}, {8.93, 0.15, 5}}, 0.002, 1.5, 0);
  if (instrument == "organ") return Additive(n, {{1, 1, 0}, {2, 0.5, 0}, {4, 0.25, 0}, {0.5, 0.3, 0}}, 0.02, 0.06, 0);
  if (instrument == "lead") return Additive(n, {{1, 1, 0.3}, {2, 0.3, 0.6}, {3, 0.12, 1}}, 0.03, 0.12, 0.004);
  if (instrument == "bass") return Additive(n, {{1, 1, 1.2}, {2, 0.35, 3}, {0.5, 0.25, 1}}, 0.008, 0.08, 0);
  if (instrument == "strings") return Pad(n, 0.18, 0.35, 1400);
  // The slowest attack here: a note held under 0.45 s starts its release before reaching full
  // level.
  if (instrument == "pad") return Pad(n, 0.45, 0.8, 800);
  return Drum(instrument, n, seed);
}

}  // namespace pack::synth
