#pragma once
// Component: behaviour attached to a scene object. The base of every screen, presenter and manager
// that lives in the scene.
//
// Lifecycle: Awake once when the object is first active in the hierarchy; OnEnable / OnDisable as
// the component becomes active-and-enabled or stops being so; Start once before its first Update;
// Update then LateUpdate every frame while active and enabled; OnDestroy when it is destroyed.

#include "platform/scene/object.h"
#include "platform/scene/task.h"
#include "platform/scene/task_runner.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  [[nodiscard]] SceneObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform& transform() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;

  // Starts a step-wise task owned by this component.
  TaskId StartTask(Task task);
  void StopTask(TaskId id);
  void StopAllTasks();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // What the drawing pass makes of the component. It asks every component of the scene each
  // frame, which a virtual call answers for less than casts to each kind would.
  enum class DrawRole : unsigned char { kNone, kPanel, kRenderer, kWidget };
  [[nodiscard]] virtual DrawRole drawRole() const { return DrawRole::kNone; }

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool destroying_ = false;
};

}  // namespace engine
