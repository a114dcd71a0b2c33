/*
 * Reads and writes the bundle format: a header, an index of named entries and the payloads they
 * point to. Open checks the header and the index and keeps the bytes, but leaves the payloads
 * packed; Inflate unpacks one and compares its checksum when its contents are asked for. Objects
 * given to Keep are cached by name until Unload drops them together with the bytes. BundleWriter
 * collects assets in Add, and Finish lays them out in the form that Open reads, with equal
 * contents stored once.
 */
#include "platform/bundles/bundle.h"


#include <algorithm>
#include <initializer_list>
#include <set>

#include "platform/bundles/byte_io.h"
#include "platform/bundles/deflate.h"
#include "platform/bundles/manifest.h"
#include "platform/log/log.h"

namespace engine {

std::shared_ptr<Bundle> Bundle::Open(std::string name, std::vector<std::uint8_t> bytes, std::string& error) {
  auto b = std::shared_ptr<Bundle>(new Bundle());
  b->name_ = std::move(name);
  bundle_io::Reader r(bytes);
  std::string magic = r.Text(kBundleMagic.size());
  if (!r.ok() || magic != kBundleMagic) {
    error = "not a bundle file";
    return nullptr;
  }
  std::uint16_t version = r.U16();
  r.U16();  // flags, none defined yet
  std::uint32_t count = r.U32();
  std::uint32_t indexSize = r.U32();
  std::uint32_t indexCrc = r.U32();
  if (!r.ok()) {
    error = "the header is cut short";
    return nullptr;
  }
  // Checked before the index is read, as another version may lay it out differently.
  if (version != kBundleFormatVersion) {
    error = "format version " + std::to_string(version) + " is not readable by this build";
    return nullptr;
  }
  auto index = r.Bytes(indexSize);
  if (!r.ok()) {
    error = "the index is cut short";
    return nullptr;
  }
  // This checksum covers just the index. The payloads have their own in their entries, which
  // Inflate checks.
  if (Crc32(index) != indexCrc) {
    error = "the index is damaged";
    return nullptr;
  }
  bundle_io::Reader ir(index);
  // Where the next new payload must begin, counted from the end of the index. It never passes
  // payloadBytes, so payloadBytes - next below cannot wrap around.
  std::uint64_t next = 0;
  std::set<std::pair<std::uint64_t, std::uint64_t>> extents;
  const std::uint64_t payloadBytes = r.remaining();
  // Each entry takes at least 31 bytes, which bounds the count by the index size before reserving.
  if (count > indexSize / 31) {
    error = "the index is cut short";
    return nullptr;
  }
  b->entries_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    Entry e;
    std::uint16_t nameLength = ir.U16();
    e.name = ir.Text(nameLength);
    std::uint8_t kind = ir.U8();
    std::uint8_t codec = ir.U8();
    e.offset = ir.U64();
    e.storedSize = ir.U64();
    e.rawSize = ir.U64();
    e.crc = ir.U32();
    if (!ir.ok()) {
      error = "the index is cut short";
      return nullptr;
    }
    if (e.name.empty() || e.name.size() > kMaxAssetNameBytes) {
      error = "an asset has an unusable name";
      return nullptr;
    }
    // Strictly ascending names rule out duplicates, and Find's binary search depends on them.
    if (!b->entries_.empty() && !(b->entries_.back().name < e.name)) {
      error = "asset names are not in order or repeat";
      return nullptr;
    }
    // The kind and the codec are both checked as numbers before the casts below, so the enums hold
    // known values.
    if (kind > static_cast<std::uint8_t>(AssetKind::kManifest)) {
      error = "asset " + e.name + " has an unknown kind";
      return nullptr;
    }
    if (codec > static_cast<std::uint8_t>(Codec::kZlib)) {
      error = "asset " + e.name + " has an unknown compression";
      return nullptr;
    }
    e.kind = static_cast<AssetKind>(kind);
    e.codec = static_cast<Codec>(codec);
    // These limits bound the buffer that Inflate sizes from rawSize. A stored payload is copied as
    // it is, so its two sizes must agree.
    if (e.rawSize > kMaxAssetBytes || e.storedSize > kMaxAssetBytes ||
        (e.codec == Codec::kStored && e.storedSize != e.rawSize)) {
      error = "asset " + e.name + " has impossible sizes";
      return nullptr;
    }
    // An entry either starts the next payload or shares exactly the payload of an earlier one.
    const bool shared = e.offset < next && extents.count({e.offset, e.storedSize}) != 0;
    // Say A has offset 0 and size 100, so next becomes 100. B may repeat 0 and 100 exactly, but 0
    // and 80 is refused. C must then start at 100, and with size 50 it moves next to 150.
    if (!shared && (e.offset != next || e.storedSize > payloadBytes - next)) {
      error = "the file is cut short";
      return nullptr;
    }
    if (!shared) {
      extents.insert({e.offset, e.storedSize});
      next += e.storedSize;
    }
    b->entries_.push_back(std::move(e));
  }
  if (ir.remaining() != 0) {
    error = "the index has bytes after its last entry";
    return nullptr;
  }
  // Payloads follow each other without gaps, so the last one must end where the file does.
  if (next != payloadBytes) {
    error = "the file has bytes after its last asset";
    return nullptr;
  }
  // The reader now stands on the first payload byte, from which entry offsets count. It looks into
  // bytes, which is why bytes is moved only after this.
  b->payloadStart_ = r.position();
  b->bytes_ = std::move(bytes);
  return b;
}

