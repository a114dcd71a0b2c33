// Writes the game's built-in sounds from simple synthesis, so the build needs no recorded audio:
//   vt_synth_sounds <resources folder>
// Effects are short mono 16-bit WAV files; the title music is a mono OGG Vorbis loop.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
using Samples = std::vector<float>;

// Times are in seconds and freq in Hz. gain scales the fundamental; the overtone adds at most a
// quarter more.
struct Note {
  double start, length, freq, gain;
};

// A plucked-bell tone: a sine with one soft overtone and an exponential decay.
void AddTone(Samples& out, const Note& n, double decay) {
  const auto first = static_cast<std::size_t>(n.start * kRate);
  const auto count = static_cast<std::size_t>(n.length * kRate);
  // The buffer only grows, so earlier notes stay and overlapping ones add up below. In Confirm the
  // first note ends at 0.09 s and the second starts at 0.08 s, so they share 0.01 s.
  if (out.size() < first + count) out.resize(first + count, 0.0F);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The 4 ms rise and the 10 ms fall to zero keep a note from starting or stopping with a click.
    // At t = 0.002 the attack factor is 0.5.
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

// Lowest byte first, as WAV needs: 22050 in 4 bytes is 22 56 00 00 in hex.
void WriteLe(std::ofstream& f, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::int16_t ToPcm(float v) {
  // Clamping comes first, since overlapping notes can sum past 1. Full scale is 32000, inside the
  // 16-bit range, and 0.5 becomes 16000.
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0F, 1.0F) * 32000.0F));
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
  std::ofstream f(path, std::ios::binary);
  const auto data = static_cast<std::uint32_t>(s.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out the 8 bytes up to its own end: the header takes 44 bytes, so 36 of
  // them count, plus the samples.
  WriteLe(f, 36 + data, 4);
  f.write("WAVEfmt ", 8);
  WriteLe(f, 16, 4);
  WriteLe(f, 1, 2);  // PCM
  WriteLe(f, 1, 2);  // mono
  WriteLe(f, kRate, 4);
  // Bytes per second, then bytes per frame and bits per sample. All three follow from mono 16-bit
  // samples and must change together.
  WriteLe(f, kRate * 2, 4);
  WriteLe(f, 2, 2);
  WriteLe(f, 16, 2);
  f.write("data", 4);
  WriteLe(f, data, 4);
  // A negative sample goes out in two's complement: -32000 becomes 33536, the bytes 00 83 in hex.
  for (float v : s) WriteLe(f, static_cast<std::uint16_t>(ToPcm(v)), 2);
  return static_cast<bool>(f);
}

bool WriteOgg(const std::filesystem::path& path, const Samples& s) {
  std::ofstream f(path, std::ios::binary);
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1F) != 0) return false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 23);
  ogg_packet header, comments, codes;
  // Decoders expect these three packets first and in this order. The flush after them makes the
  // audio begin on a fresh page, as Ogg Vorbis requires.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codes);
  ogg_page page;
  auto put = [&](const ogg_page& p) {
    f.write(reinterpret_cast<const char*>(p.header), p.header_len);
    f.write(reinterpret_cast<const char*>(p.body), p.body_len);
  };
  while (ogg_stream_flush(&os, &page) != 0) put(page);

  std::size_t at = 0;
  bool eos = false;
  while (!eos) {
    const std::size_t n = std::min<std::size_t>(1024, s.size() - at);
    if (n == 0) {
      // Zero samples tell the encoder that the input is over. It then marks its last packet, the
      // page that carries the packet gets the end flag, and that flag ends the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) buffer[0][i] = s[at + i];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    // A block comes out only once enough samples are buffered, so one round may yield none or
    // several.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          put(page);
          if (ogg_page_eos(&page) != 0) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // The encoder state refers to vi, so vi is cleared last.
  vorbis_info_clear(&vi);
  return static_cast<bool>(f);
}

// Equal temperament: 12 gives 880 Hz, -12 gives 220 Hz and 3 about 523.3 Hz.
double Hz(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// A slow minor arpeggio over a low drone: four bars that loop seamlessly.
Samples TitleMusic() {
  const double beat = 0.5;
  const int bars[4][4] = {{-12, -9, -5, -9}, {-16, -12, -9, -12}, {-19, -14, -10, -14}, {-17, -13, -10, -13}};
  std::vector<Note> notes;
  for (int bar = 0; bar < 4; ++bar) {
    const double t0 = bar * 4 * beat;
    // The bar's first number is also its bass, held an octave down for the whole bar. The plucks
    // sit an octave up and last 0.8 s, past the next beat. In bar 0 the drone is 110 Hz and the
    // first pluck 440 Hz.
    notes.push_back({t0, 4 * beat, Hz(bars[bar][0] - 12), 0.22});
    for (int i = 0; i < 4; ++i) notes.push_back({t0 + i * beat, beat * 1.6, Hz(bars[bar][i] + 12), 0.18});
  }
  Samples s = Tones(notes, 1.2);
  // The last pluck starts at 7.5 s and would ring until 8.3 s, but the loop is 16 * 0.5 = 8 s, or
  // 176400 samples.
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
  // The write stands left of && so that it runs even after an earlier one has failed.
  for (const Effect& e : list) ok = WriteWav(effects / (std::string(e.name) + ".wav"), e.samples) && ok;
  ok = WriteOgg(music / "VeridaneTitle.ogg", TitleMusic()) && ok;
  if (!ok) std::fprintf(stderr, "could not write every sound\n");
  return ok ? 0 : 1;
}
