/*
 * Builds clips whose length is worked out here, while the page's Web Audio does the decoding.
 * FromBytes tries the bytes as WAV and then as Ogg Vorbis to get frames and rate, then hands them
 * to vt_audio_decode, which returns a number for the page's entry. SoundData carries that number,
 * and the clip's deleter uses it to drop the entry again.
 */
#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_data_web.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

// stb_vorbis is one file: declarations and, here, its implementation. Last, since it leaves
// one-letter macros behind.
#include <stb/stb_vorbis.h>
#undef L
#undef C
#undef R

// The page decodes the bytes into an AudioBuffer in the background; a voice started before that
// ends waits for it.
// clang-format off
EM_JS(int, vt_audio_decode, (const std::uint8_t* bytes, int size), {
  const audio = Module.vtAudio || (Module.vtAudio = {buffers: new Map(), next: 1, voices: []});
  if (!audio.context) {
    // Older Safari has the context only under the webkit name. With neither, the result is 0 and
    // the clip still has its length, but no buffer.
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    audio.context = new Context();
  }
  const id = audio.next++;
  const copy = HEAPU8.slice(bytes, bytes + size).buffer;
  const entry = {buffer: null, waiting: []};
  audio.buffers.set(id, entry);
  audio.context.decodeAudioData(copy).then(function(buffer) {
    // Stored first, so that the buffer is in place when the waiting callbacks run.
    entry.buffer = buffer;
    for (const start of entry.waiting) start();
    entry.waiting = [];
  }, function() { entry.failed = true; });
  return id;
});
EM_JS(void, vt_audio_free, (int id), {
  if (Module.vtAudio) Module.vtAudio.buffers.delete(id);
});
// clang-format on

namespace engine {
namespace {

// Each byte is widened before its shift, since 0x80 or more shifted by 24 would overflow int. The
// bytes 22 56 00 00 (hex) give 0x5622, or 22050.
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Frames and rate from a RIFF WAVE file's "fmt " and "data" chunks; false when it is not one.
bool WaveLength(std::string_view bytes, long& frames, int& rate) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
  std::size_t at = 12;
  int block_align = 0;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Le32(p + at + 4);
    if (std::memcmp(p + at, "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= bytes.size()) {
      // at + 8 skips the chunk's id and size. In the body, the sample rate is at byte 4 and the
      // size of one frame over all channels at byte 12.
      rate = static_cast<int>(Le32(p + at + 8 + 4));
      block_align = Le16(p + at + 8 + 12);
    } else if (std::memcmp(p + at, "data", 4) == 0) {
      // Frames cannot be counted without the frame size, so a data chunk ahead of "fmt " is
      // refused.
      if (block_align <= 0 || rate <= 0) return false;
      // The file may claim more than it holds: with 1000 bytes claimed, 600 present and 2 bytes a
      // frame, the result is 300 frames.
      const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
      frames = static_cast<long>(available / static_cast<std::size_t>(block_align));
      return true;
    }
    // RIFF pads chunks to an even length, so a 5-byte chunk moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1U);
  }
  return false;
}

bool VorbisLength(std::string_view bytes, long& frames, int& rate) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &error, nullptr);
  if (v == nullptr) return false;
  rate = static_cast<int>(stb_vorbis_get_info(v).sample_rate);
  frames = static_cast<long>(stb_vorbis_stream_length_in_samples(v));
  stb_vorbis_close(v);
  return rate > 0;
}

}  // namespace

SoundClip::SoundClip(std::unique_ptr<SoundData> data, std::string name)
    : data_(data.release()), name_(std::move(name)) {
  // release() has emptied `data` by now, so the values are read through data_. Frames are counted
  // at the file's own rate: 11025 frames at 22050 Hz last 0.5 seconds.
  frames_ = data_->frames;
  length_ = data_->rate > 0 ? static_cast<double>(frames_) / data_->rate : 0;
}

SoundClip::~SoundClip() = default;

const SoundData* SoundClip::samples() const { return data_.get(); }
// The page decodes each clip whole in the background, so nothing streams.
const SoundData* SoundClip::stream() const { return nullptr; }
// True from the start, even while the page is still decoding, so it does not tell whether the
// buffer is ready.
bool SoundClip::decoded() const { return true; }

void SoundClip::Free::operator()(SoundData* data) const {
  if (data->buffer != 0) vt_audio_free(data->buffer);
  delete data;  // NOLINT(cppcoreguidelines-owning-memory): the deleter of the clip's samples
}

std::shared_ptr<const SoundClip> SoundClip::FromBytes(std::string_view bytes, std::string name) {
  if (bytes.empty() || !AudioDevice::Open()) return nullptr;
  auto data = std::make_unique<SoundData>();
  // WaveLength may have set the rate before it fails; VorbisLength overwrites both numbers before
  // it can succeed.
  if (!WaveLength(bytes, data->frames, data->rate) && !VorbisLength(bytes, data->frames, data->rate)) {
    LogWarning("sound {} cannot be decoded: neither WAV nor Ogg Vorbis", name);
    return nullptr;
  }
  data->buffer =
      vt_audio_decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
  return std::shared_ptr<const SoundClip>(new SoundClip(std::move(data), std::move(name)));
}

std::shared_ptr<const SoundClip> SoundClip::FromFile(const std::filesystem::path& file) {
  const auto bytes = ReadWholeFile(file);
  if (!bytes) {
    LogWarning("sound {} cannot be loaded", file.string());
    return nullptr;
  }
  return FromBytes(*bytes, file.stem().string());
}

}  // namespace engine