// Names come out in ascending order. This still answers after Unload, which keeps entries_,
// whereas Contains and KindOf then find nothing.
std::vector<std::string> Bundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.push_back(e.name);
  return names;
}

bool Bundle::Contains(std::string_view asset) const { return loaded_ && Find(asset) != nullptr; }

std::optional<AssetKind> Bundle::KindOf(std::string_view asset) const {
  const Entry* e = loaded_ ? Find(asset) : nullptr;
  if (e == nullptr) return std::nullopt;
  return e->kind;
}

const Bundle::Entry* Bundle::Find(std::string_view asset) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), asset,
                             [](const Entry& e, std::string_view n) { return e.name < n; });
  // lower_bound stops at the first name not less than the wanted one, which may be another name or
  // the end.
  if (it == entries_.end() || it->name != asset) return nullptr;
  return &*it;
}

std::shared_ptr<Asset> Bundle::Cached(std::string_view asset) const {
  auto it = objects_.find(asset);
  return it == objects_.end() ? nullptr : it->second;
}

// Turns a kind known only at run time into the type that Load needs. Binary data uses TextAsset
// too, whose bytes() gives it as bytes.
std::shared_ptr<const Asset> Bundle::LoadAsset(std::string_view asset, AssetKind kind) {
  switch (kind) {
    case AssetKind::kBinary:
    case AssetKind::kText: return Load<TextAsset>(asset);
    case AssetKind::kTexture: return Load<Texture>(asset);
    case AssetKind::kAtlas: return Load<SpriteAtlas>(asset);
    case AssetKind::kAudio: return Load<AudioClip>(asset);
    case AssetKind::kObject: return Load<StoredObject>(asset);
    case AssetKind::kManifest: return Load<BundleManifest>(asset);
  }
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> Bundle::ReadRaw(std::string_view asset) const {
  const Entry* e = loaded_ ? Find(asset) : nullptr;
  if (e == nullptr) return std::nullopt;
  // The object cache is not consulted, so each call unpacks the payload again.
  return Inflate(*e);
}

std::optional<std::vector<std::uint8_t>> Bundle::Inflate(const Entry& e) const {
  if (!loaded_) return std::nullopt;
  // Open has checked that this range lies inside the payloads. With payloadStart_ at 200 and an
  // offset of 100, the data begins at byte 300.
  std::span<const std::uint8_t> stored(bytes_.data() + payloadStart_ + e.offset, e.storedSize);
  std::vector<std::uint8_t> raw;
  if (e.codec == Codec::kStored) {
    raw.assign(stored.begin(), stored.end());
  } else {
    // Sized beforehand from the index, since InflateExactly gets the output as a buffer to fill.
    raw.resize(e.rawSize);
    if (!InflateExactly(stored, raw)) {
      ReportBadPayload(e, "its compressed data is damaged");
      return std::nullopt;
    }
  }
  // The checksum is of the unpacked contents, so one test serves both codecs.
  if (Crc32(raw) != e.crc) {
    ReportBadPayload(e, "its contents do not match their checksum");
    return std::nullopt;
  }
  return raw;
}

void Bundle::Keep(const Entry& e, std::shared_ptr<Asset> object) {
  object->name_ = e.name;
  // An object already kept under this name stays; emplace does not replace it.
  objects_.emplace(e.name, std::move(object));
}

void Bundle::ReportBadPayload(const Entry& e, const std::string& error) const {
  LogError("bundle {}: asset {} cannot be read: {}", name_, e.name, error);
}

void Bundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    // Holders may outlive the bundle, so their objects are emptied in place. Without the flag they
    // keep their contents, and since the cache is cleared either way, a later Unload(true) no
    // longer reaches them.
    for (auto& [asset, object] : objects_) object->Destroy();
  }
  objects_.clear();
  std::vector<std::uint8_t>().swap(bytes_);
  // Inflate tests this flag, as the bytes it would read are gone.
  loaded_ = false;
}

