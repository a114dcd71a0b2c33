/*
 * Turns raw payloads into asset objects and, for atlases and stored objects, also builds those
 * payloads. A Decode that can refuse its input says why in `error`. Textures and atlases share
 * ReadPngSize, and both directions of the atlas share CheckSprites, so a sprite list that Encode
 * accepts also meets Decode's rules. The Release methods empty an object when Asset::Destroy runs,
 * while holders may still point to it.
 */
#include "platform/bundles/assets.h"

#include <set>

#include "platform/bundles/byte_io.h"

namespace engine {

namespace {
constexpr int kMaxPictureSide = 16384;

template <class T>
void Free(std::vector<T>& v) {
  // clear() would keep the capacity; swapping with an empty vector gives the memory back.
  std::vector<T>().swap(v);
}
}  // namespace

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::kBinary: return "binary";
    case AssetKind::kText: return "text";
    case AssetKind::kTexture: return "texture";
    case AssetKind::kAtlas: return "sprite atlas";
    case AssetKind::kAudio: return "audio clip";
    case AssetKind::kObject: return "stored object";
    case AssetKind::kManifest: return "manifest";
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  return "unknown";
}

bool TextAsset::Decode(std::vector<std::uint8_t> raw, std::string& /*error*/) {
  text.assign(raw.begin(), raw.end());
  return true;
}

std::span<const std::uint8_t> TextAsset::bytes() const { return bundle_io::AsBytes(text); }

std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> png) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
  // type, 4 of width and 4 of height. The reads below count on this.
  if (png.size() < 24) return std::nullopt;
  for (int i = 0; i < 8; ++i) {
    if (png[i] != kSignature[i]) return std::nullopt;
  }
  // IHDR has to be a PNG's first chunk, so its place is fixed. The picture data after it is not
  // looked at.
  if (png[12] != 'I' || png[13] != 'H' || png[14] != 'D' || png[15] != 'R') return std::nullopt;
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) | (std::uint32_t{png[at + 2]} << 8) |
           std::uint32_t{png[at + 3]};
  };
  std::uint32_t w = be32(16);
  std::uint32_t h = be32(20);
  // The upper limit also ensures that both sides fit the int casts below.
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) return std::nullopt;
  return PngSize{static_cast<int>(w), static_cast<int>(h)};
}

bool Texture::Decode(std::vector<std::uint8_t> raw, std::string& error) {
  auto size = ReadPngSize(raw);
  if (!size) {
    error = "not a PNG picture";
    return false;
  }
  // Set only after the check, so a refused payload leaves the texture as it was.
  width = size->width;
  height = size->height;
  png = std::move(raw);
  return true;
}

void Texture::Release() {
  width = height = 0;
  Free(png);
}

