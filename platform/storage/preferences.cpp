/*
 * Mirrors one JSON object in memory to one file. The constructor fills the object from disk or
 * decides that this run may not write. The getters read memory only, while setters and deletes
 * change memory first and then save the whole object. The mutex is held across the change and its
 * save, so two threads cannot interleave their writes.
 */
#include "platform/storage/preferences.h"

#include <memory>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  const StoredFile stored = ReadStoredFile(file_);
  switch (stored.status) {
    case StoredFile::Status::kMissing:
      return;
    case StoredFile::Status::kUnreadable:
      // The file may be sound and read next time: never overwrite it from an empty store.
      LogError("preferences in {} cannot be read ({}); this run keeps its changes in memory", file_.string(),
               stored.error);
      readOnly_ = true;
      return;
    case StoredFile::Status::kNotAFile:
      LogWarning("preferences in {} are not a file; starting from an empty store", file_.string());
      // Writing is allowed only once the old item is out of the way; if it cannot be set aside,
      // the run stays in memory rather than write over it.
      readOnly_ = !SetAsideDamaged(file_);
      return;
    case StoredFile::Status::kRead:
      break;
  }
  // With exceptions off, bad JSON comes back as a discarded value. Valid JSON of another shape,
  // such as [1, 2], is rejected too, because the lookups and inserts need an object.
  nlohmann::json parsed = nlohmann::json::parse(stored.bytes, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    LogWarning("preferences in {} are damaged; starting from an empty store", file_.string());
    readOnly_ = !SetAsideDamaged(file_);
    return;
  }
  values_ = std::move(parsed);
}

// A replaced store is destroyed, so a reference taken before the folder changed must not be used
// once this has been called again.
PreferenceStore& PreferenceStore::Shared() {
  static std::unique_ptr<PreferenceStore> shared;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const std::filesystem::path file = Folders::persistentData() / kFileName;
  if (!shared || shared->file() != file) shared = std::make_unique<PreferenceStore>(file);
  return *shared;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::string(fallback);
  return it->get<std::string>();
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return fallback;
  const auto v = it->get<std::int64_t>();
  // Checked before narrowing: a stored 3000000000 yields the fallback instead of wrapping to a
  // negative int.
  if (v < INT32_MIN || v > INT32_MAX) return fallback;
  return static_cast<int>(v);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return fallback;
  return it->get<float>();
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  return Put(key, nlohmann::json(std::string(value)));
}
bool PreferenceStore::SetInt(std::string_view key, int value) { return Put(key, nlohmann::json(value)); }
bool PreferenceStore::SetFloat(std::string_view key, float value) {
  // Stored as a double so that whole values stay floats when read back.
  return Put(key, nlohmann::json(static_cast<double>(value)));
}

bool PreferenceStore::Put(std::string_view key, nlohmann::json value) {
  std::lock_guard lock(mutex_);
  values_[std::string(key)] = std::move(value);
  return SaveLocked();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  // An absent key is already the wanted result, so this succeeds without a write.
  if (it == values_.end()) return true;
  values_.erase(it);
  return SaveLocked();
}

bool PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_ = nlohmann::json::object();
  return SaveLocked();
}

// Call with `mutex_` held. The mutex is not recursive, so locking it again here would deadlock.
bool PreferenceStore::SaveLocked() {
  if (readOnly_) return false;
  std::error_code ec;
  // The error code is not checked: without the folder the write below cannot succeed, and its
  // result is returned.
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Invalid UTF-8 in a value is written replaced rather than failing the whole save.
  const std::string text = values_.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  return WriteFileAtomically(file_, text);
}

}  // namespace engine
