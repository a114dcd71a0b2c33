/*
 * Maps each item class to its pool and forwards pops and pushes to it. Create must come first for
 * a class: without a pool, a pop gives null and a push leaves the item untouched. Idle copies are
 * parked under this manager's own transform.
 */
#include "client/core/pool_manager.h"

#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::PoolManager, "PoolManager")

namespace Vantor {

void PoolManager::Initialization(kTAG tag) {
  // When no object has the tag, the earlier default parent stays.
  if (engine::SceneObject* found = gameObject().scene().FindWithTag(EnumName(tag))) m_TransDefault = found;
}

void PoolManager::DisposeObject() {
  // Pools are emptied before the base call destroys the manager's object, which their copies are
  // parked under.
  Clear();
  SingletonGameObject<PoolManager>::DisposeObject();
}

engine::Transform* PoolManager::DefaultParent() const {
  engine::SceneObject* o = m_TransDefault.get();
  return o == nullptr ? nullptr : &o->transform();
}

void PoolManager::Create(std::type_index type, std::string_view prefabPath, int count) {
  if (m_DicObject.contains(type)) return;
  auto [it, added] = m_DicObject.emplace(type, PoolData(std::string(prefabPath), &transform()));
  // The pool stays registered even if filling fails, so a later Pop tries the template again.
  it->second.Create(count);
}

engine::SceneObject* PoolManager::PopObject(std::type_index type, engine::Transform* parent) {
  const auto it = m_DicObject.find(type);
  return it == m_DicObject.end() ? nullptr : it->second.Pop(parent);
}

VtObject* PoolManager::Pop(std::type_index type) {
  engine::SceneObject* item = PopObject(type, DefaultParent());
  if (item == nullptr) return nullptr;
  auto* object = item->GetComponent<VtObject>();
  // Without the component the caller gets null, so the item returns to its pool here.
  if (object == nullptr) PushObject(type, item);
  return object;
}

void PoolManager::PushObject(std::type_index type, engine::SceneObject* item) {
  const auto it = m_DicObject.find(type);
  if (it != m_DicObject.end()) it->second.Push(item);
}

void PoolManager::Clear(std::type_index type) {
  const auto it = m_DicObject.find(type);
  if (it == m_DicObject.end()) return;
  it->second.Clear();
  m_DicObject.erase(it);
}

void PoolManager::Clear() {
  for (auto& [type, pool] : m_DicObject) pool.Clear();
  m_DicObject.clear();
}

}  // namespace Vantor
