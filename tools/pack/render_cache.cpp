#include "tools/pack/render_cache.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/bundles/hash.h"
#include "platform/storage/atomic_file.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

engine::BundleHash HashOf(std::string_view text) {
  return engine::BundleHash::Of({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// A new build of the packer may render differently, so its own bytes are part of every key.
std::string ProgramIdentity() {
  auto self = engine::ReadWholeFile("/proc/self/exe");
  return self ? HashOf(*self).ToString() : "veridane-pack";
}

}  // namespace

RenderCache::RenderCache(fs::path folder) : folder_(std::move(folder)), identity_(ProgramIdentity()) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
}

std::string RenderCache::Key(const std::vector<std::string>& inputs) const {
  std::string all = identity_;
  for (const auto& part : inputs) {
    // Each part with its length in front, so no two different lists give the same bytes.
    all += std::to_string(part.size());
    all += ':';
    all += part;
  }
  return HashOf(all).ToString();
}

void RenderCache::Used(const std::string& key) {
  std::lock_guard lock(mutex_);
  used_.insert(key);
}

// An entry: one line of JSON naming each asset (path, kind, byte count, sprites), then the bytes
// of every asset one after another.
std::optional<std::vector<ContentAsset>> RenderCache::Load(const std::string& key, const std::string& source) {
  auto text = engine::ReadWholeFile(folder_ / key);
  auto miss = [&]() -> std::optional<std::vector<ContentAsset>> {
    ++misses_;
    return std::nullopt;
  };
  if (!text) return miss();
  const auto eol = text->find('\n');
  if (eol == std::string::npos) return miss();
  auto head = nlohmann::json::parse(text->substr(0, eol), nullptr, false);
  if (!head.is_array()) return miss();
  std::vector<ContentAsset> out;
  std::size_t at = eol + 1;
  for (const auto& entry : head) {
    if (!entry.is_object() || !entry.value("path", nlohmann::json()).is_string() ||
        !entry.value("size", nlohmann::json()).is_number_unsigned()) {
      return miss();
    }
    ContentAsset a;
    a.bundle = entry.value("bundle", std::string());
    a.path = entry["path"].get<std::string>();
    a.source = source;
    a.kind = static_cast<engine::AssetKind>(entry.value("kind", 0));
    const auto size = entry["size"].get<std::size_t>();
    if (at + size > text->size()) return miss();
    a.bytes.assign(text->begin() + static_cast<std::ptrdiff_t>(at),
                   text->begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
    for (const auto& s : entry.value("sprites", nlohmann::json::array())) {
      if (s.is_string()) a.sprites.insert(s.get<std::string>());
    }
    out.push_back(std::move(a));
  }
  if (at != text->size() || out.empty()) return miss();
  ++hits_;
  Used(key);
  return out;
}

void RenderCache::Store(const std::string& key, const std::vector<ContentAsset>& assets) {
  nlohmann::json head = nlohmann::json::array();
  std::string body;
  for (const auto& a : assets) {
    head.push_back({{"bundle", a.bundle},
                    {"path", a.path},
                    {"kind", static_cast<int>(a.kind)},
                    {"size", a.bytes.size()},
                    {"sprites", a.sprites}});
    body.append(reinterpret_cast<const char*>(a.bytes.data()), a.bytes.size());
  }
  // Written beside and renamed into place, so a reader never sees half an entry. No flush to the
  // disk: a lost entry is only a miss next time.
  std::ostringstream tag;
  tag << std::this_thread::get_id();
  const fs::path temp = folder_ / (key + ".tmp" + tag.str());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << head.dump() << '\n' << body;
    if (!out) return;
  }
  std::error_code ec;
  fs::rename(temp, folder_ / key, ec);
  if (ec) {
    fs::remove(temp, ec);
    return;
  }
  Used(key);
}

void RenderCache::Prune() {
  std::lock_guard lock(mutex_);
  std::error_code ec;
  std::vector<fs::path> stale;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    if (!used_.contains(e.path().filename().string())) stale.push_back(e.path());
  }
  for (const auto& p : stale) fs::remove(p, ec);
}

}  // namespace pack
