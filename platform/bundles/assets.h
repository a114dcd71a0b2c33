#pragma once
// The kinds of asset a bundle carries, each with the payload it is stored as. A bundle hands out
// one shared object per asset; unloading the bundle together with its objects releases their
// contents, and a holder then sees destroyed() and empty data, as with any destroyed object.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AssetKind : std::uint8_t {
  kBinary = 0,    // raw bytes
  kText = 1,      // UTF-8 text (tables, direction and script files)
  kTexture = 2,   // a PNG picture
  kAtlas = 3,     // a PNG picture and named sprite rectangles inside it
  kAudio = 4,     // an Ogg Vorbis or WAV clip
  kObject = 5,    // a stored object: a type name and its fields as JSON
  kManifest = 6,  // the list of every bundle's name and hash
};

const char* AssetKindName(AssetKind kind);

class Asset {
 public:
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] bool destroyed() const { return destroyed_; }
  // Drops the contents; called when the bundle unloads with its objects.
  void Destroy() {
    destroyed_ = true;
    Release();
  }

 protected:
  Asset() = default;
  virtual void Release() = 0;

 private:
  friend class Bundle;
  std::string name_;
  bool destroyed_ = false;
};

// Payload decoders report what is wrong in `error`.
class TextAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::kText;
  bool Decode(std::vector<std::uint8_t> raw, std::string& error);

  std::string text;
  // The same contents as bytes, for assets stored as raw data.
  [[nodiscard]] std::span<const std::uint8_t> bytes() const;

 protected:
  void Release() override { text.clear(); }
};

struct PngSize {
  int width = 0;
  int height = 0;
};
// Width and height from a PNG file's header, or nothing when it is not a PNG.
std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> png);

class Texture : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::kTexture;
  bool Decode(std::vector<std::uint8_t> raw, std::string& error);

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> png;

 protected:
  void Release() override;
};

struct Sprite {
  std::string name;
  int x = 0;
  int y = 0;  // from the top of the picture
  int width = 0;
  int height = 0;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

class SpriteAtlas : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::kAtlas;
  // Fails when the picture is not a PNG, a rectangle leaves it or a sprite name repeats.
  static std::optional<std::vector<std::uint8_t>> Encode(std::span<const std::uint8_t> png,
                                                         const std::vector<Sprite>& sprites, std::string& error);
  bool Decode(std::vector<std::uint8_t> raw, std::string& error);

  [[nodiscard]] const Sprite* Find(std::string_view sprite) const;

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> png;
  std::vector<Sprite> sprites;

 protected:
  void Release() override;
};

enum class AudioFormat { kUnknown, kOggVorbis, kWav };
AudioFormat DetectAudioFormat(std::span<const std::uint8_t> data);

class AudioClip : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::kAudio;
  bool Decode(std::vector<std::uint8_t> raw, std::string& error);

  AudioFormat format = AudioFormat::kUnknown;
  std::vector<std::uint8_t> data;  // the encoded file, as the mixer reads it

 protected:
  void Release() override;
};

class StoredObject : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::kObject;
  static std::vector<std::uint8_t> Encode(std::string_view type, const nlohmann::json& fields);
  bool Decode(std::vector<std::uint8_t> raw, std::string& error);

  std::string type;
  nlohmann::json fields = nlohmann::json::object();

 protected:
  void Release() override;
};

}  // namespace engine
