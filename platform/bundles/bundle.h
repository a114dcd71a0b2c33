#pragma once
// A bundle read into memory: its index is checked when it opens, each asset is inflated and
// checked against its CRC when it is first loaded, and every loaded asset is one shared object.
// The file layout is in FORMAT.md.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bundles/assets.h"

namespace engine {

inline constexpr std::string_view kBundleMagic = "VTBUNDLE";
inline constexpr std::uint16_t kBundleFormatVersion = 1;
inline constexpr std::size_t kBundleHeaderSize = 24;
// Limits that keep a damaged or hostile file from asking for absurd amounts of memory.
inline constexpr std::uint64_t kMaxAssetBytes = 256ull << 20;
inline constexpr std::size_t kMaxAssetNameBytes = 1024;

enum class Codec : std::uint8_t { kStored = 0, kZlib = 1 };

class Bundle {
 public:
  // Checks the header and the index; gives nothing (and the reason in `error`) for a file that is
  // not a bundle, is cut short or has bytes past its last asset.
  static std::shared_ptr<Bundle> Open(std::string name, std::vector<std::uint8_t> bytes, std::string& error);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] bool loaded() const { return loaded_; }
  [[nodiscard]] std::vector<std::string> GetAllAssetNames() const;
  [[nodiscard]] bool Contains(std::string_view asset) const;
  [[nodiscard]] std::optional<AssetKind> KindOf(std::string_view asset) const;

  // The asset of that name as T, or none when the bundle lacks it, holds it as another kind, its
  // payload is damaged, or the bundle has been unloaded. A text asset also reads binary payloads.
  template <class T>
  std::shared_ptr<const T> Load(std::string_view asset) {
    static_assert(std::is_base_of_v<Asset, T>);
    auto found = Cached(asset);
    if (found) return std::dynamic_pointer_cast<const T>(found);
    const Entry* e = Find(asset);
    if (e == nullptr || !Accepts<T>(e->kind)) return nullptr;
    auto raw = Inflate(*e);
    if (!raw) return nullptr;
    auto object = std::make_shared<T>();
    std::string error;
    if (!object->Decode(std::move(*raw), error)) {
      ReportBadPayload(*e, error);
      return nullptr;
    }
    Keep(*e, object);
    return object;
  }

  // The same for a kind named at run time: the loaded object of the class that `kind` stores.
  std::shared_ptr<const Asset> LoadAsset(std::string_view asset, AssetKind kind);

  // The raw bytes of an asset, inflated and checked, whatever its kind.
  std::optional<std::vector<std::uint8_t>> ReadRaw(std::string_view asset) const;

  // Frees the file's bytes. With `unloadAllLoadedObjects`, every object loaded from the bundle is
  // destroyed as well; without it, they stay usable by whoever holds them.
  void Unload(bool unloadAllLoadedObjects);

  [[nodiscard]] std::size_t loadedObjectCount() const { return objects_.size(); }

 private:
  struct Entry {
    std::string name;
    AssetKind kind = AssetKind::kBinary;
    Codec codec = Codec::kStored;
    std::uint64_t offset = 0;
    std::uint64_t storedSize = 0;
    std::uint64_t rawSize = 0;
    std::uint32_t crc = 0;
  };

  template <class T>
  static bool Accepts(AssetKind kind) {
    if constexpr (std::is_same_v<T, TextAsset>) return kind == AssetKind::kText || kind == AssetKind::kBinary;
    return kind == T::kKind;
  }

  [[nodiscard]] const Entry* Find(std::string_view asset) const;
  std::shared_ptr<Asset> Cached(std::string_view asset) const;
  std::optional<std::vector<std::uint8_t>> Inflate(const Entry& e) const;
  void Keep(const Entry& e, std::shared_ptr<Asset> object);
  void ReportBadPayload(const Entry& e, const std::string& error) const;

  std::string name_;
  std::vector<std::uint8_t> bytes_;
  std::size_t payloadStart_ = 0;
  std::vector<Entry> entries_;  // sorted by name
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> objects_;
  bool loaded_ = true;
};

// Builds a bundle file. The same assets always give the same bytes: the index is sorted by name,
// compression is fixed and nothing time-dependent is written.
class BundleWriter {
 public:
  // False when the name is empty, too long or already added.
  bool Add(std::string asset, AssetKind kind, std::vector<std::uint8_t> raw);
  [[nodiscard]] std::size_t size() const { return assets_.size(); }
  [[nodiscard]] std::vector<std::uint8_t> Finish() const;

 private:
  struct Pending {
    AssetKind kind;
    std::vector<std::uint8_t> raw;
  };
  std::map<std::string, Pending> assets_;
};

}  // namespace engine
