#pragma once
// PreferenceManager: settings and small records in the key-value preference store. A key is a
// text or a named enumeration's member name; a typed record is stored under its short class name
// as JSON, Base64-encoded when asked.
//
// What was never stored, or no longer reads, gives the default: the caller's for strings and
// integers, "{}" for text records and a default-constructed record for typed ones.

#include <string>
#include <string_view>

#include "client/core/encrypt_manager.h"
#include "client/core/enum_names.h"
#include "client/core/singleton.h"
#include "platform/json/fill.h"

namespace Vantor {

class PreferenceManager : public SingletonObject<PreferenceManager> {
 public:
  using kTYPE = EncryptManager::kTYPE;

  bool SaveString(std::string_view key, std::string_view value);
  [[nodiscard]] std::string LoadString(std::string_view key, std::string_view fallback = {}) const;
  bool SaveInt(std::string_view key, int value);
  [[nodiscard]] int LoadInt(std::string_view key, int fallback = 0) const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);

  template <NamedEnum E>
  bool SaveString(E key, std::string_view value) {
    return SaveString(EnumName(key), value);
  }
  template <NamedEnum E>
  [[nodiscard]] std::string LoadString(E key, std::string_view fallback = {}) const {
    return LoadString(EnumName(key), fallback);
  }
  template <NamedEnum E>
  bool SaveInt(E key, int value) {
    return SaveInt(EnumName(key), value);
  }
  template <NamedEnum E>
  [[nodiscard]] int LoadInt(E key, int fallback = 0) const {
    return LoadInt(EnumName(key), fallback);
  }
  template <NamedEnum E>
  [[nodiscard]] bool HasKey(E key) const {
    return HasKey(EnumName(key));
  }

  // Text records. Load gives "{}" when the key is missing, empty or no longer decodes.
  bool Save(std::string_view key, std::string_view json, kTYPE encryption);
  [[nodiscard]] std::string Load(std::string_view key, kTYPE encryption) const;

  template <engine::json::Record T>
  bool Save(const T& record, kTYPE encryption) {
    // Text that is not valid UTF-8 is stored replaced rather than failing the save.
    const auto json =
        engine::json::ToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return Save(T::kRecordName, json, encryption);
  }
  template <engine::json::Record T>
  [[nodiscard]] T Load(kTYPE encryption) const {
    T record{};
    const auto json = nlohmann::json::parse(Load(T::kRecordName, encryption), nullptr, false);
    if (!engine::json::Fill(record, json)) return T{};
    return record;
  }
  template <engine::json::Record T>
  [[nodiscard]] bool HasKey() const {
    return HasKey(T::kRecordName);
  }
};

}  // namespace Vantor
