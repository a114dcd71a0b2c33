// The data manager's ways out to the core layer: settings, texts, the language, the toast and the
// generic popup. A hook of the same name replaces each one.

#include "client/core/game_manager.h"
#include "client/core/localization_settings.h"
#include "client/core/pool_manager.h"
#include "client/core/preference_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "platform/log/log.h"

namespace Vantor {

// Reads the store afresh on each call and hands back its own copy, so edits to the result last
// only once SetConfigData saves them.
CONFIG_DATA DataManager::ConfigData() const {
  return PreferenceManager::Instance().Load<CONFIG_DATA>(PreferenceManager::kTYPE::None);
}

void DataManager::SetConfigData(const CONFIG_DATA& config) {
  PreferenceManager::Instance().Save(config, PreferenceManager::kTYPE::None);
}

// Loads the whole record, changes one field and saves it back. Saving a newly built CONFIG_DATA
// instead would reset the other settings.
void DataManager::SetAutoLogin(kLOGIN_TYPE type) {
  CONFIG_DATA config = ConfigData();
  config.LOGIN_TYPE = type;
  SetConfigData(config);
}

std::string DataManager::CurrentLanguage() const {
  if (m_Hooks.currentLanguage) return m_Hooks.currentLanguage();
  return Fablemint::LocalizationSettings::Instance().GetCurrentLanguageToString();
}

std::string DataManager::BundleText(int code) const {
  if (m_Hooks.bundleText) return m_Hooks.bundleText(code);
  return BundleTextIfAny(code);
}

void DataManager::ShowToast(const std::string& text) {
  if (m_Hooks.showToast) {
    m_Hooks.showToast(text);
    return;
  }
  // HasInstance is asked first so that a toast requested while there is no pool ends in the log
  // below.
  UIToast* toast = PoolManager::HasInstance() ? PoolManager::Instance().Pop<UIToast>() : nullptr;
  if (toast == nullptr) {
    engine::LogWarning("DataManager: no toast to show \"{}\"", text);
    return;
  }
  toast->Show(text, 0.0f);
}

void DataManager::ShowShortagePopup(int textCode) {
  // The callback holds `this` and may run long after this method returns, so the manager must
  // outlive it. The shop hook is tested when the callback runs, so one installed after the popup
  // opened still works.
  std::function<void()> openShop = [this] {
    if (m_Hooks.openShopPackageTab) {
      m_Hooks.openShopPackageTab();
    } else {
      engine::LogWarning("DataManager: the shop cannot be opened yet");
    }
  };
  if (m_Hooks.showShortagePopup) {
    m_Hooks.showShortagePopup(textCode, std::move(openShop));
    // The return matters: openShop has been moved from and must not reach the popup below.
    return;
  }
  UIBasePopup* popup =
      GameManager::HasInstance() ? GameManager::Instance().GetObject<UIBasePopup>() : nullptr;
  if (popup == nullptr) {
    engine::LogWarning("DataManager: no popup to offer the shop (text {})", textCode);
    return;
  }
  // Code 0 means there is no message for the item, as when HasItem is asked about something other
  // than clovers or keys; the popup then opens with empty text.
  if (textCode != 0) {
    popup->UpdateUI(textCode, true);
  } else {
    popup->UpdateUI(std::string());
  }
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, std::move(openShop));
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, nullptr);
  popup->Show();
}

}  // namespace Vantor
