/*
 * Checks that LoadConfig carries the switches in CONFIG_DATA over to the managers that act on
 * them: a sound switch becomes volume 1 or 0, and the vibrate switch sets a flag.
 */
#include <gtest/gtest.h>

#include "client/core/sound_manager.h"
#include "client/core/util_manager.h"
#include "client/data/data_manager.h"
#include "client/data/data_startup.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

using DataStartupTest = engine::testing::EngineTest;

TEST_F(DataStartupTest, LocalSettingsSetTheVolumesAndVibrationAtStartUp) {
  CONFIG_DATA config;
  config.BGM_SOUND = false;
  // Only this switch is on, so exchanging it with another one fails the checks.
  config.EFFECT_SOUND = true;
  config.VOICE = false;
  config.VIBRATE = false;
  DataManager::Instance().SetConfigData(config);

  LoadConfig();
  EXPECT_FLOAT_EQ(SoundManager::Instance().GetBGMVolume(), 0.0F);
  EXPECT_FLOAT_EQ(SoundManager::Instance().GetEffectVolume(), 1.0F);
  EXPECT_FLOAT_EQ(SoundManager::Instance().GetVoiceVolume(), 0.0F);
  EXPECT_FALSE(UtilManager::Instance().m_bVibrate);
}

}  // namespace
}  // namespace Vantor
