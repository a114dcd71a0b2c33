#pragma once
// A sound ready to play (WAV or Ogg Vorbis, told apart by content). A WAV is decoded at once, as
// it costs little. An Ogg stays encoded: its length comes from its header, it streams when it is
// played as a source's own clip (music), and it is decoded only the first time it must play on a
// mixer channel (a one-shot, or while the music stream is taken). A long piece of music that only
// ever streams is never decoded whole.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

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
  [[nodiscard]] Mix_Chunk* chunk() const;
  // The clip as a music stream, or none when it does not stream (WAV).
  [[nodiscard]] _Mix_Music* music() const { return music_; }
  // Whether the samples have been decoded (a WAV always is).
  [[nodiscard]] bool decoded() const { return chunk_ != nullptr || failed_; }

 private:
  SoundClip(std::string name, std::vector<std::uint8_t> encoded);
  void SetLength(double seconds);

  std::string name_;
  std::vector<std::uint8_t> encoded_;  // what the stream reads, while it may still be decoded
  _Mix_Music* music_ = nullptr;
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool failed_ = false;
  long frames_ = 0;
  double length_ = 0;
};

}  // namespace engine
