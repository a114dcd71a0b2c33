#pragma once
// The sound output: SDL2_mixer on SDL's audio. Opened on first use; when no real device can be
// opened (headless machines, tests) it falls back to SDL's dummy driver, so clips still decode
// and their lengths are known.
//
// Voices are mixer channels. Every start goes through Start, which stamps the channel with a new
// generation, so a source can tell whether a channel it started is still its own.

#include <cstdint>

struct Mix_Chunk;

namespace engine {

struct ChannelTicket {
  int channel = -1;
  std::uint64_t generation = 0;
  [[nodiscard]] bool valid() const { return channel >= 0; }
};

class AudioDevice {
 public:
  // Opens the output when needed; false when not even the dummy driver opens.
  static bool Open();
  [[nodiscard]] static bool IsOpen();
  // The driver in use ("dummy", "pulseaudio", …), or empty when closed.
  static const char* DriverName();

  // Output format, valid while open.
  static int Frequency();
  static int Channels();
  static int BytesPerSample();

  // Plays `chunk` on a free channel (`loops` -1 forever, 0 once) at `volume` (0..1).
  static ChannelTicket Start(Mix_Chunk* chunk, int loops, float volume);
  // Whether the ticket's channel still plays what that Start began.
  static bool IsPlaying(const ChannelTicket& ticket);
  static bool IsPaused(const ChannelTicket& ticket);
  static void Halt(const ChannelTicket& ticket);
  static void Pause(const ChannelTicket& ticket);
  static void Resume(const ChannelTicket& ticket);
  static void SetVolume(const ChannelTicket& ticket, float volume);

  static constexpr int kMixChannels = 32;

 private:
  static bool Owns(const ChannelTicket& ticket);
};

}  // namespace engine
