#pragma once
// Building blocks the synthesisers share: waves, a fixed-seed noise, note pitches, click-free
// edges and the checked reading of description numbers.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "tools/pack/audio_encode.h"

namespace pack::synth {

inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kMaxSeconds = 600;

// A fixed-seed generator, so noise is the same on every pack.
class Noise {
 public:
  explicit Noise(std::uint64_t seed = 0x5eed) : state_(seed) {}
  float Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>(static_cast<double>(state_ >> 40) / static_cast<double>(1ULL << 24) * 2.0 - 1.0);
  }

 private:
  std::uint64_t state_;
};

inline double Wave(const std::string& wave, double phase) {
  double p = phase - std::floor(phase);
  if (wave == "triangle") return 4 * std::abs(p - 0.5) - 1;
  if (wave == "square") return p < 0.5 ? 0.6 : -0.6;
  if (wave == "saw") return (2 * p - 1) * 0.7;
  return std::sin(kTwoPi * p);
}

inline bool KnownWave(const std::string& wave) {
  return wave == "sine" || wave == "triangle" || wave == "square" || wave == "saw";
}

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

inline std::size_t Count(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
}

// Attack and release ramps that keep every edge free of clicks.
inline double Edge(double t, double length, double ramp) {
  return std::clamp(std::min(t / ramp, (length - t) / ramp), 0.0, 1.0);
}

inline bool Number(const nlohmann::json& d, const char* key, double& out, double lo, double hi, std::string& error) {
  auto it = d.find(key);
  if (it == d.end() || !it->is_number()) {
    error = std::string("\"") + key + "\" must be a number";
    return false;
  }
  out = it->get<double>();
  if (out < lo || out > hi) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  return true;
}

// An optional number: the fallback when absent, an error when present and out of range.
inline bool Optional(const nlohmann::json& d, const char* key, double& out, double fallback, double lo, double hi,
                     std::string& error) {
  if (!d.contains(key)) {
    out = fallback;
    return true;
  }
  return Number(d, key, out, lo, hi, error);
}

}  // namespace pack::synth
