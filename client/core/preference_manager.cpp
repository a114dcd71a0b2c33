/*
 * Passes strings and integers straight to one shared preference store, and builds text records on
 * top of its strings. Save and Load need the same encoding for a key, because the encoding used is
 * not stored with the record.
 */
#include "client/core/preference_manager.h"

#include "platform/log/log.h"
#include "platform/storage/preferences.h"

namespace Vantor {
namespace {
engine::PreferenceStore& Store() { return engine::PreferenceStore::Shared(); }
}  // namespace

bool PreferenceManager::SaveString(std::string_view key, std::string_view value) {
  return Store().SetString(key, value);
}
std::string PreferenceManager::LoadString(std::string_view key, std::string_view fallback) const {
  return Store().GetString(key, fallback);
}
bool PreferenceManager::SaveInt(std::string_view key, int value) { return Store().SetInt(key, value); }
int PreferenceManager::LoadInt(std::string_view key, int fallback) const {
  return Store().GetInt(key, fallback);
}
bool PreferenceManager::HasKey(std::string_view key) const { return Store().HasKey(key); }
bool PreferenceManager::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }

// For None and Base64 the result is the store's own; MD5 leaves the switch, writes nothing and
// returns false.
bool PreferenceManager::Save(std::string_view key, std::string_view json, kTYPE encryption) {
  switch (encryption) {
    case kTYPE::None:
      return SaveString(key, json);
    case kTYPE::Base64:
      return SaveString(key, EncryptManager::Instance().EncryptBase64(json));
    case kTYPE::MD5:
      break;
  }
  // A digest cannot be read back: storing one would lose the record.
  engine::LogError("preference {} not saved: {} is no storage encoding", key, EnumName(encryption));
  return false;
}

std::string PreferenceManager::Load(std::string_view key, kTYPE encryption) const {
  std::string value = LoadString(key);
  // The empty check keeps a missing key from being decoded and logged as bad Base64.
  if (!value.empty() && encryption == kTYPE::Base64) {
    auto decoded = EncryptManager::Instance().TryDecryptBase64(value);
    if (!decoded) engine::LogWarning("preference {} is not Base64; reading it as empty", key);
    // A failed decode becomes empty text, which ends as the default below.
    value = decoded.value_or(std::string());
  } else if (encryption == kTYPE::MD5) {
    engine::LogError("preference {} cannot be read back from a digest", key);
    value.clear();
  }
  // A missing key loads as empty text and leaves here as "{}", which still parses as an object.
  // Text stored with None is returned unchecked.
  return value.empty() ? std::string("{}") : value;
}

}  // namespace Vantor
