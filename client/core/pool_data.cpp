/*
 * Lends out copies of one template, first in, first out. Pop takes the front copy, building one
 * when none is left; Push hides a returned copy, parks it and queues it at the back. A lent copy
 * is no longer in the list, so it is reused only if the caller pushes it back.
 */
#include "client/core/pool_data.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/templates/templates.h"

namespace Vantor {

PoolData::PoolData(std::string prefabPath, engine::Transform* park)
    : m_sPrefabPath(std::move(prefabPath)), m_CacheTransform(park) {}

engine::SceneObject* PoolData::MakeCopy() {
  if (m_sPrefabPath.empty()) return nullptr;
  if (!engine::Templates::Exists(m_sPrefabPath)) {
    engine::LogError("PoolManager: no template {} to fill its pool", m_sPrefabPath);
    return nullptr;
  }
  engine::SceneObject* copy = engine::Templates::Instantiate(m_sPrefabPath, m_CacheTransform);
  if (copy != nullptr) copy->SetActive(false);
  return copy;
}

bool PoolData::Create(int count) {
  // A failure ends the loop but keeps the copies already made; a count of zero or less makes none
  // and returns true.
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* copy = MakeCopy();
    if (copy == nullptr) return false;
    m_ListObject.emplace_back(copy);
  }
  return true;
}

engine::SceneObject* PoolData::Pop(engine::Transform* parent) {
  // Dead entries go first, or the front one could be handed out.
  std::erase_if(m_ListObject, [](const auto& r) { return !r || r->destroyed(); });
  if (m_ListObject.empty() && !Create(1)) return nullptr;
  engine::SceneObject* item = m_ListObject.front().get();
  m_ListObject.erase(m_ListObject.begin());
  engine::Transform& t = item->transform();
  t.SetParent(parent, false);
  t.localPosition = {};
  t.localScale = engine::Vec3::One();
  t.localEulerAngles = {};
  return item;
}

void PoolData::Push(engine::SceneObject* item) {
  if (item == nullptr || item->destroyed()) return;
  item->SetActive(false);
  item->transform().SetParent(m_CacheTransform, false);
  // A copy listed twice could be handed to two callers at once.
  const bool idle = std::any_of(m_ListObject.begin(), m_ListObject.end(), [&](const auto& r) { return r == item; });
  if (!idle) m_ListObject.emplace_back(item);
}

void PoolData::Clear() {
  for (auto& r : m_ListObject) {
    if (engine::SceneObject* o = r.get(); o != nullptr && !o->destroyed()) engine::DestroyImmediate(o);
  }
  m_ListObject.clear();
}

// Dead entries stay listed until the next Pop, so three entries with one destroyed count as two.
std::size_t PoolData::IdleCount() const {
  return static_cast<std::size_t>(std::count_if(m_ListObject.begin(), m_ListObject.end(),
                                                [](const auto& r) { return r && !r->destroyed(); }));
}

}  // namespace Vantor
