#pragma once
// A sound ready to play (WAV or Ogg Vorbis, told apart by content). Its length is known when it
// loads, on the silent driver too. What the samples are is the sound output's (SDL2_mixer on the
// desktop, Web Audio in the browser): see SoundData.
//
// On the desktop a WAV is decoded at once, as it costs little. An Ogg stays encoded: its length
// comes from its header, it streams when it is played as a source's own clip (music), and it is
// decoded only the first time it must play on a mixer channel (a one-shot, or while the music
// stream is taken). A long piece of music that only ever streams is never decoded whole. In the
// browser the page decodes each clip in the background and every voice plays decoded samples.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The sound output's own form of the samples; each backend defines it.
struct SoundData;

class SoundClip {
 public:
  // `name` is the clip's name as callers compare it: the file name without its extension.
  static std::shared_ptr<const SoundClip> FromFile(const std::filesystem::path& file);
  static std::shared_ptr<const SoundClip> FromBytes(std::string_view bytes, std::string name);

  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;
  ~SoundClip();

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] double length() const { return length_; }  // seconds
  // Sample frames at the output's rate.
  [[nodiscard]] long sampleFrames() const { return frames_; }
  // The samples for a mixer channel, decoded on first use; none when they cannot be decoded.
  [[nodiscard]] const SoundData* samples() const;
  // The clip as a music stream, or none when it does not stream.
  [[nodiscard]] const SoundData* stream() const;
  // Whether the samples have been decoded (a WAV always is).
  [[nodiscard]] bool decoded() const;

 private:
  SoundClip(std::unique_ptr<SoundData> data, std::string name);

  struct Free {
    void operator()(SoundData* data) const;
  };
  std::unique_ptr<SoundData, Free> data_;
  std::string name_;
  long frames_ = 0;
  double length_ = 0;
};

}  // namespace engine
