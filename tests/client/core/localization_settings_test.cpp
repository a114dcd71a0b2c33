/*
 * Checks how the current language is picked: a stored name that is known comes first, then the
 * device's language if it is offered, then the default. Choices are saved through
 * PreferenceManager, so the tests watch the stored string to tell a saved choice from one that was
 * only worked out.
 */
#include "client/core/localization_settings.h"

#include <gtest/gtest.h>

#include "client/core/preference_manager.h"
#include "platform/app/device.h"
#include "tests/support/engine_test.h"

namespace Fablemint {
namespace {

// The shipped list offers English (the default) and Korean.
class LocalizationSettingsTest : public engine::testing::EngineTest {
 protected:
  LocalizationSettings& ls() { return LocalizationSettings::Instance(); }
  // Reads the preference directly, past LocalizationSettings; an empty result means nothing was
  // saved.
  std::string Stored() {
    return Vantor::PreferenceManager::Instance().LoadString(LocalizationSettings::kPrefKey);
  }
};

TEST_F(LocalizationSettingsTest, WithNothingStoredTheDeviceLanguageOrTheDefaultIsCurrent) {
  ASSERT_EQ(ls().list().size(), 2U);
  const std::pair<std::string, SystemLanguage> cases[] = {
      {"Korean", SystemLanguage::Korean},    // offered: the device's language
      {"French", SystemLanguage::English},   // not offered: the default
      {"Klingon", SystemLanguage::English},  // not a language at all
  };
  for (const auto& [device, expected] : cases) {
    // The same instance must follow each change of device language, as nothing is stored to fix
    // the answer.
    engine::Device::info().systemLanguage = device;
    EXPECT_EQ(ls().GetCurrentLanguage(), expected) << device;
  }
  EXPECT_EQ(Stored(), "");  // choosing is not storing
}

TEST_F(LocalizationSettingsTest, AStoredChoiceWinsAndOnlyOfferedLanguagesAreStored) {
  engine::Device::info().systemLanguage = "Korean";
  ls().SetLanguage(SystemLanguage::Japanese);  // not in the list: ignored
  EXPECT_EQ(Stored(), "");
  ls().SetLanguage(SystemLanguage::Korean);  // already current: nothing stored
  EXPECT_EQ(Stored(), "");
  // Differs from the device's Korean, so it is stored and wins from here on.
  ls().SetLanguage(SystemLanguage::English);
  EXPECT_EQ(Stored(), "English");
  EXPECT_EQ(ls().GetCurrentLanguageToString(), "English");
  EXPECT_TRUE(ls().IsCurrentLanguage(SystemLanguage::English));
  ls().SaveData(SystemLanguage::Korean);
  EXPECT_EQ(ls().GetSaveData(), "Korean");
  EXPECT_EQ(ls().GetCurrentLanguage(), SystemLanguage::Korean);
}

TEST_F(LocalizationSettingsTest, AnUnknownStoredNameIsIgnored) {
  Vantor::PreferenceManager::Instance().SaveString(LocalizationSettings::kPrefKey, "Elvish");
  // Korean rather than the default English, so the result shows that the device language is tried
  // next.
  engine::Device::info().systemLanguage = "Korean";
  EXPECT_EQ(ls().GetCurrentLanguage(), SystemLanguage::Korean);
}

}  // namespace
}  // namespace Fablemint
