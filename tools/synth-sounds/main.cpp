// Writes the game's built-in sounds from simple synthesis, so the build needs no recorded audio:
//   veridane-synth-sounds <resources folder>
// Effects are short mono 16-bit WAV files; the title music is a mono OGG Vorbis loop.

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

// A slow minor arpeggio over a low drone: four bars that loop seamlessly.
Samples TitleMusic() {
  const double beat = 0.5;
  const int bars[4][4] = {{-12, -9, -5, -9}, {-16, -12, -9, -12}, {-19, -14, -10, -14}, {-17, -13, -10, -13}};
  std::vector<Note> notes;
  for (int bar = 0; bar < 4; ++bar) {
    const double t0 = bar * 4 * beat;
    notes.push_back({t0, 4 * beat, Hz(bars[bar][0] - 12), 0.22});
    for (int i = 0; i < 4; ++i) notes.push_back({t0 + i * beat, beat * 1.6, Hz(bars[bar][i] + 12), 0.18});
  }
  Samples s = Tones(notes, 1.2);
  s.resize(static_cast<std::size_t>(16 * beat * kRate));  // cut tails so the loop is exact
  return s;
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
