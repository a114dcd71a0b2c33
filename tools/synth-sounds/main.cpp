// Writes the game's built-in sounds from simple synthesis, so the build needs no recorded audio:
//   veridane-synth-sounds <resources folder>
// Effects are short mono 16-bit WAV files; the title music is a mono OGG Vorbis loop for several
// instruments (the same synthesis the packer gives the demo's music).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tools/pack/audio_encode.h"
#include "tools/pack/synth.h"

namespace {

constexpr int kRate = pack::kSampleRate;
using pack::Samples;

struct Note {
  double start, length, freq, gain;
};

// A plucked-bell tone: a sine with one soft overtone and an exponential decay.
void AddTone(Samples& out, const Note& n, double decay) {
  const auto first = static_cast<std::size_t>(n.start * kRate);
  const auto count = static_cast<std::size_t>(n.length * kRate);
  if (out.size() < first + count) out.resize(first + count, 0.0F);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.004);
    const double release = std::min(1.0, (n.length - t) / 0.01);
    const double env = attack * release * std::exp(-decay * t);
    const double w = 2 * std::numbers::pi * n.freq * t;
    out[first + i] += static_cast<float>(n.gain * env * (std::sin(w) + 0.25 * std::sin(2 * w)));
  }
}

Samples Tones(const std::vector<Note>& notes, double decay) {
  Samples s;
  for (const Note& n : notes) AddTone(s, n, decay);
  return s;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

double Hz(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// The title theme: eight bars in D minor for piano, harp, strings, bass and brushes, played on
// the packer's instruments; each note's ring-out wraps to the start, so the loop has no seam.
Samples TitleMusic() {
  using nlohmann::json;
  const json melody = json::array({{69, 1.5}, {70, 0.5}, {69, 1}, {65, 1}, {70, 1.5}, {69, 0.5}, {67, 1}, {65, 1},
                                   {72, 2}, {69, 1}, {65, 1}, {67, 3}, {0, 1}, {69, 1.5}, {70, 0.5}, {74, 1},
                                   {72, 1}, {70, 1.5}, {69, 0.5}, {67, 1}, {70, 1}, {69, 1}, {67, 1}, {64, 1},
                                   {61, 1}, {62, 3}, {0, 1}});
  const int chords[8][3] = {{50, 53, 57}, {46, 50, 53}, {48, 53, 57}, {48, 52, 55},
                            {50, 53, 57}, {50, 55, 58}, {49, 52, 57}, {50, 53, 57}};
  json pad = json::array();
  json harp = json::array();
  json bass = json::array();
  json brush = json::array();
  for (const auto& c : chords) {
    pad.push_back({{c[0], c[1], c[2]}, 4});
    for (int k = 0; k < 8; ++k) harp.push_back({c[k % 3] + 12 * (1 + k / 6), 0.5});
    bass.push_back({c[0] - 12, 3});
    bass.push_back({c[2] - 12, 1});
    for (int k = 0; k < 4; ++k) brush.push_back({k % 2 == 1 ? 45 : 0, 1});
  }
  const json theme = {{"bpm", 76}, {"volume", 0.55}, {"loop", true}, {"repeats", 2},
                      {"voices", {{{"instrument", "piano"}, {"volume", 0.8}, {"notes", melody}},
                                  {{"instrument", "strings"}, {"volume", 0.35}, {"notes", pad}},
                                  {{"instrument", "harp"}, {"volume", 0.3}, {"notes", harp}},
                                  {{"instrument", "bass"}, {"volume", 0.55}, {"notes", bass}},
                                  {{"instrument", "brush"}, {"volume", 0.3}, {"notes", brush}}}}};
  std::string error;
  auto samples = pack::SynthesiseTone(theme, error);
  if (!samples) std::fprintf(stderr, "title music: %s\n", error.c_str());
  return samples ? *samples : Samples{};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const auto effects = root / "Sound" / "Effect";
  const auto music = root / "Sound" / "BGM";
  std::filesystem::create_directories(effects);
  std::filesystem::create_directories(music);
  struct Effect {
    const char* name;
    Samples samples;
  };
  const Effect list[] = {
      {"btn003MenuSelect", Tones({{0, 0.07, Hz(15), 0.5}}, 40)},
      {"Confirm", Tones({{0, 0.09, Hz(7), 0.45}, {0.08, 0.16, Hz(14), 0.45}}, 18)},
      {"Cancel", Tones({{0, 0.09, Hz(10), 0.45}, {0.08, 0.16, Hz(3), 0.45}}, 18)},
      {"Popup", Tones({{0, 0.3, Hz(12), 0.35}, {0.05, 0.25, Hz(19), 0.25}}, 10)},
      {"ToastString", Tones({{0, 0.2, Hz(24), 0.3}}, 22)},
  };
  bool ok = true;
  for (const Effect& e : list) ok = WriteFile(effects / (std::string(e.name) + ".wav"), pack::EncodeWav(e.samples)) && ok;
  ok = WriteFile(music / "VeridaneTitle.ogg", pack::EncodeOggVorbis(TitleMusic())) && ok;
  if (!ok) std::fprintf(stderr, "could not write every sound\n");
  return ok ? 0 : 1;
}
