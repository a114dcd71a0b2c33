#pragma once
// Transform: local position, rotation (Euler degrees; only z turns in 2D) and scale, the parent and
// the ordered children. A transform owns its children's objects.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  [[nodiscard]] SceneObject& gameObject() const { return owner_; }

  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale = Vec3::One();

  // World-space values through the parent chain.
  [[nodiscard]] Vec3 position() const;
  void SetPosition(Vec3 world);
  [[nodiscard]] Vec3 lossyScale() const;
  [[nodiscard]] float worldRotationZ() const;
  // Maps a point from this transform's local space to world space, and back.
  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

  [[nodiscard]] Transform* parent() const { return parent_; }
  [[nodiscard]] Transform& root();
  // Moves this object under `parent` (null: to the scene root). With world_position_stays the
  // world position and scale are kept, otherwise the local values are.
  void SetParent(Transform* parent, bool world_position_stays = true);

  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Finds a descendant by a path of names, "Panel/Buttons/Play"; inactive ones count.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform& other) const;

 private:
  friend class Scene;
  friend class SceneObject;
  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace engine
