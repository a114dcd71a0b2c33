#include "client/screens/hub/story_screen_hooks.h"

namespace Vantor {

IllustHooks& GetIllustHooks() {
  static IllustHooks hooks;
  return hooks;
}

}  // namespace Vantor
