/*
 * Runs the shared life cycle of scene objects: lazy caching of the object and its transform,
 * showing and hiding, parenting, layer changes and a one-shot dispose callback. Show and Hide both
 * finish by having GameManager check the top layer. VtLayer adds a panel, which its Initialization
 * looks up through UpdateDepth, so GetPanel gives null and RefreshPanel does nothing until then.
 */
#include "client/core/vt_object.h"

#include "client/core/game_manager.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"
#include "platform/templates/templates.h"

VT_REGISTER_COMPONENT(Vantor::VtObject, "VtObject")
VT_REGISTER_COMPONENT(Vantor::VtLayer, "VtLayer")

namespace Vantor {

void VtObject::DisposeObject() {
  if (!m_ActionOfDispose) return;
  // Cleared before it runs, so a callback that disposes again does not run it twice.
  auto action = std::move(m_ActionOfDispose);
  // A moved-from std::function has an unspecified state; the explicit null makes
  // HasDisposeCallback report false.
  m_ActionOfDispose = nullptr;
  // Runs from a local copy and touches no member afterwards, so the callback may release this
  // object.
  action();
}

void VtObject::Show() {
  CacheGameObject()->SetActive(true);
  // Comes after SetActive so that the check sees the new visibility.
  GameManager::Instance().CheckTopLayer();
}

void VtObject::Hide() {
  CacheGameObject()->SetActive(false);
  GameManager::Instance().CheckTopLayer();
}

engine::SceneObject* VtObject::CacheGameObject() {
  if (m_CacheGameObject == nullptr) m_CacheGameObject = &gameObject();
  return m_CacheGameObject;
}

engine::Transform* VtObject::CacheTransform() {
  if (m_CacheTransform == nullptr) m_CacheTransform = &transform();
  return m_CacheTransform;
}

void VtObject::SetParent(engine::Transform* parent, bool init) {
  engine::Transform* t = CacheTransform();
  t->SetParent(parent, !init);
  if (!init) return;
  t->localPosition = {};
  t->localEulerAngles = {};
  t->localScale = engine::Vec3::One();
}

void VtObject::SetParent(std::string_view tag, bool init) {
  if (tag.empty()) return;
  engine::SceneObject* target = gameObject().scene().FindWithTag(tag);
  if (target != nullptr) SetParent(&target->transform(), init);
}

void VtObject::SetTag(std::string name) { CacheGameObject()->SetTag(std::move(name)); }

void VtObject::SetLayer(std::string_view layerName, bool includeChildren) {
  const auto layer = engine::Templates::LayerByName(layerName);
  if (!layer) {
    engine::LogWarning("{}: no render layer named {}", gameObject().name(), layerName);
    return;
  }
  SetLayer(*layer, includeChildren);
}

void VtObject::SetLayer(int layer, bool includeChildren) {
  if (CacheGameObject()->layer() == layer) return;
  CacheGameObject()->SetLayer(layer, includeChildren);
}

void VtLayer::Initialization() {
  VtObject::Initialization();
  TopCheckable = true;
  UpdateDepth();
}

void VtLayer::UpdateDepth() {
  m_Panel = gameObject().GetComponent<engine::UIPanel>();
  // Without a panel, Depth keeps the value it already had, such as the template's.
  if (m_Panel != nullptr) Depth = m_Panel->depth;
}

void VtLayer::RefreshPanel() {
  if (m_Panel != nullptr) m_Panel->Refresh();
}

}  // namespace Vantor
