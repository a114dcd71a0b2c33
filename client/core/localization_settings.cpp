/*
 * Chooses the display language from a stored name, the device's language and a built-in list, in
 * that order. The constructor fills m_List once, and GetCurrentLanguage works the answer out anew
 * on each call instead of caching it, so a saved change takes effect at the next query.
 */
#include "client/core/localization_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "client/core/preference_manager.h"
#include "platform/app/device.h"
#include "platform/log/log.h"
#include "platform/storage/resources.h"

namespace Fablemint {

LocalizationSettings::LocalizationSettings() {
  const auto text = engine::BuiltinResources::ReadText(kResourcePath);
  // Exceptions are turned off, so damaged text yields a discarded value that fails the is_object
  // tests below, just as a missing asset does.
  const auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  const auto list = json.is_object() ? json.find("m_List") : json.end();
  if (!json.is_object() || list == json.end() || !list->is_array()) {
    engine::LogError("the language list {} is missing or damaged", kResourcePath);
    // The list stays empty, and GetCurrentLanguage can then fall back to English.
    return;
  }
  for (const auto& entry : *list) {
    const auto name = entry.is_object() ? entry.value("m_Language", std::string()) : std::string();
    const auto language = Vantor::EnumFromName<SystemLanguage>(name);
    if (!language) {
      engine::LogError("the language list names an unknown language \"{}\"", name);
      continue;
    }
    // Only a JSON true marks the default; a missing flag, a 1 or the text "true" counts as false.
    const auto flag = entry.find("m_IsDefault");
    m_List.push_back({*language, flag != entry.end() && flag->is_boolean() && flag->get<bool>()});
  }
}

SystemLanguage LocalizationSettings::GetCurrentLanguage() const {
  const std::string stored = GetSaveData();
  if (!stored.empty()) {
    // A known stored name wins without a look at m_List, so it holds even if the list does not
    // offer it.
    if (const auto language = Vantor::EnumFromName<SystemLanguage>(stored)) return *language;
    engine::LogWarning("stored language \"{}\" is unknown; choosing again", stored);
  }
  const auto system = Vantor::EnumFromName<SystemLanguage>(engine::Device::info().systemLanguage);
  for (const auto& entry : m_List) {
    // An unknown device language leaves system empty, so nothing matches and the default entry
    // decides.
    if (system && entry.m_Language == *system) return entry.m_Language;
  }
  for (const auto& entry : m_List) {
    if (entry.m_IsDefault) return entry.m_Language;
  }
  // The list must mark a default; without one the first entry (or English) stands in.
  engine::LogError("the language list marks no default");
  return m_List.empty() ? SystemLanguage::English : m_List.front().m_Language;
}

std::string LocalizationSettings::GetCurrentLanguageToString() const {
  return std::string(Vantor::EnumName(GetCurrentLanguage()));
}

bool LocalizationSettings::IsCurrentLanguage(SystemLanguage language) const {
  return GetCurrentLanguage() == language;
}

bool LocalizationSettings::Offers(SystemLanguage language) const {
  return std::any_of(m_List.begin(), m_List.end(), [&](const auto& e) { return e.m_Language == language; });
}

void LocalizationSettings::SetLanguage(SystemLanguage language) {
  // The current language may come from a fallback. On an English device with nothing stored,
  // choosing English saves nothing, and the answer keeps following the device.
  if (IsCurrentLanguage(language) || !Offers(language)) return;
  SaveData(language);
}

std::string LocalizationSettings::GetSaveData() const {
  return Vantor::PreferenceManager::Instance().LoadString(kPrefKey);
}

// Writes without checking the list; SetLanguage is the path that checks. The enum name is stored
// because GetCurrentLanguage reads it back with EnumFromName.
void LocalizationSettings::SaveData(SystemLanguage language) {
  Vantor::PreferenceManager::Instance().SaveString(kPrefKey, Vantor::EnumName(language));
}

}  // namespace Fablemint
