#pragma once
// The local settings, kept in the preference store under the record's name, unencrypted.

#include "client/data/game_enums.h"
#include "platform/json/record.h"

namespace Vantor {

struct CONFIG_DATA {
  bool BGM_SOUND = true;
  bool EFFECT_SOUND = true;
  bool VIBRATE = true;
  bool PUSH = true;
  bool VOICE = true;
  kLOGIN_TYPE LOGIN_TYPE = kLOGIN_TYPE::None;  // also the auto-login choice
  int BUNDLE_VERSION = 0;                      // the bundle version last installed
  kVOICE_DOWNLOAD VoiceDownload = kVOICE_DOWNLOAD::None;
  bool IS_CHECK_POLICY = false;
  bool IS_PERSONAL_AD = false;
  bool IS_DO_NOT_SELL = false;
  int AGE = 0;
  VT_RECORD(CONFIG_DATA, BGM_SOUND, EFFECT_SOUND, VIBRATE, PUSH, VOICE, LOGIN_TYPE, BUNDLE_VERSION,
            VoiceDownload, IS_CHECK_POLICY, IS_PERSONAL_AD, IS_DO_NOT_SELL, AGE)
};

}  // namespace Vantor
