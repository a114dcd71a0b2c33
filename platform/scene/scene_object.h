#pragma once
// SceneObject: a named node of the scene with a tag, an active flag, a render layer, a transform
// and components.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  [[nodiscard]] bool activeSelf() const { return active_; }
  [[nodiscard]] bool activeInHierarchy() const;
  void SetActive(bool active);

  [[nodiscard]] int layer() const { return layer_; }
  void SetLayer(int layer, bool include_children = false);

  // Kept alive when the scene drops its screens (Scene::UnloadScreens); applies to root objects.
  [[nodiscard]] bool keepOnLoad() const { return keep_on_load_; }
  void SetKeepOnLoad(bool keep) { keep_on_load_ = keep; }

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] Scene& scene() const { return scene_; }
  [[nodiscard]] bool destroyed() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) {
    T* found = nullptr;
    Walk(include_inactive, [&](SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) {
    std::vector<T*> out;
    Walk(include_inactive, [&](SceneObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits this object and its descendants depth first until `visit` returns false.
  template <class F>
  bool Walk(bool include_inactive, F&& visit) {
    if (!include_inactive && !active_) return true;
    if (!visit(*this)) return false;
    for (int i = 0; i < transform_.childCount(); ++i) {
      if (!transform_.GetChild(i)->gameObject().Walk(include_inactive, visit)) return false;
    }
    return true;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  // Runs the enable/disable callbacks after the active-in-hierarchy state may have changed.
  void RefreshLiveness();
  void RefreshComponent(Component& c);
  void RemoveComponent(Component* c);

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  int layer_ = 0;
  bool keep_on_load_ = false;
  bool destroying_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides `object` when there is one (a template may leave a child out).
inline void SetActiveIfAny(SceneObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

}  // namespace engine
