/*
 * Checks that stored settings load as defaults before the first save and come back unchanged after
 * one.
 */
#include <gtest/gtest.h>

#include "client/core/preference_manager.h"
#include "client/data/config_data.h"
#include "platform/json/fill.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

using ConfigDataPreferenceTest = engine::testing::EngineTest;

TEST_F(ConfigDataPreferenceTest, FreshInstallReadsEveryFieldAtItsDefault) {
  auto& prefs = PreferenceManager::Instance();
  EXPECT_FALSE(prefs.HasKey<CONFIG_DATA>());
  // Loading a key that was never saved gives a default-built object, not a failure.
  const auto config = prefs.Load<CONFIG_DATA>(PreferenceManager::kTYPE::None);
  EXPECT_EQ(engine::json::ToJson(config), engine::json::ToJson(CONFIG_DATA{}));

  CONFIG_DATA changed;
  changed.LOGIN_TYPE = kLOGIN_TYPE::Google;
  changed.BGM_SOUND = false;
  changed.BUNDLE_VERSION = 12;
  ASSERT_TRUE(prefs.Save(changed, PreferenceManager::kTYPE::None));
  // The untyped lookup pins the stored key to the type's name; another key would orphan saved
  // settings.
  EXPECT_TRUE(prefs.HasKey("CONFIG_DATA"));
  EXPECT_EQ(engine::json::ToJson(prefs.Load<CONFIG_DATA>(PreferenceManager::kTYPE::None)),
            engine::json::ToJson(changed));
}

}  // namespace
}  // namespace Vantor
