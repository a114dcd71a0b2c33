/*
 * Passes a component's enable changes and task requests on to the object that owns it and to that
 * object's scene, where tasks are stopped by their owning component.
 */
#include "platform/scene/component.h"

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace engine {

Component::~Component() {
  if (owner_ != nullptr) owner_->scene().tasks().StopAll(this);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_ != nullptr) owner_->RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_ != nullptr && owner_->activeInHierarchy();
}

TaskId Component::StartTask(Task task) {
  // Scene::DestroyNow sets destroying_ and stops the tasks before OnDestroy, so a task requested
  // from there is refused; 0 is returned when nothing is started.
  if (owner_ == nullptr || !owner_->activeInHierarchy() || destroying_) return 0;
  return owner_->scene().tasks().Start(std::move(task), this);
}

void Component::StopTask(TaskId id) {
  if (owner_ != nullptr) owner_->scene().tasks().Stop(id);
}

void Component::StopAllTasks() {
  if (owner_ != nullptr) owner_->scene().tasks().StopAll(this);
}

}  // namespace engine
