/*
 * Owns the object tree and drives its components: objects sit in roots_ or in their parent's child
 * list. Destroy only queues weak references, which FlushDestroyed later hands to DestroyNow; the
 * immediate forms call DestroyNow directly. Callbacks may change the tree, so update passes work
 * from copied lists of weak references and check each entry again before using it. Lookups go
 * through ForEachObject, which walks the tree in place.
 */
#include "platform/scene/scene.h"

#include <algorithm>

namespace engine {
namespace {
Scene* g_current = nullptr;
}  // namespace

Scene::Scene() {
  if (g_current == nullptr) g_current = this;
}

Scene::~Scene() {
  // Clear must run while the members still exist: tasks_ is declared after roots_ and so dies
  // first, yet DestroyNow and the component destructor both use it.
  Clear();
  if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

std::vector<std::unique_ptr<SceneObject>>& Scene::SiblingsOf(Transform* parent) {
  return parent == nullptr ? roots_ : parent->children_;
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  raw->transform_.parent_ = parent;
  SiblingsOf(parent).push_back(std::move(object));
  return raw;
}

void Scene::Destroy(SceneObject* object) {
  // Asking twice destroys once: after the first request is carried out, the second reference reads
  // as null.
  if (object != nullptr) pending_objects_.emplace_back(object);
}
void Scene::Destroy(Component* component) {
  if (component != nullptr) pending_components_.emplace_back(component);
}
void Scene::DestroyImmediate(SceneObject* object) { DestroyNow(object); }
void Scene::DestroyImmediate(Component* component) { DestroyNow(component); }

// The order matters: OnDisable runs while lookups can still find the component, then destroying_
// hides it and bars new tasks before StopAll, and OnDestroy runs only if Awake did.
// RemoveComponent frees it, so the pointer is dead afterwards.
void Scene::DestroyNow(Component* component) {
  if (component == nullptr || component->destroying_) return;
  SceneObject* owner = component->owner_;
  if (component->live_) {
    component->live_ = false;
    component->OnDisable();
  }
  component->destroying_ = true;
  tasks_.StopAll(component);
  if (component->awoken_) component->OnDestroy();
  owner->RemoveComponent(component);
}

void Scene::DestroyNow(SceneObject* object) {
  if (object == nullptr || object->destroying_) return;
  object->destroying_ = true;
  const Ref<SceneObject> guard(object);
  // Children first, so a parent's OnDestroy still finds its own components.
  while (object->transform_.childCount() > 0) {
    auto& kids = object->transform_.children_;
    SceneObject* child = kids.back().get();
    DestroyNow(child);
    // A child already being destroyed makes DestroyNow return at once and stays in the list;
    // without this pop the loop would never end.
    if (!kids.empty() && kids.back().get() == child) kids.pop_back();  // child was already detached otherwise
  }
  std::vector<Ref<Component>> comps;
  for (auto& c : object->components_) comps.emplace_back(c.get());
  for (auto& c : comps) {
    if (Component* p = c.get()) {
      if (p->live_) {
        p->live_ = false;
        p->OnDisable();
      }
      p->destroying_ = true;
      tasks_.StopAll(p);
      if (p->awoken_) p->OnDestroy();
    }
  }
  // A callback may have led to this object's deletion, and reading its transform would then touch
  // freed memory.
  if (!guard) return;
  auto& sib = SiblingsOf(object->transform_.parent_);
  auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& p) { return p.get() == object; });
  if (it != sib.end()) sib.erase(it);
}

void Scene::FlushDestroyed() {
  // Destruction can ask for more destruction; run until nothing is left.
  while (!pending_objects_.empty() || !pending_components_.empty()) {
    // The lists are moved out because callbacks may append to them. Objects queued while
    // components are destroyed go in this same round; those queued by an object's own destruction
    // wait for the next round of the loop.
    auto comps = std::move(pending_components_);
    pending_components_.clear();
    for (auto& c : comps) DestroyNow(c.get());
    auto objs = std::move(pending_objects_);
    pending_objects_.clear();
    for (auto& o : objs) DestroyNow(o.get());
  }
}

