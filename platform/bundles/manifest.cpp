/*
 * Writes and reads the JSON list of bundle names and hashes, and answers lookups in it. Decode
 * checks each entry before it takes over the list, so the getters can rely on usable, unique
 * names; Encode does no such checks and keeps the order it is given.
 */
#include "platform/bundles/manifest.h"

#include <nlohmann/json.hpp>

#include <set>

namespace engine {

bool IsSafeBundleName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  // A leading dot is refused, which rules out "." and ".."; path separators fail in the loop.
  if (!alnum(name.front())) return false;
  for (char c : name) {
    if (!alnum(c) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

std::vector<std::uint8_t> BundleManifest::Encode(const std::vector<Entry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries) list.push_back({{"name", e.name}, {"hash", e.hash.ToString()}});
  std::string text = nlohmann::json{{"bundles", list}}.dump(1);
  return {text.begin(), text.end()};
}

bool BundleManifest::Decode(std::vector<std::uint8_t> raw, std::string& error) {
  // With exceptions off, broken JSON gives a discarded value, which is no object and fails the
  // next test.
  auto doc = nlohmann::json::parse(raw.begin(), raw.end(), nullptr, false);
  if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array()) {
    error = "not a bundle manifest";
    return false;
  }
  std::vector<Entry> list;
  std::set<std::string> seen;
  for (const auto& e : doc["bundles"]) {
    // A missing key yields null, which is no string, so absence and a wrong type fail alike.
    if (!e.is_object() || !e.value("name", nlohmann::json()).is_string() ||
        !e.value("hash", nlohmann::json()).is_string()) {
      error = "a manifest entry lacks its name or hash";
      return false;
    }
    auto name = e["name"].get<std::string>();
    auto hash = BundleHash::Parse(e["hash"].get<std::string>());
    if (!IsSafeBundleName(name)) {
      error = "the manifest names an unusable bundle name";
      return false;
    }
    if (!hash) {
      error = "the manifest's hash of " + name + " is not 32 hex digits";
      return false;
    }
    if (!seen.insert(name).second) {
      error = "the manifest lists " + name + " twice";
      return false;
    }
    list.push_back({std::move(name), *hash});
  }
  // Replaced only after the last entry passed; a failed Decode leaves the earlier list as it was.
  entries_ = std::move(list);
  return true;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& e : entries_) names.push_back(e.name);
  return names;
}

std::optional<BundleHash> BundleManifest::GetAssetBundleHash(std::string_view bundle) const {
  // The first match is the only one, since Decode refuses repeated names.
  for (const auto& e : entries_) {
    if (e.name == bundle) return e.hash;
  }
  return std::nullopt;
}

}  // namespace engine
