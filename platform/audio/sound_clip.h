#pragma once
// A decoded sound (WAV or OGG, told apart by content) ready to mix. Its length comes from the
// decoded sample count, so it is known on the silent driver too.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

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
  [[nodiscard]] long sampleFrames() const { return frames_; }
  [[nodiscard]] Mix_Chunk* chunk() const { return chunk_; }

 private:
  SoundClip(Mix_Chunk* chunk, std::string name);

  Mix_Chunk* chunk_;
  std::string name_;
  long frames_ = 0;
  double length_ = 0;
};

}  // namespace engine
