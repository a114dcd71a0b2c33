#pragma once
// PoolManager: one pool per item class (toasts, touch effects, list slots), each made from a
// screen template. Items return themselves from their DisposeObject; items in use are not tracked.

#include <initializer_list>
#include <map>
#include <string_view>
#include <typeindex>
#include <vector>

#include "client/core/pool_data.h"
#include "client/core/singleton.h"
#include "client/core/tags.h"

namespace Vantor {

class PoolManager : public SingletonGameObject<PoolManager> {
 public:
  // Items taken from pools go under the object with this tag, when one exists.
  void Initialization(kTAG tag);
  using VtObject::Initialization;
  void DisposeObject() override;

  // A pool for T with `count` idle copies, unless T already has one.
  template <class T>
  void Create(std::string_view prefabPath, int count) { Create(typeid(T), prefabPath, count); }
  void Create(std::type_index type, std::string_view prefabPath, int count);
  template <class T>
  [[nodiscard]] bool HasType() const { return m_DicObject.contains(typeid(T)); }

  // An item of T, inactive, under the default parent or `parent`; none when T has no pool.
  template <class T>
  T* Pop() { return Pop<T>(DefaultParent()); }
  template <class T>
  T* Pop(engine::Transform* parent);
  // By class value, under the default parent.
  VtObject* Pop(std::type_index type);

  // Returns items to T's pool; nothing when T has no pool.
  template <class T>
  void Push(engine::SceneObject* item) { PushObject(typeid(T), item); }
  template <class T>
  void Push(VtObject* item) { PushObject(typeid(T), item == nullptr ? nullptr : &item->gameObject()); }
  template <class T, class Item>
  void Push(const std::vector<Item*>& items) {
    for (Item* i : items) Push<T>(i);
  }

  template <class T>
  void Clear() { Clear(typeid(T)); }
  void Clear(std::type_index type);
  void Clear();

  [[nodiscard]] engine::Transform* DefaultParent() const;
  // Idle copies in T's pool (0 without one).
  template <class T>
  [[nodiscard]] std::size_t IdleCount() const {
    const auto it = m_DicObject.find(typeid(T));
    return it == m_DicObject.end() ? 0 : it->second.IdleCount();
  }
  template <class T>
  [[nodiscard]] const PoolData* GetPool() const {
    const auto it = m_DicObject.find(typeid(T));
    return it == m_DicObject.end() ? nullptr : &it->second;
  }

 private:
  engine::SceneObject* PopObject(std::type_index type, engine::Transform* parent);
  void PushObject(std::type_index type, engine::SceneObject* item);

  std::map<std::type_index, PoolData> m_DicObject;
  engine::Ref<engine::SceneObject> m_TransDefault;
};

template <class T>
T* PoolManager::Pop(engine::Transform* parent) {
  engine::SceneObject* item = PopObject(typeid(T), parent);
  if (item == nullptr) return nullptr;
  T* component = item->GetComponent<T>();
  if (component == nullptr) {
    engine::LogError("PoolManager: the pooled template {} has no {}", item->name(), ClassName<T>());
    PushObject(typeid(T), item);
  }
  return component;
}

}  // namespace Vantor