bool BundleWriter::Add(std::string asset, AssetKind kind, std::vector<std::uint8_t> raw) {
  if (asset.empty() || asset.size() > kMaxAssetNameBytes || raw.size() > kMaxAssetBytes) return false;
  // A repeated name gives false, and the asset added first stays.
  return assets_.emplace(std::move(asset), Pending{kind, std::move(raw)}).second;
}

namespace {

bool HasPrefix(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

std::vector<std::uint8_t> BundleWriter::Finish() const {
  std::vector<std::uint8_t> index;
  std::vector<std::uint8_t> payload;
  bundle_io::Writer iw(index);
  // Assets with the same contents share one payload.
  struct Extent {
    // Points into assets_, which Finish leaves unchanged.
    const std::vector<std::uint8_t>* raw;
    std::uint64_t offset, storedSize;
    Codec codec;
  };
  // Checksum and size narrow the search. Different contents can agree in both, so the map allows
  // repeated keys, and the bytes are compared before a payload is shared.
  std::multimap<std::pair<std::uint32_t, std::size_t>, Extent> written;
  for (const auto& [asset, p] : assets_) {
    const std::uint32_t crc = Crc32(p.raw);
    const Extent* same = nullptr;
    auto range = written.equal_range({crc, p.raw.size()});
    for (auto it = range.first; it != range.second && same == nullptr; ++it) {
      if (*it->second.raw == p.raw) same = &it->second;
    }
    if (same != nullptr) {
      // Name and kind are this asset's own; offset, stored size and codec are the earlier one's.
      // Nothing is added to payload.
      iw.U16(static_cast<std::uint16_t>(asset.size()));
      iw.Text(asset);
      iw.U8(static_cast<std::uint8_t>(p.kind));
      iw.U8(static_cast<std::uint8_t>(same->codec));
      iw.U64(same->offset);
      iw.U64(same->storedSize);
      iw.U64(p.raw.size());
      iw.U32(crc);
      continue;
    }
    // PNG pictures and Ogg sounds are compressed already: deflating them again costs most of a
    // pack's time and saves next to nothing, so they are stored as they are.
    const bool compressedAlready = HasPrefix(p.raw, {0x89, 'P', 'N', 'G'}) || HasPrefix(p.raw, {'O', 'g', 'g', 'S'});
    const auto packed = compressedAlready ? std::nullopt : Deflate(p.raw);
    // Other contents that do not shrink are stored as they are, too.
    const bool deflated = packed && packed->size() < p.raw.size();
    // A view of either packed or p.raw, so both must last until the copy into payload below.
    std::span<const std::uint8_t> stored = deflated ? std::span<const std::uint8_t>(*packed) : std::span(p.raw);
    iw.U16(static_cast<std::uint16_t>(asset.size()));
    iw.Text(asset);
    iw.U8(static_cast<std::uint8_t>(p.kind));
    iw.U8(static_cast<std::uint8_t>(deflated ? Codec::kZlib : Codec::kStored));
    // The size of payload before the append is this asset's offset: with 100 bytes already there,
    // it is 100. The append therefore comes last, after the index entry and the extent.
    iw.U64(payload.size());
    iw.U64(stored.size());
    iw.U64(p.raw.size());
    iw.U32(crc);
    written.insert({{crc, p.raw.size()},
                    {&p.raw, payload.size(), stored.size(), deflated ? Codec::kZlib : Codec::kStored}});
    payload.insert(payload.end(), stored.begin(), stored.end());
  }
  std::vector<std::uint8_t> out;
  out.reserve(kBundleHeaderSize + index.size() + payload.size());
  bundle_io::Writer w(out);
  // Order and widths must match what Open reads; the zero after the version is the flags field.
  w.Text(kBundleMagic);
  w.U16(kBundleFormatVersion);
  w.U16(0);
  w.U32(static_cast<std::uint32_t>(assets_.size()));
  w.U32(static_cast<std::uint32_t>(index.size()));
  w.U32(Crc32(index));
  w.Bytes(index);
  w.Bytes(payload);
  return out;
}

}  // namespace engine
