#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace engine {
namespace {

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0F; }

Vec3 Apply(const Transform& t, Vec3 p) {
  const float r = Radians(t.localEulerAngles.z);
  const float sx = p.x * t.localScale.x;
  const float sy = p.y * t.localScale.y;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {sx * c - sy * s + t.localPosition.x, sx * s + sy * c + t.localPosition.y,
          p.z * t.localScale.z + t.localPosition.z};
}

Vec3 Unapply(const Transform& t, Vec3 p) {
  const float r = Radians(-t.localEulerAngles.z);
  const float dx = p.x - t.localPosition.x;
  const float dy = p.y - t.localPosition.y;
  const float c = std::cos(r);
  const float s = std::sin(r);
  const auto safe = [](float v) { return v == 0.0F ? 1.0F : v; };
  return {(dx * c - dy * s) / safe(t.localScale.x), (dx * s + dy * c) / safe(t.localScale.y),
          (p.z - t.localPosition.z) / safe(t.localScale.z)};
}

}  // namespace

Transform::~Transform() = default;

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Transform* t = this; t != nullptr; t = t->parent_) p = Apply(*t, p);
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t != nullptr; t = t->parent_) chain.push_back(t);
  Vec3 p = world;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = Unapply(**it, p);
  return p;
}

Vec3 Transform::position() const { return parent_ == nullptr ? localPosition : parent_->TransformPoint(localPosition); }

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  }
  return s;
}

float Transform::worldRotationZ() const {
  float r = 0;
  for (const Transform* t = this; t != nullptr; t = t->parent_) r += t->localEulerAngles.z;
  return r;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
  const Vec3 world = position();
  const Vec3 world_scale = lossyScale();
  const float world_rot = worldRotationZ();

  Scene& scene = owner_.scene();
  auto& from = scene.SiblingsOf(parent_);
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &owner_; });
  if (it == from.end()) return;
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  scene.SiblingsOf(parent_).push_back(std::move(self));

  if (world_position_stays) {
    const Vec3 ps = parent_ == nullptr ? Vec3::One() : parent_->lossyScale();
    const auto div = [](float a, float b) { return b == 0.0F ? a : a / b; };
    localScale = {div(world_scale.x, ps.x), div(world_scale.y, ps.y), div(world_scale.z, ps.z)};
    localEulerAngles.z = world_rot - (parent_ == nullptr ? 0.0F : parent_->worldRotationZ());
    SetPosition(world);
  }
  owner_.RefreshLiveness();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &children_[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  auto& sib = owner_.scene().SiblingsOf(parent_);
  for (std::size_t i = 0; i < sib.size(); ++i) {
    if (sib[i].get() == &owner_) return static_cast<int>(i);
  }
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& sib = owner_.scene().SiblingsOf(parent_);
  const int from = GetSiblingIndex();
  if (from < 0) return;
  const int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  auto self = std::move(sib[static_cast<std::size_t>(from)]);
  sib.erase(sib.begin() + from);
  sib.insert(sib.begin() + to, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(owner_.scene().SiblingsOf(parent_).size()) - 1); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur != nullptr) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& c : cur->children_) {
      if (c->name() == name && !c->destroyed()) {
        next = &c->transform();
        break;
      }
    }
    cur = next;
  }
  return const_cast<Transform*>(cur);  // NOLINT(cppcoreguidelines-pro-type-const-cast): lookup, not a change
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

}  // namespace engine
