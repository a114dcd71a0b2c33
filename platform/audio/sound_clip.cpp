#include "platform/audio/sound_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/audio_device.h"
#include "platform/log/log.h"

namespace engine {

SoundClip::SoundClip(Mix_Chunk* chunk, std::string name) : chunk_(chunk), name_(std::move(name)) {
  const int frame_bytes = AudioDevice::BytesPerSample() * AudioDevice::Channels();
  if (frame_bytes > 0 && AudioDevice::Frequency() > 0) {
    frames_ = static_cast<long>(chunk_->alen / static_cast<Uint32>(frame_bytes));
    length_ = static_cast<double>(frames_) / AudioDevice::Frequency();
  }
}

SoundClip::~SoundClip() {
  // Freeing halts any channel still playing it.
  if (chunk_ != nullptr && AudioDevice::IsOpen()) Mix_FreeChunk(chunk_);
}

std::shared_ptr<const SoundClip> SoundClip::FromBytes(std::string_view bytes, std::string name) {
  if (bytes.empty() || !AudioDevice::Open()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk == nullptr) {
    LogWarning("sound {} cannot be decoded: {}", name, Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<const SoundClip>(new SoundClip(chunk, std::move(name)));
}

std::shared_ptr<const SoundClip> SoundClip::FromFile(const std::filesystem::path& file) {
  if (!AudioDevice::Open()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) {
    LogWarning("sound {} cannot be loaded: {}", file.string(), Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<const SoundClip>(new SoundClip(chunk, file.stem().string()));
}

}  // namespace engine
