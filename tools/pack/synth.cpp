/*
 * Turns JSON descriptions into samples: effects and tunes through Tone, murmured speech through
 * SynthesiseVoice. Tone picks the path: "voices" goes to Ensemble, a missing "kind" or the kind
 * "notes" to Notes, "layers" to Layers, and the remaining kinds are computed in its own loop.
 * Checking and synthesis run the same function, told apart by render, so both accept a description
 * by the same rules. Failure is an empty optional with error set, while an empty Samples still
 * counts as success.
 */
#include "tools/pack/synth.h"

#include "tools/pack/synth_layers.h"
#include "tools/pack/synth_music.h"
#include "tools/pack/synth_parts.h"

namespace pack {

namespace {

using namespace synth;

// Plays one note after another, each starting at phase zero under its own 10 ms ramps so the joins
// do not click. At 120 bpm a beat is 0.5 s, so [69, 2] is one second of 440 Hz.
std::optional<Samples> Notes(const nlohmann::json& d, int repeats, bool render, std::string& error) {
  double bpm = 0;
  double volume = 0;
  if (!Number(d, "bpm", bpm, 1, 1000, error) || !Number(d, "volume", volume, 0, 1, error)) return std::nullopt;
  auto notes = d.find("notes");
  if (notes == d.end() || !notes->is_array() || notes->empty()) {
    error = "\"notes\" must be a list of [note, beats]";
    return std::nullopt;
  }
  std::string wave = d.value("wave", std::string("sine"));
  const double beat = 60.0 / bpm;
  Samples out;
  std::size_t total = 0;  // samples so far, also when none are computed
  for (int r = 0; r < repeats; ++r) {
    for (const auto& n : *notes) {
      if (!n.is_array() || n.size() != 2 || !n[0].is_number_integer() || !n[1].is_number()) {
        error = "\"notes\" must be a list of [note, beats]";
        return std::nullopt;
      }
      int note = n[0].get<int>();
      double length = n[1].get<double>() * beat;
      if (note < 0 || note > 127 || length <= 0 || static_cast<double>(total) / kSampleRate + length > kMaxSeconds) {
        error = "a note is out of range";
        return std::nullopt;
      }
      std::size_t count = Count(length);
      // Counted before the render test, so a check meets the length limit at the same note as a
      // synthesis does.
      total += count;
      if (!render) continue;
      double hz = note == 0 ? 0 : MidiHz(note);
      for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double v = note == 0 ? 0 : Wave(wave, hz * t) * Edge(t, length, 0.01);
        out.push_back(static_cast<float>(v * volume));
      }
    }
  }
  return out;
}

std::optional<Samples> Tone(const nlohmann::json& d, bool render, std::string& error) {
  if (!d.is_object()) {
    error = "a sound description is a JSON object";
    return std::nullopt;
  }
  // Tested before "kind", so "voices" wins when both are present.
  if (d.contains("voices")) return Ensemble(d, render, error);
  // Without "kind", "loop" writes the tune out four times; the kind "notes" plays it once.
  if (!d.contains("kind")) return Notes(d, d.value("loop", false) ? 4 : 1, render, error);
  std::string kind = d["kind"].is_string() ? d["kind"].get<std::string>() : "";
  if (kind == "notes") return Notes(d, 1, render, error);
  if (kind == "layers") return Layers(d, render, error);
  double hz = 0;
  double seconds = 0;
  double volume = 0;
  if (!Number(d, "frequency", hz, 1, 20000, error) || !Number(d, "seconds", seconds, 0.001, kMaxSeconds, error) ||
      !Number(d, "volume", volume, 0, 1, error)) {
    return std::nullopt;
  }
  if (kind != "tone" && kind != "chime" && kind != "click" && kind != "noise" && kind != "sweep") {
    error = "unknown sound kind \"" + kind + "\"";
    return std::nullopt;
  }
  if (!render) return Samples{};
  std::size_t count = Count(seconds);
  Samples out(count);
  Noise noise;
  double low = 0;
  // Smoothing factor of a one-pole low-pass at hz, used by the noise kind alone.
  const double alpha = 1 - std::exp(-kTwoPi * hz / kSampleRate);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // Scaled by the length, so tones and chimes of any length fall to e^-4, about 2 percent, by
    // their end.
    double decay = std::exp(-4.0 * t / seconds);
    double v = 0;
    if (kind == "tone") {
      v = std::sin(kTwoPi * hz * t) * decay * Edge(t, seconds, 0.005);
    } else if (kind == "chime") {
      v = (std::sin(kTwoPi * hz * t) + 0.5 * std::sin(kTwoPi * hz * 1.5 * t)) / 1.5 * decay * Edge(t, seconds, 0.005);
    } else if (kind == "click") {
      // Position within a quarter second: a click of one second sounds at 0, 0.25, 0.5 and 0.75 s,
      // for 5 ms each.
      double inBurst = std::fmod(t, 0.25);
      v = inBurst < 0.005 ? std::sin(kTwoPi * hz * t) * Edge(inBurst, 0.005, 0.001) : 0;
    } else if (kind == "noise") {
      low += alpha * (noise.Next() - low);
      v = low * Edge(t, seconds, seconds / 4);
    } else {
      // Falls two octaves over the sound: 800 Hz becomes 400 halfway and 200 at the end. The phase
      // is summed because the frequency changes with each sample.
      double f = hz * std::pow(0.25, t / seconds);
      phase += f / kSampleRate;
      v = std::sin(kTwoPi * phase) * Edge(t, seconds, 0.01);
    }
    out[i] = static_cast<float>(v * volume);
  }
  return out;
}

