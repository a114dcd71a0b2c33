/*
 * Converts a bundle description between JSON text and a struct holding the manifest name, hash and
 * sizes. Parse stops at the first problem and names it in `error`; keys that are absent keep the
 * struct's defaults. ToJson writes the same four keys back.
 */
#include "platform/bundles/bundle_description.h"

#include <nlohmann/json.hpp>

#include "platform/bundles/manifest.h"

namespace engine {

std::optional<BundleDescription> BundleDescription::Parse(std::string_view text, std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value instead of a throw.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "the description is not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the description is not a JSON object";
    return std::nullopt;
  }
  BundleDescription d;
  // A missing key counts as success and leaves `out` alone; a value of another type fails.
  auto text_field = [&](const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_string()) {
      error = std::string("\"") + key + "\" is not text";
      return false;
    }
    out = it->get<std::string>();
    return true;
  };
  if (!text_field("MANIFEST_NAME", d.manifestName) || !text_field("HASH", d.hash)) return std::nullopt;
  // An empty name or hash is accepted as not given; other values must pass the check.
  if (!d.manifestName.empty() && !IsSafeBundleName(d.manifestName)) {
    error = "\"MANIFEST_NAME\" is not a plain file name";
    return std::nullopt;
  }
  if (!d.hash.empty() && !BundleHash::Parse(d.hash)) {
    error = "\"HASH\" is not 32 hex digits";
    return std::nullopt;
  }
  if (auto it = doc.find("BUNDLE_SIZE"); it != doc.end()) {
    if (!it->is_object()) {
      error = "\"BUNDLE_SIZE\" is not an object";
      return std::nullopt;
    }
    for (const auto& [name, size] : it->items()) {
      if (!size.is_number()) {
        error = "the size of " + name + " is not a number";
        return std::nullopt;
      }
      d.bundleSizes[name] = size.get<double>();
    }
  }
  if (auto it = doc.find("TOTAL_SIZE"); it != doc.end()) {
    if (!it->is_number()) {
      error = "\"TOTAL_SIZE\" is not a number";
      return std::nullopt;
    }
    d.totalSize = it->get<double>();
  }
  return d;
}

namespace {
// Sizes are whole byte counts; they are written as integers when they are.
nlohmann::json Number(double v) {
  // The range test has to precede the cast, which is undefined for a double that does not fit.
  // 1536.0 is written as 1536, while 1536.5 stays a double.
  if (v >= 0 && v < 9007199254740992.0 && v == static_cast<double>(static_cast<std::int64_t>(v))) {
    return static_cast<std::int64_t>(v);
  }
  return v;
}
}  // namespace

std::string BundleDescription::ToJson() const {
  nlohmann::json sizes = nlohmann::json::object();
  for (const auto& [name, size] : bundleSizes) sizes[name] = Number(size);
  nlohmann::json doc = {
      {"MANIFEST_NAME", manifestName}, {"HASH", hash}, {"BUNDLE_SIZE", sizes}, {"TOTAL_SIZE", Number(totalSize)}};
  return doc.dump(1) + "\n";
}

}  // namespace engine
