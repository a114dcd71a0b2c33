#pragma once
// LocalizationSettings: which display language per-language server texts (notices, mail) use.
// The list of offered languages is the built-in settings asset "LocalizationSettings"; the
// player's choice is stored under "Fablemint_Localization" as the language's name.
//
// Asset format: {"m_List": [{"m_Language": "English", "m_IsDefault": true}, …]}.

#include <string>
#include <string_view>
#include <vector>

#include "client/core/singleton.h"
#include "client/core/system_language.h"

namespace Fablemint {

struct LocalizationData {
  SystemLanguage m_Language = SystemLanguage::English;
  bool m_IsDefault = false;
};

class LocalizationSettings : public Vantor::SingletonObject<LocalizationSettings> {
 public:
  static constexpr std::string_view kPrefKey = "Fablemint_Localization";
  static constexpr std::string_view kResourcePath = "LocalizationSettings";

  // Loads the list from the built-in asset (on first access through Instance).
  LocalizationSettings();

  // The stored choice; else the first entry in the device's language; else the default entry.
  [[nodiscard]] SystemLanguage GetCurrentLanguage() const;
  [[nodiscard]] std::string GetCurrentLanguageToString() const;
  [[nodiscard]] bool IsCurrentLanguage(SystemLanguage language) const;
  // Stores `language` when it differs from the current one and the list offers it.
  void SetLanguage(SystemLanguage language);
  // The stored name, empty when none is stored.
  [[nodiscard]] std::string GetSaveData() const;
  void SaveData(SystemLanguage language);

  [[nodiscard]] const std::vector<LocalizationData>& list() const { return m_List; }

 private:
  [[nodiscard]] bool Offers(SystemLanguage language) const;

  std::vector<LocalizationData> m_List;
};

}  // namespace Fablemint
