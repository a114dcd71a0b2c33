/*
 * Decides when Awake, OnEnable and OnDisable run as components are attached and as objects or
 * components are switched on and off. Attaching, SetActive and Component::SetEnabled lead to
 * RefreshComponent, which compares the wanted state with live_, so a repeated call fires nothing
 * twice. SetActive carries the change down the subtree through RefreshLiveness.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (!t->gameObject().active_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  RefreshLiveness();
}

void SceneObject::SetLayer(int layer, bool include_children) {
  layer_ = layer;
  if (!include_children) return;
  for (int i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->gameObject().SetLayer(layer, true);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  ++scene_.components_attached_;
  // The owner and the list entry are in place before this, as Awake and OnEnable may run inside
  // the call.
  RefreshComponent(*c);
  return c;
}

void SceneObject::RefreshComponent(Component& c) {
  if (c.destroying_) return;
  const bool active = activeInHierarchy();
  if (active && !c.awoken_) {
    // Set before the call, so SetEnabled inside Awake cannot run Awake again; SetEnabled(false)
    // there also means OnEnable is skipped below.
    c.awoken_ = true;
    c.Awake();
    if (c.destroying_) return;
  }
  const bool live = active && c.enabled_ && c.awoken_;
  if (live && !c.live_) {
    c.live_ = true;
    c.OnEnable();
  } else if (!live && c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
}

void SceneObject::RefreshLiveness() {
  // Copies guard against callbacks that add components or children.
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& c : comps) {
    if (Component* p = c.get()) RefreshComponent(*p);
  }
  // Tasks stop when the object goes inactive; disabling a single component with SetEnabled leaves
  // its tasks running.
  if (!activeInHierarchy()) {
    for (auto& c : comps) {
      if (Component* p = c.get()) scene_.tasks().StopAll(p);
    }
  }
  std::vector<Ref<SceneObject>> kids;
  for (int i = 0; i < transform_.childCount(); ++i) kids.emplace_back(&transform_.GetChild(i)->gameObject());
  for (auto& k : kids) {
    if (SceneObject* p = k.get()) p->RefreshLiveness();
  }
}

void SceneObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == c; });
  // Erasing frees the component without any lifecycle callback, so OnDisable and OnDestroy must
  // have run before, as Scene::DestroyNow arranges.
  if (it != components_.end()) components_.erase(it);
}

}  // namespace engine
