/*
 * Builds clips on top of SDL2_mixer. FromFile reads the file and passes its bytes to FromBytes,
 * which opens the audio device and then either opens an Ogg as a music stream or decodes a WAV
 * through samples(). The encoded bytes and both mixer handles sit in one SoundData that the clip
 * owns; for an Ogg, samples() adds the chunk later, on first request.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_data_desktop.h"
#include "platform/log/log.h"

namespace engine {
namespace {

bool IsOgg(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// The reader works on the vector's memory without copying it, so the vector must stay unchanged
// while the reader is in use. For music that means as long as the stream exists.
SDL_RWops* ReadFrom(const std::vector<std::uint8_t>& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

SoundClip::SoundClip(std::unique_ptr<SoundData> data, std::string name)
    : data_(data.release()), name_(std::move(name)) {}

SoundClip::~SoundClip() = default;

void SoundClip::Free::operator()(SoundData* data) const {
  // Freeing halts whatever still plays it.
  if (AudioDevice::IsOpen()) {
    // The stream reads from data->encoded, so it has to go before the struct that holds those
    // bytes.
    if (data->music != nullptr) Mix_FreeMusic(data->music);
    if (data->chunk != nullptr) Mix_FreeChunk(data->chunk);
  }
  delete data;  // NOLINT(cppcoreguidelines-owning-memory): the deleter of the clip's samples
}

const SoundData* SoundClip::samples() const {
  SoundData& d = *data_;
  // Either outcome is remembered, so a clip that failed once is neither tried nor logged again.
  if (d.chunk != nullptr || d.failed) return d.chunk != nullptr ? &d : nullptr;
  SDL_RWops* rw = ReadFrom(d.encoded);
  d.chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (d.chunk == nullptr) {
    d.failed = true;
    LogWarning("sound {} cannot be decoded: {}", d.name, Mix_GetError());
    return nullptr;
  }
  return &d;
}

const SoundData* SoundClip::stream() const { return data_->music != nullptr ? data_.get() : nullptr; }

bool SoundClip::decoded() const { return data_->chunk != nullptr || data_->failed; }

std::shared_ptr<const SoundClip> SoundClip::FromBytes(std::string_view bytes, std::string name) {
  if (bytes.empty() || !AudioDevice::Open()) return nullptr;
  auto data = std::make_unique<SoundData>();
  data->name = name;
  data->encoded.assign(bytes.begin(), bytes.end());
  std::shared_ptr<SoundClip> clip(new SoundClip(std::move(data), std::move(name)));
  SoundData& d = *clip->data_;
  if (IsOgg(d.encoded)) {
    SDL_RWops* rw = ReadFrom(d.encoded);
    d.music = rw != nullptr ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
    // Mix_MusicDuration also gives -1 on an error, so one test catches a stream that did not open
    // and a length that is unknown.
    const double seconds = d.music != nullptr ? Mix_MusicDuration(d.music) : -1;
    if (seconds < 0) {
      LogWarning("sound {} cannot be decoded: {}", clip->name_, Mix_GetError());
      return nullptr;
    }
    clip->length_ = std::max(seconds, 0.0);
    clip->frames_ = std::lround(clip->length_ * AudioDevice::Frequency());
    return clip;
  }
  // A WAV costs no more to decode than to copy; its samples are all there is to keep.
  if (clip->samples() == nullptr) return nullptr;
  d.encoded = {};
  const int frame_bytes = AudioDevice::BytesPerSample() * AudioDevice::Channels();
  if (frame_bytes > 0 && AudioDevice::Frequency() > 0) {
    // alen counts bytes in the device's format: 176400 bytes of 16-bit stereo, at 4 bytes a frame,
    // are 44100 frames, or 1 second at 44100 Hz.
    clip->frames_ = static_cast<long>(d.chunk->alen / static_cast<Uint32>(frame_bytes));
    clip->length_ = static_cast<double>(clip->frames_) / AudioDevice::Frequency();
  }
  return clip;
}

std::shared_ptr<const SoundClip> SoundClip::FromFile(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  std::string bytes(ec ? 0 : size, '\0');
  if (ec || !in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || bytes.empty()) {
    LogWarning("sound {} cannot be loaded: {}", file.string(),
               ec ? ec.message() : "it cannot be read or is empty");
    return nullptr;
  }
  return FromBytes(bytes, file.stem().string());
}

}  // namespace engine
