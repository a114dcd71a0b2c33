/*
 * Plays sounds through SDL_mixer, with the output format and the owner of each voice in one static
 * state. A start opens the output if needed, stamps its channel with a fresh generation and
 * returns both as a ticket. The control calls go through Owns, so a ticket whose channel has been
 * reused since does nothing. The music stream takes the slot after the mixer channels and is
 * driven by SDL_mixer's separate music calls.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_data_desktop.h"
#include "platform/log/log.h"

namespace engine {
namespace {

struct State {
  bool tried = false;
  bool open = false;
  int frequency = 0;
  int channels = 0;
  int bytes_per_sample = 0;
  // Starts at 1, so a generation slot holding 0 matches no ticket that was handed out.
  std::uint64_t next_generation = 1;
  std::array<std::uint64_t, AudioDevice::kMixChannels + 1> generation{};  // the last is the music's
};
State& S() {
  static State s;
  return s;
}

bool OpenMixer() {
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) return false;
  Uint16 format = 0;
  // The device may open with another rate or channel count than was asked for, so the real values
  // are read back. A 16-bit format gives 16 / 8 = 2 bytes per sample.
  Mix_QuerySpec(&S().frequency, &format, &S().channels);
  S().bytes_per_sample = SDL_AUDIO_BITSIZE(format) / 8;
  Mix_AllocateChannels(AudioDevice::kMixChannels);
  return true;
}

// Clamps to 0..1 and scales to the mixer's range, where MIX_MAX_VOLUME is 128: 0.5 gives 64, and
// 1.5 gives 128.
int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME));
}

}  // namespace

bool AudioDevice::Open() {
  State& s = S();
  // The outcome of the first attempt is final: later calls return it without trying the devices
  // again.
  if (s.tried) return s.open;
  s.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer()) {
    s.open = true;
  } else {
    LogInfo("no audio device ({}); using the silent driver", SDL_GetError());
    // SDL may be up here with only the mixer having failed. It must go down first, because the
    // driver hint is read when the audio subsystem starts.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Override priority lets the hint win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    s.open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer();
    if (!s.open) LogError("audio cannot be opened: {}", SDL_GetError());
  }
  if (s.open) {
    Mix_Init(MIX_INIT_OGG);
    LogDebug("audio open on {} at {} Hz, {} channels", DriverName(), s.frequency, s.channels);
  }
  return s.open;
}

bool AudioDevice::IsOpen() { return S().open; }
const char* AudioDevice::DriverName() {
  const char* name = S().open ? SDL_GetCurrentAudioDriver() : nullptr;
  return name != nullptr ? name : "";
}
int AudioDevice::Frequency() { return S().frequency; }
int AudioDevice::Channels() { return S().channels; }
int AudioDevice::BytesPerSample() { return S().bytes_per_sample; }

ChannelTicket AudioDevice::Start(const SoundData* sound, int loops, float volume) {
  if (sound == nullptr || sound->chunk == nullptr || !Open()) return {};
  const int channel = Mix_PlayChannel(-1, sound->chunk, loops);
  if (channel < 0 || channel >= kMixChannels) {
    LogDebug("no free mixer channel: {}", Mix_GetError());
    return {};
  }
  // The channel is known only once it plays, and a mixer channel keeps its previous volume until a
  // new one is set.
  Mix_Volume(channel, ToMixVolume(volume));
  const std::uint64_t generation = S().next_generation++;
  S().generation[static_cast<std::size_t>(channel)] = generation;
  return {channel, generation};
}

ChannelTicket AudioDevice::StartMusic(const SoundData* sound, int loops, float volume) {
  if (sound == nullptr || sound->music == nullptr || !Open()) return {};
  State& s = S();
  // Mix_PlayMusic would cut off the current stream, so the newcomer is refused instead. A paused
  // stream counts as playing and blocks it too.
  if (Mix_PlayingMusic() != 0) return {};
  if (Mix_PlayMusic(sound->music, loops) != 0) {
    LogDebug("music cannot start: {}", Mix_GetError());
    return {};
  }
  Mix_VolumeMusic(ToMixVolume(volume));
  const std::uint64_t generation = s.next_generation++;
  s.generation[kMusicChannel] = generation;
  return {kMusicChannel, generation};
}

bool AudioDevice::Owns(const ChannelTicket& ticket) {
  return S().open && ticket.channel >= 0 && ticket.channel <= kMusicChannel &&
         S().generation[static_cast<std::size_t>(ticket.channel)] == ticket.generation;
}

bool AudioDevice::IsPlaying(const ChannelTicket& ticket) {
  if (!Owns(ticket)) return false;
  // SDL_mixer reports paused voices as playing, which IsPaused relies on when it asks this first.
  return ticket.channel == kMusicChannel ? Mix_PlayingMusic() != 0 : Mix_Playing(ticket.channel) != 0;
}
bool AudioDevice::IsPaused(const ChannelTicket& ticket) {
  if (!IsPlaying(ticket)) return false;
  return ticket.channel == kMusicChannel ? Mix_PausedMusic() != 0 : Mix_Paused(ticket.channel) != 0;
}

void AudioDevice::Halt(const ChannelTicket& ticket) {
  if (!Owns(ticket)) return;
  if (ticket.channel == kMusicChannel) {
    Mix_HaltMusic();
    S().generation[kMusicChannel] = 0;  // the stream is free for the next source
  } else {
    Mix_HaltChannel(ticket.channel);
  }
}
void AudioDevice::Pause(const ChannelTicket& ticket) {
  if (!Owns(ticket)) return;
  ticket.channel == kMusicChannel ? Mix_PauseMusic() : Mix_Pause(ticket.channel);
}
void AudioDevice::Resume(const ChannelTicket& ticket) {
  if (!Owns(ticket)) return;
  ticket.channel == kMusicChannel ? Mix_ResumeMusic() : Mix_Resume(ticket.channel);
}
void AudioDevice::SetVolume(const ChannelTicket& ticket, float volume) {
  if (!Owns(ticket)) return;
  if (ticket.channel == kMusicChannel) {
    Mix_VolumeMusic(ToMixVolume(volume));
  } else {
    Mix_Volume(ticket.channel, ToMixVolume(volume));
  }
}

}  // namespace engine