namespace {
bool CheckSprites(const std::vector<Sprite>& sprites, PngSize size, std::string& error) {
  // Holds views of the sprites' own names, so the list must not change during the loop.
  std::set<std::string_view> names;
  for (const auto& s : sprites) {
    if (!names.insert(s.name).second) {
      error = "sprite \"" + s.name + "\" appears twice";
      return false;
    }
    // With the width known to be positive, the subtraction cannot overflow, as x + width could. In
    // a picture 100 wide, a sprite 40 wide fits up to x = 60.
    if (s.x < 0 || s.y < 0 || s.width <= 0 || s.height <= 0 || s.x > size.width - s.width ||
        s.y > size.height - s.height) {
      error = "sprite \"" + s.name + "\" lies outside the picture";
      return false;
    }
  }
  return true;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> SpriteAtlas::Encode(std::span<const std::uint8_t> picture,
                                                             const std::vector<Sprite>& sprites, std::string& error) {
  auto size = ReadPngSize(picture);
  if (!size) {
    error = "the atlas picture is not a PNG";
    return std::nullopt;
  }
  if (!CheckSprites(sprites, *size, error)) return std::nullopt;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& s : sprites) {
    list.push_back({{"name", s.name}, {"x", s.x}, {"y", s.y}, {"w", s.width}, {"h", s.height}});
  }
  std::string header = nlohmann::json{{"sprites", list}}.dump();
  std::vector<std::uint8_t> out;
  bundle_io::Writer w(out);
  // Decode relies on this order: the JSON's length, the JSON, then the picture. The picture runs
  // to the end, so it needs no length of its own.
  w.U32(static_cast<std::uint32_t>(header.size()));
  w.Text(header);
  w.Bytes(picture);
  return out;
}

bool SpriteAtlas::Decode(std::vector<std::uint8_t> raw, std::string& error) {
  bundle_io::Reader r(raw);
  std::uint32_t length = r.U32();
  std::string header = r.Text(length);
  if (!r.ok()) {
    error = "the sprite list is cut short";
    return false;
  }
  auto size = ReadPngSize(std::span(raw).subspan(r.position()));
  if (!size) {
    error = "the atlas picture is not a PNG";
    return false;
  }
  // With exceptions off, bad JSON gives a discarded value, which is_object() then turns away.
  auto doc = nlohmann::json::parse(header, nullptr, false);
  if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
    error = "the sprite list is not readable";
    return false;
  }
  std::vector<Sprite> list;
  for (const auto& e : doc["sprites"]) {
    if (!e.is_object() || !e.value("name", nlohmann::json()).is_string()) {
      error = "a sprite has no name";
      return false;
    }
    // A missing or non-integer number becomes -1, which CheckSprites refuses both as a position
    // and as a size.
    auto num = [&](const char* key) {
      auto it = e.find(key);
      return it != e.end() && it->is_number_integer() ? it->get<int>() : -1;
    };
    list.push_back({e["name"].get<std::string>(), num("x"), num("y"), num("w"), num("h")});
  }
  if (!CheckSprites(list, *size, error)) return false;
  width = size->width;
  height = size->height;
  sprites = std::move(list);
  png.assign(raw.begin() + static_cast<std::ptrdiff_t>(r.position()), raw.end());
  return true;
}

// The result points into sprites, so it must not be used after the atlas is released or decoded
// again.
const Sprite* SpriteAtlas::Find(std::string_view sprite) const {
  for (const auto& s : sprites) {
    if (s.name == sprite) return &s;
  }
  return nullptr;
}

void SpriteAtlas::Release() {
  width = height = 0;
  Free(png);
  Free(sprites);
}

AudioFormat DetectAudioFormat(std::span<const std::uint8_t> d) {
  auto at = [&](std::size_t pos, std::string_view tag) {
    if (d.size() < pos + tag.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
      if (d[pos + i] != static_cast<std::uint8_t>(tag[i])) return false;
    }
    return true;
  };
  if (at(0, "OggS")) return AudioFormat::kOggVorbis;
  // Bytes 4 to 7 hold a size and are skipped. RIFF alone is not enough, as other formats such as
  // AVI start with it too.
  if (at(0, "RIFF") && at(8, "WAVE")) return AudioFormat::kWav;
  return AudioFormat::kUnknown;
}

bool AudioClip::Decode(std::vector<std::uint8_t> raw, std::string& error) {
  // Assigned before the check, so after a refusal the format is kUnknown while data keeps what it
  // had.
  format = DetectAudioFormat(raw);
  if (format == AudioFormat::kUnknown) {
    error = "not an Ogg Vorbis or WAV clip";
    return false;
  }
  data = std::move(raw);
  return true;
}

void AudioClip::Release() {
  format = AudioFormat::kUnknown;
  Free(data);
}

std::vector<std::uint8_t> StoredObject::Encode(std::string_view type_name, const nlohmann::json& object_fields) {
  std::string text = nlohmann::json{{"type", type_name}, {"fields", object_fields}}.dump();
  return {text.begin(), text.end()};
}

bool StoredObject::Decode(std::vector<std::uint8_t> raw, std::string& error) {
  auto doc = nlohmann::json::parse(raw.begin(), raw.end(), nullptr, false);
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string() || !doc.contains("fields") ||
      !doc["fields"].is_object()) {
    error = "not a stored object";
    return false;
  }
  type = doc["type"].get<std::string>();
  fields = std::move(doc["fields"]);
  return true;
}

void StoredObject::Release() {
  type.clear();
  // An empty object rather than null, as in a new StoredObject, so holders that look up fields
  // still find an object.
  fields = nlohmann::json::object();
}

}  // namespace engine
