#pragma once
// The sound output: SDL2_mixer on SDL's audio on the desktop, Web Audio in the browser. Opened on first use;
// when no real device can be opened (headless machines, tests) it falls back to SDL's dummy driver, so clips
// still decode and their lengths are known.
//
// Voices are mixer channels, plus the one music stream, which decodes as it plays. Every start goes
// through Start or StartMusic, which stamp the voice with a new generation, so a source can tell
// whether a voice it started is still its own.

#include <cstdint>

namespace engine {

struct SoundData;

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

  // Plays `sound` on a free channel (`loops` -1 forever, 0 once) at `volume` (0..1).
  static ChannelTicket Start(const SoundData* sound, int loops, float volume);
  // Streams `sound` (`loops` as for Start); an invalid ticket while another stream still plays,
  // as there is only one, or when `sound` is none (a clip that does not stream).
  static ChannelTicket StartMusic(const SoundData* sound, int loops, float volume);
  // Whether the ticket's voice still plays what that Start began (paused or not).
  static bool IsPlaying(const ChannelTicket& ticket);
  static bool IsPaused(const ChannelTicket& ticket);
  static void Halt(const ChannelTicket& ticket);
  static void Pause(const ChannelTicket& ticket);
  static void Resume(const ChannelTicket& ticket);
  static void SetVolume(const ChannelTicket& ticket, float volume);

  static constexpr int kMixChannels = 32;
  // The ticket channel of the music stream, after the mixer channels.
  static constexpr int kMusicChannel = kMixChannels;

 private:
  static bool Owns(const ChannelTicket& ticket);
};

}  // namespace engine
