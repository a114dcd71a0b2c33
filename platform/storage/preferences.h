#pragma once
// The key-value preference store: strings, integers and floats under text keys, kept in one file
// of the persistent data folder. Every change is written through at once and atomically, so a
// kill at any moment leaves the old value or the new one. A damaged file (or a folder at its
// place) is set aside as "<name>.damaged" and reads as an empty store; the next change writes a
// sound file again. A file that cannot be read (an I/O error) is left alone: the run keeps its
// changes in memory only.

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
 public:
  // Reads `file` now; a missing file is an empty store.
  explicit PreferenceStore(std::filesystem::path file);

  // The store of the current persistent data folder; reopened when that folder changes.
  static PreferenceStore& Shared();
  static constexpr std::string_view kFileName = "preferences.json";

  [[nodiscard]] bool HasKey(std::string_view key) const;
  // The stored value, or `fallback` when the key is missing or holds another kind of value.
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0F) const;

  // Each returns whether the change reached the disk; the value holds in memory either way.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }

 private:
  bool Put(std::string_view key, nlohmann::json value);
  bool SaveLocked();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  nlohmann::json values_ = nlohmann::json::object();
  bool readOnly_ = false;
};

}  // namespace engine
