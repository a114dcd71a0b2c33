/*
 * Plays decoded buffers through Web Audio, keeping voices and buffers in Module.vtAudio on the
 * page and ticket generations on the C++ side. Start takes the first idle voice and stamps it, and
 * the controls reach a voice only while its generation still matches the ticket. A Web Audio
 * source node can be started just once, so a voice's begin function builds a new node for each
 * start or resume and plays it from the saved offset.
 */
#include <emscripten.h>

#include <algorithm>
#include <array>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_data_web.h"
#include "platform/log/log.h"

// Voices are Web Audio sources through a gain each, numbered like the desktop's mixer channels.
// A paused voice remembers where it was and starts again from there.
// clang-format off
EM_JS(int, vt_audio_open, (), {
  const audio = Module.vtAudio || (Module.vtAudio = {buffers: new Map(), next: 1, voices: []});
  if (!audio.context) {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    audio.context = new Context();
  }
  // A page may only start sound after the player touched it.
  if (!audio.unlock) {
    audio.unlock = function() { if (audio.context.state !== "running") audio.context.resume(); };
    // Listens in the capture phase, so a handler further down the page that stops the event does
    // not keep the context suspended.
    for (const type of ["pointerdown", "touchend", "keydown"]) document.addEventListener(type, audio.unlock, true);
  }
  return audio.context.sampleRate | 0;
});
// The voice counts as playing from here on, even while its buffer is still undecoded, so its slot
// is not given to another sound. Until then begin waits in the entry's list; a buffer that failed
// to decode leaves the voice idle.
EM_JS(void, vt_audio_start, (int voice, int buffer, int loop, float volume), {
  const audio = Module.vtAudio;
  const entry = audio.buffers.get(buffer);
  if (!entry) return;
  const old = audio.voices[voice];
  if (old && old.source) { old.source.onended = null; old.source.stop(); }
  const v = {buffer: entry, loop: loop !== 0, volume: volume, playing: true, paused: false, offset: 0,
             gain: audio.context.createGain()};
  v.gain.gain.value = volume;
  v.gain.connect(audio.context.destination);
  v.begin = function() {
    // A call from the waiting list can come after the voice was halted or paused, and a resume can
    // come before the buffer is decoded; none of these may start a source.
    if (!v.playing || v.paused || !entry.buffer) return;
    const s = audio.context.createBufferSource();
    s.buffer = entry.buffer;
    s.loop = v.loop;
    s.connect(v.gain);
    // An end event counts only for the voice's current source, so a late one from a replaced node
    // cannot mark the voice idle.
    s.onended = function() { if (v.source === s && !v.paused) v.playing = false; };
    // Back-dated by the offset, so that currentTime minus started is the position in the clip:
    // beginning at 10 s with offset 3 stores 7.
    v.started = audio.context.currentTime - v.offset;
    v.source = s;
    s.start(0, v.offset);
  };
  audio.voices[voice] = v;
  if (entry.buffer) v.begin(); else if (entry.failed) v.playing = false; else entry.waiting.push(v.begin);
});
// Gives 0 for an idle voice, 1 for a playing one and 2 for a paused one.
EM_JS(int, vt_audio_state, (int voice), {
  const v = Module.vtAudio && Module.vtAudio.voices[voice];
  if (!v || !v.playing) return 0;
  return v.paused ? 2 : 1;
});
EM_JS(void, vt_audio_halt, (int voice), {
  const v = Module.vtAudio && Module.vtAudio.voices[voice];
  if (!v) return;
  v.playing = false;
  if (v.source) { v.source.onended = null; v.source.stop(); v.source = null; }
  v.gain.disconnect();
});
EM_JS(void, vt_audio_pause, (int voice, int pause), {
  const audio = Module.vtAudio;
  const v = audio && audio.voices[voice];
  if (!v || !v.playing || v.paused === (pause !== 0)) return;
  if (pause) {
    v.paused = true;
    if (v.source) {
      const length = v.buffer.buffer ? v.buffer.buffer.duration : 0;
      v.offset = audio.context.currentTime - v.started;
      // With started at 7, a pause at 12 s gives offset 5. In a clip of 4 s that wraps to 1 when
      // looping and is held at 4 otherwise.
      if (length > 0) v.offset = v.loop ? v.offset % length : Math.min(v.offset, length);
      // Stopping a source fires its end event, so the handler goes first.
      v.source.onended = null;
      v.source.stop();
      v.source = null;
    }
  } else {
    // Cleared before the call, as begin does nothing for a paused voice.
    v.paused = false;
    v.begin();
  }
});
EM_JS(void, vt_audio_volume, (int voice, float volume), {
  const v = Module.vtAudio && Module.vtAudio.voices[voice];
  if (v) v.gain.gain.value = volume;
});
// clang-format on

