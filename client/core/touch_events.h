#pragma once
// What a screen touch plays and shows: the touch sound and the pooled touch effect.

#include <optional>
#include <string>
#include <typeindex>

#include "client/core/bundle_kinds.h"

namespace Vantor {

struct SOUND_EVENT_ON_TOUCH {
  std::optional<kBUNDLE> BUNDLE;
  std::string FILENAME;
  bool USE_BUNDLE = false;
  bool ENABLE = false;
  float VOLUME = 0;
};

struct PARTICLE_EVENT_ON_TOUCH {
  std::type_index TYPE = typeid(void);  // the class of the pooled effect object
  bool ENABLE = false;
};

}  // namespace Vantor
