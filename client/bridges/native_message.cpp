/*
 * Routes a text answer to a component found by scene-object name.
 */
#include "client/bridges/native_message.h"

#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace Vantor {

bool SendNativeMessage(const std::string& object, const std::string& method, const std::string& arg) {
  engine::Scene* scene = engine::Scene::Current();
  engine::SceneObject* target = scene != nullptr ? scene->FindByName(object, true) : nullptr;
  if (target != nullptr && !target->destroyed()) {
    for (const auto& component : target->components()) {
      // Components that aren't receivers are skipped, and a receiver that returns false leaves the
      // method to the next one, so component order decides who answers.
      auto* receiver = dynamic_cast<NativeMessageReceiver*>(component.get());
      if (receiver != nullptr && receiver->OnNativeMessage(method, arg)) return true;
    }
  }
  engine::LogWarning("native message {}.{} has no receiver", object, method);
  return false;
}

}  // namespace Vantor
