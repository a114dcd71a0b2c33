#pragma once
// Mono 16-bit WAV and Ogg Vorbis files built in memory from float samples in -1..1.

#include <cstdint>
#include <vector>

namespace pack {

inline constexpr int kSampleRate = 22050;
using Samples = std::vector<float>;

std::vector<std::uint8_t> EncodeWav(const Samples& samples);
// Deterministic: a fixed stream serial and no time stamps, so the same samples give the same file.
// Empty when the encoder cannot be set up (the build lacks libvorbisenc).
std::vector<std::uint8_t> EncodeOggVorbis(const Samples& samples);
bool OggVorbisAvailable();

}  // namespace pack