bool VoiceDescribed(const nlohmann::json& d, std::string& error) {
  if (!d.is_object() || !d.value("text", nlohmann::json()).is_string()) {
    error = "a voice description needs \"text\"";
    return false;
  }
  return true;
}

}  // namespace

std::optional<Samples> SynthesiseTone(const nlohmann::json& d, std::string& error) { return Tone(d, true, error); }
bool CheckTone(const nlohmann::json& d, std::string& error) { return Tone(d, false, error).has_value(); }
bool CheckVoice(const nlohmann::json& d, std::string& error) { return VoiceDescribed(d, error); }

std::optional<Samples> SynthesiseVoice(const nlohmann::json& d, std::string& error) {
  if (!VoiceDescribed(d, error)) return std::nullopt;
  // Speaker 1 gives 37 % 13 = 11, so a base of 110 + 11 * 12 = 242 Hz.
  int speaker = d.value("speaker", 0);
  std::string text = d["text"].get<std::string>();
  // Each speaker gets a base pitch of its own within a speaking range.
  const double base = 110.0 + static_cast<double>((speaker * 37) % 13) * 12.0;
  const double syllable = 0.14;
  const double gap = 0.03;
  auto vowel = [](char c) { return std::string_view("aeiouyAEIOUY").find(c) != std::string_view::npos; };
  Samples out(Count(0.1));
  bool inVowel = false;
  int n = 0;
  for (char c : text) {
    bool v = vowel(c);
    // Only the first vowel of a run starts a syllable, so "queen" gives one. That vowel also sets
    // the formant: 'a' is 97, 97 % 5 = 2, so 2.8 times the pitch.
    if (v && !inVowel) {
      ++n;
      double hz = base * (1.0 + 0.12 * std::sin(n * 1.7));
      double formant = 2.0 + static_cast<double>(static_cast<unsigned char>(c) % 5) * 0.4;
      std::size_t count = Count(syllable);
      for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double env = Edge(t, syllable, 0.02);
        double s = std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * hz * formant * t);
        out.push_back(static_cast<float>(0.4 * env * s));
      }
      out.resize(out.size() + Count(gap), 0.0F);
    } else if (c == ',' || c == '.' || c == '!' || c == '?') {
      out.resize(out.size() + Count(0.12), 0.0F);
    }
    inVowel = v;
    // Text that runs too long is cut here, not refused; the closing silence is still added.
    if (static_cast<double>(out.size()) / kSampleRate > kMaxSeconds) break;
  }
  out.resize(out.size() + Count(0.1), 0.0F);
  return out;
}

}  // namespace pack
