/*
 * The header and samples are put together byte by byte, low byte first, so the result does not
 * depend on the host's byte order.
 */
#pragma once
// A mono 16-bit WAV of a sine tone, built in memory for tests.

#include <cmath>
#include <cstdint>
#include <string>

namespace engine::testing {

inline std::string SineWav(double seconds, int rate = 11025, double freq = 440.0) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::string out;
  auto le = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  out += "RIFF";
  // Counts what follows this field: 0.5 s at 11025 gives 5512 frames, so 36 + 11024 = 11060.
  le(36 + frames * 2, 4);
  out += "WAVEfmt ";
  le(16, 4);
  le(1, 2);
  le(1, 2);
  le(static_cast<std::uint32_t>(rate), 4);
  le(static_cast<std::uint32_t>(rate) * 2, 4);
  le(2, 2);
  le(16, 2);
  out += "data";
  le(frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    // A peak of 12000 stays well inside 16 bits, so the cast below cannot overflow.
    const double v = std::sin(2 * 3.141592653589793 * freq * i / rate) * 12000;
    le(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
  }
  return out;
}

}  // namespace engine::testing