namespace engine {
namespace {

struct State {
  bool tried = false;
  bool open = false;
  int frequency = 0;
  std::uint64_t next_generation = 1;
  std::array<std::uint64_t, AudioDevice::kMixChannels> generation{};
};
State& S() {
  static State s;
  return s;
}

}  // namespace

bool AudioDevice::Open() {
  State& s = S();
  if (s.tried) return s.open;
  s.tried = true;
  s.frequency = vt_audio_open();
  // A rate of 0 is how vt_audio_open reports that the browser has no audio context.
  s.open = s.frequency > 0;
  if (!s.open) LogError("audio cannot be opened: this browser has no Web Audio");
  return s.open;
}

bool AudioDevice::IsOpen() { return S().open; }
const char* AudioDevice::DriverName() { return S().open ? "webaudio" : ""; }
int AudioDevice::Frequency() { return S().frequency; }
int AudioDevice::Channels() { return 2; }
// Web Audio holds samples as 32-bit floats.
int AudioDevice::BytesPerSample() { return 4; }

ChannelTicket AudioDevice::Start(const SoundData* sound, int loops, float volume) {
  if (sound == nullptr || sound->buffer == 0 || !Open()) return {};
  // The first voice that is not playing, as the mixer picks a free channel.
  int channel = -1;
  for (int c = 0; c < kMixChannels; ++c) {
    // A paused voice reports 2, so it keeps its slot.
    if (vt_audio_state(c) == 0) {
      channel = c;
      break;
    }
  }
  if (channel < 0) {
    LogDebug("no free voice");
    return {};
  }
  // Web Audio loops are on or off, so any non-zero count repeats until halted.
  vt_audio_start(channel, sound->buffer, loops != 0 ? 1 : 0, std::clamp(volume, 0.0F, 1.0F));
  const std::uint64_t generation = S().next_generation++;
  S().generation[static_cast<std::size_t>(channel)] = generation;
  return {channel, generation};
}

// The page decodes every clip whole, so nothing streams: a source's own clip plays on a voice.
ChannelTicket AudioDevice::StartMusic(const SoundData* sound, int loops, float volume) {
  if (sound == nullptr) return {};
  return Start(sound, loops, volume);
}

bool AudioDevice::Owns(const ChannelTicket& ticket) {
  // The range ends before kMusicChannel, which is never handed out here because StartMusic also
  // uses ordinary voices.
  return S().open && ticket.channel >= 0 && ticket.channel < kMixChannels &&
         S().generation[static_cast<std::size_t>(ticket.channel)] == ticket.generation;
}

bool AudioDevice::IsPlaying(const ChannelTicket& ticket) {
  return Owns(ticket) && vt_audio_state(ticket.channel) != 0;
}
bool AudioDevice::IsPaused(const ChannelTicket& ticket) {
  return Owns(ticket) && vt_audio_state(ticket.channel) == 2;
}

void AudioDevice::Halt(const ChannelTicket& ticket) {
  if (Owns(ticket)) vt_audio_halt(ticket.channel);
}
void AudioDevice::Pause(const ChannelTicket& ticket) {
  if (Owns(ticket)) vt_audio_pause(ticket.channel, 1);
}
void AudioDevice::Resume(const ChannelTicket& ticket) {
  if (Owns(ticket)) vt_audio_pause(ticket.channel, 0);
}
void AudioDevice::SetVolume(const ChannelTicket& ticket, float volume) {
  if (Owns(ticket)) vt_audio_volume(ticket.channel, std::clamp(volume, 0.0F, 1.0F));
}

}  // namespace engine
