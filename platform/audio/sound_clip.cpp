/*
 * Loads sounds from memory or a file and works out their length in the output's format. Ogg data
 * becomes a music stream that reads from the kept encoded bytes, and chunk decodes it whole only
 * when samples are asked for. Other data is decoded at once and its encoded bytes are dropped.
 * Both ways need the audio device open first, since decoding converts to its format.
 */
#include "platform/audio/sound_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/audio/audio_device.h"
#include "platform/log/log.h"

namespace engine {
namespace {

bool IsOgg(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// Wraps the bytes without copying them, so the vector must stay alive and unchanged for as long as
// the reader is in use.
SDL_RWops* ReadFrom(const std::vector<std::uint8_t>& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

SoundClip::SoundClip(std::string name, std::vector<std::uint8_t> encoded)
    : name_(std::move(name)), encoded_(std::move(encoded)) {}

// The body runs before the members are destroyed, so encoded_ still exists while the music that
// reads from it is freed.
SoundClip::~SoundClip() {
  if (!AudioDevice::IsOpen()) return;
  // Freeing halts whatever still plays it.
  if (music_ != nullptr) Mix_FreeMusic(music_);
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

void SoundClip::SetLength(double seconds) {
  length_ = std::max(seconds, 0.0);
  // For example, 1.5 s at 22050 Hz is 33075 frames.
  frames_ = std::lround(length_ * AudioDevice::Frequency());
}

Mix_Chunk* SoundClip::chunk() const {
  // Decodes on the first call and caches the result. A failure is remembered too, so it is logged
  // once and not tried again.
  if (chunk_ != nullptr || failed_) return chunk_;
  SDL_RWops* rw = ReadFrom(encoded_);
  chunk_ = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk_ == nullptr) {
    failed_ = true;
    LogWarning("sound {} cannot be decoded: {}", name_, Mix_GetError());
  }
  return chunk_;
}

std::shared_ptr<const SoundClip> SoundClip::FromBytes(std::string_view bytes, std::string name) {
  if (bytes.empty() || !AudioDevice::Open()) return nullptr;
  std::shared_ptr<SoundClip> clip(new SoundClip(std::move(name), {bytes.begin(), bytes.end()}));
  if (IsOgg(clip->encoded_)) {
    // Reads from the clip's own copy, not from the caller's view, because the stream goes on
    // reading after this returns.
    SDL_RWops* rw = ReadFrom(clip->encoded_);
    clip->music_ = rw != nullptr ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
    // Mix_MusicDuration is negative on error, so -1 for a missing stream sends both failures down
    // one path.
    const double seconds = clip->music_ != nullptr ? Mix_MusicDuration(clip->music_) : -1;
    if (seconds < 0) {
      LogWarning("sound {} cannot be decoded: {}", clip->name_, Mix_GetError());
      return nullptr;
    }
    clip->SetLength(seconds);
    return clip;
  }
  // A WAV costs no more to decode than to copy; its samples are all there is to keep.
  Mix_Chunk* chunk = clip->chunk();
  if (chunk == nullptr) return nullptr;
  // The cached chunk means chunk never needs these bytes again.
  clip->encoded_ = {};
  const int frame_bytes = AudioDevice::BytesPerSample() * AudioDevice::Channels();
  if (frame_bytes > 0 && AudioDevice::Frequency() > 0) {
    // With 2 channels of 2 bytes a frame is 4 bytes, so 88200 bytes are 22050 frames, or 1 s at
    // 22050 Hz.
    clip->frames_ = static_cast<long>(chunk->alen / static_cast<Uint32>(frame_bytes));
    clip->length_ = static_cast<double>(clip->frames_) / AudioDevice::Frequency();
  }
  return clip;
}

std::shared_ptr<const SoundClip> SoundClip::FromFile(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  // On error file_size returns the largest value of its type, so the size is used only when ec is
  // clear.
  std::string bytes(ec ? 0 : size, '\0');
  // Reading zero bytes succeeds, so an empty file needs its own check.
  if (ec || !in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || bytes.empty()) {
    LogWarning("sound {} cannot be loaded: {}", file.string(),
               ec ? ec.message() : "it cannot be read or is empty");
    return nullptr;
  }
  return FromBytes(bytes, file.stem().string());
}

}  // namespace engine
