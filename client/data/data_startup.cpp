// The data layer's parts of the start-up sequence: the local settings before the logo, the static
// tables once the client is validated.

#include "client/data/data_startup.h"

#include "client/core/sound_manager.h"
#include "client/core/util_manager.h"
#include "client/data/data_manager.h"
#include "platform/log/log.h"

namespace Vantor {

void LoadConfig() {
  const CONFIG_DATA config = DataManager::Instance().ConfigData();
  SoundManager& sound = SoundManager::Instance();
  sound.SetBGMVolume(config.BGM_SOUND ? 1.0F : 0.0F);
  sound.SetEffectVolume(config.EFFECT_SOUND ? 1.0F : 0.0F);
  sound.SetVoiceVolume(config.VOICE ? 1.0F : 0.0F);
  UtilManager::Instance().m_bVibrate = config.VIBRATE;
}

void LoadStaticTables() {
  if (!DataManager::Instance().Initialization()) engine::LogError("start-up: the static tables did not all load");
}

}  // namespace Vantor