void Scene::UnloadScreens() {
  // Collected first, since DestroyNow erases from roots_ and would break a loop over it.
  std::vector<Ref<SceneObject>> drop;
  for (auto& r : roots_) {
    if (!r->keep_on_load_) drop.emplace_back(r.get());
  }
  for (auto& r : drop) DestroyNow(r.get());
}

void Scene::Clear() {
  while (!roots_.empty()) {
    SceneObject* last = roots_.back().get();
    DestroyNow(last);
    if (!roots_.empty() && roots_.back().get() == last) roots_.pop_back();
  }
  pending_objects_.clear();
  pending_components_.clear();
}

// The visitor must not add or remove objects, as the lists are walked in place. A root being
// destroyed is skipped with its subtree, while a nested object being destroyed is only kept from
// the visitor and its children are still walked.
void Scene::ForEachObject(bool include_inactive, const std::function<bool(SceneObject&)>& visit) const {
  for (const auto& r : roots_) {
    if (r->destroying_) continue;
    if (!r->Walk(include_inactive, [&](SceneObject& o) { return o.destroying_ || visit(o); })) return;
  }
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachObject(false, [&](SceneObject& o) {
    if (o.CompareTag(tag)) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachObject(false, [&](SceneObject& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
    return true;
  });
  return out;
}

SceneObject* Scene::FindByName(std::string_view name, bool include_inactive) const {
  SceneObject* found = nullptr;
  ForEachObject(include_inactive, [&](SceneObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<Ref<Component>> Scene::LiveComponents() const {
  std::vector<Ref<Component>> out;
  ForEachObject(false, [&](SceneObject& o) {
    for (auto& c : o.components_) {
      if (c->enabled_ && !c->destroying_) out.emplace_back(c.get());
    }
    return true;
  });
  return out;
}

bool Scene::HasUnstarted() const {
  bool found = false;
  ForEachObject(false, [&](SceneObject& o) {
    for (auto& c : o.components_) {
      if (c->enabled_ && !c->destroying_ && !c->started_) found = true;
    }
    return !found;
  });
  return found;
}

void Scene::UpdateComponents() {
  auto comps = LiveComponents();
  // Every Start of the frame runs before any Update, so Start may set up what others read.
  for (auto& c : comps) {
    Component* p = c.get();
    if (p != nullptr && !p->started_ && p->isActiveAndEnabled()) {
      p->started_ = true;
      p->Start();
    }
  }
  for (auto& c : comps) {
    Component* p = c.get();
    // The started_ test matters when, with A, B and C in that order, A's Start disables B and C's
    // Start enables it again: B missed its turn, so it gets no Update before a later frame has
    // started it.
    if (p != nullptr && p->started_ && p->isActiveAndEnabled()) p->Update();
  }
  for (auto& c : comps) {
    Component* p = c.get();
    if (p != nullptr && p->started_ && p->isActiveAndEnabled()) p->LateUpdate();
  }
}

void Scene::SendFocus(bool focused) {
  for (auto& c : LiveComponents()) {
    // Unlike Update, this also reaches components that have not started yet.
    if (Component* p = c.get(); p != nullptr && p->isActiveAndEnabled()) p->OnApplicationFocus(focused);
  }
}

void Scene::SendPause(bool paused) {
  for (auto& c : LiveComponents()) {
    if (Component* p = c.get(); p != nullptr && p->isActiveAndEnabled()) p->OnApplicationPause(paused);
  }
}

// Uses the object's own scene, which need not be Scene::Current().
void Destroy(SceneObject* object) {
  if (object != nullptr) object->scene().Destroy(object);
}
void Destroy(Component* component) {
  if (component != nullptr) component->gameObject().scene().Destroy(component);
}
void DestroyImmediate(SceneObject* object) {
  if (object != nullptr) object->scene().DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
  if (component != nullptr) component->gameObject().scene().DestroyImmediate(component);
}

}  // namespace engine
