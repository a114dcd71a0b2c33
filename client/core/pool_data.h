#pragma once
// One object pool: idle copies of one screen template, parked inactive under the pool manager's
// object, taken in order and grown on demand.

#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

namespace Vantor {

class PoolData {
 public:
  PoolData(std::string prefabPath, engine::Transform* park);
  PoolData(PoolData&&) = default;
  PoolData& operator=(PoolData&&) = default;
  ~PoolData() = default;

  // Instantiates `count` more idle copies. False when the template cannot make one.
  bool Create(int count);
  // The first idle copy (a new one when none is idle) under `parent` with its local transform reset,
  // still inactive; none when the template cannot make one.
  engine::SceneObject* Pop(engine::Transform* parent);
  // Deactivates the copy, parks it and appends it to the idle list. A copy already idle stays once.
  void Push(engine::SceneObject* item);
  // Destroys the idle copies.
  void Clear();

  [[nodiscard]] const std::string& PrefabPath() const { return m_sPrefabPath; }
  [[nodiscard]] std::size_t IdleCount() const;

 private:
  engine::SceneObject* MakeCopy();

  std::vector<engine::Ref<engine::SceneObject>> m_ListObject;
  std::string m_sPrefabPath;
  engine::Transform* m_CacheTransform = nullptr;
};

}  // namespace Vantor
