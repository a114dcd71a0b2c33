#pragma once
// Scene: the live tree of objects, their per-frame updates, their tasks and deferred destruction.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/scene/task_runner.h"

namespace engine {

class Scene {
 public:
  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // The scene that new objects go to when none is named (the running app's).
  static Scene* Current();
  static void SetCurrent(Scene* scene);

  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);

  // Destroyed at the end of the frame; DestroyImmediate acts at once.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);
  // Runs the destruction asked for during this frame.
  void FlushDestroyed();
  // Destroys every root object not marked keep-on-load, at once.
  void UnloadScreens();
  // Destroys every object, kept ones too.
  void Clear();

  // Lookups walk the live scene in hierarchy order and see active objects only, unless asked.
  [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  [[nodiscard]] SceneObject* FindByName(std::string_view name, bool include_inactive = false) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    T* found = nullptr;
    ForEachObject(include_inactive, [&](SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    ForEachObject(include_inactive, [&](SceneObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Visits objects depth first until `visit` returns false.
  void ForEachObject(bool include_inactive, const std::function<bool(SceneObject&)>& visit) const;

  // How many components have been attached to objects of the scene so far: a watcher of some kind
  // of component searches again only when this has moved.
  [[nodiscard]] std::uint64_t componentsAttached() const { return components_attached_; }

  [[nodiscard]] int rootCount() const { return static_cast<int>(roots_.size()); }
  [[nodiscard]] SceneObject* GetRoot(int index) const { return roots_.at(static_cast<std::size_t>(index)).get(); }

  // Frame phases, in the order the frame loop calls them.
  void BeginFrame(double dt) { tasks_.BeginFrame(dt); }
  void UpdateComponents();
  void StepTasks() { tasks_.Step(); }
  // Whether an enabled component on an active object has yet to start (it starts next frame).
  [[nodiscard]] bool HasUnstarted() const;
  void SendFocus(bool focused);
  void SendPause(bool paused);

  TaskRunner& tasks() { return tasks_; }

 private:
  friend class Transform;
  friend class SceneObject;
  std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(Transform* parent);
  void DestroyNow(SceneObject* object);
  void DestroyNow(Component* component);
  std::vector<Ref<Component>> LiveComponents() const;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Ref<SceneObject>> pending_objects_;
  std::vector<Ref<Component>> pending_components_;
  TaskRunner tasks_;
  std::uint64_t components_attached_ = 0;
};

// Shorthands on the current scene, as engine code usually reads.
void Destroy(SceneObject* object);
void Destroy(Component* component);
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine
