/*
 * Plays several voices as one piece. Ensemble walks and checks the voices, and when rendering
 * collects an Event per sounding pitch; then it mixes the events, scales the sum once and copies
 * it out for each repeat. Mixing waits until every voice has passed, and the first voice's length
 * sets the size of the mix.
 */
#include "tools/pack/synth_music.h"

#include <vector>

#include "tools/pack/synth_parts.h"
#include "tools/pack/synth_voices.h"

namespace pack::synth {

namespace {

struct Event {
  std::size_t start;
  Samples sound;
};

// Takes a single note or a chord. 0 is valid but adds no pitch, so it acts as a rest, as an empty
// chord does: time passes and nothing sounds.
bool Pitches(const nlohmann::json& value, std::vector<int>& out) {
  auto one = [&](const nlohmann::json& v) {
    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 127) return false;
    if (v.get<int>() != 0) out.push_back(v.get<int>());
    return true;
  };
  if (!value.is_array()) return one(value);
  for (const auto& v : value) {
    if (!one(v)) return false;
  }
  return true;
}

}  // namespace

std::optional<Samples> Ensemble(const nlohmann::json& d, bool render, std::string& error) {
  double bpm = 0;
  double volume = 0;
  double repeats = 0;
  const bool loop = d.value("loop", false);
  if (!Number(d, "bpm", bpm, 1, 1000, error) || !Number(d, "volume", volume, 0, 1, error) ||
      !Optional(d, "repeats", repeats, loop ? 2 : 1, 1, 16, error)) {
    return std::nullopt;
  }
  const auto& voices = d["voices"];
  if (!voices.is_array() || voices.empty()) {
    error = "\"voices\" must be a list of voices";
    return std::nullopt;
  }
  const double beat = 60.0 / bpm;
  double firstLength = -1;
  std::vector<Event> events;
  unsigned seed = 1;
  for (const auto& voice : voices) {
    const std::string instrument = voice.is_object() ? voice.value("instrument", std::string()) : std::string();
    if (!KnownInstrument(instrument)) {
      error = "unknown instrument \"" + instrument + "\"";
      return std::nullopt;
    }
    double level = 0;
    if (!Optional(voice, "volume", level, 1, 0, 1, error)) return std::nullopt;
    const auto& notes = voice["notes"];
    if (!notes.is_array() || notes.empty()) {
      error = "every voice needs \"notes\"";
      return std::nullopt;
    }
    double at = 0;
    for (const auto& n : notes) {
      std::vector<int> pitches;
      if (!n.is_array() || n.size() != 2 || !n[1].is_number() || n[1].get<double>() <= 0 || !Pitches(n[0], pitches)) {
        error = "\"notes\" must be a list of [note or chord, beats]";
        return std::nullopt;
      }
      const double length = n[1].get<double>() * beat;
      const bool drum = instrument == "kick" || instrument == "snare" || instrument == "hat" || instrument == "brush";
      for (int p : pitches) {
        // For drums the number is loudness, not pitch: 100 is full level and 50 is half. Other
        // notes are divided by the root of the chord's size, so each of four plays at half level.
        Note note{drum ? 0 : MidiHz(p), length, level * (drum ? p / 100.0 : 1.0) / (drum ? 1.0 : std::sqrt(pitches.size()))};
        if (render) events.push_back({Count(at), Play(instrument, note, seed++)});
      }
      at += length;
      if (at > kMaxSeconds) {
        error = "the music is too long";
        return std::nullopt;
      }
    }
    if (firstLength < 0) firstLength = at;
    // The tolerance absorbs rounding in the summed beat lengths.
    if (std::abs(at - firstLength) > 1e-6) {
      error = "every voice must last as long as the first";
      return std::nullopt;
    }
  }
  if (!render) return Samples{};
  const std::size_t length = Count(firstLength);
  Samples mix(length, 0.0F);
  for (const auto& e : events) {
    for (std::size_t i = 0; i < e.sound.size(); ++i) {
      std::size_t at = e.start + i;
      // Handles ring-out past the end: with a length of 100, sample 130 lands on 30 when looping,
      // and otherwise the mix grows to 131 samples.
      if (at >= length) {
        if (!loop) mix.resize(at + 1, 0.0F);
        else at %= length;
      }
      mix[at] += e.sound[i];
    }
  }
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  // One gain for the whole mix keeps the balance between the voices.
  const float gain = peak > 0 ? static_cast<float>(volume) / peak : 0.0F;
  Samples out;
  out.reserve(mix.size() * static_cast<std::size_t>(repeats));
  // A fraction is dropped, so 2.5 repeats play twice.
  for (int r = 0; r < static_cast<int>(repeats); ++r) {
    for (float v : mix) out.push_back(v * gain);
  }
  return out;
}

}  // namespace pack::synth
