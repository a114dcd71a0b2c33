#pragma once
// VtObject: the base of every screen, presenter, pooled widget and scene-attached singleton.
// VtLayer: a VtObject that stacks by depth and takes part in top-layer tracking and back-key routing.
//
// Objects are created by their owner and disposed through DisposeObject, which runs the dispose
// callback the creator gave (pooled objects return themselves to their pool there).

#include <functional>
#include <string>
#include <string_view>

#include "client/core/enum_value.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/templates/registry.h"
#include "platform/ui/panel.h"

namespace Vantor {

class VtObject : public engine::Component {
 public:
  // Templates, so a subclass without fields of its own still registers its bases' fields.
  template <class T>
  static void Describe(engine::ComponentType<T>& /*t*/) {}

  // Virtual operations, in slot order. A subclass that adds an Initialization(args) overload
  // (a manager set up with arguments) writes `using VtObject::Initialization;` beside it.
  virtual void DisposeObject();
  virtual void Initialization() {}
  virtual void Show();
  virtual void Hide();
  virtual void Notify(const NotifyCode& /*code*/) {}

  engine::SceneObject* CacheGameObject();
  engine::Transform* CacheTransform();

  // With `init`, local position and rotation go to zero and local scale to one.
  void SetParent(engine::Transform* parent, bool init);
  // Nothing for an empty tag or when no active object carries it.
  void SetParent(std::string_view tag, bool init);
  void SetTag(std::string name);
  // With `includeChildren` every descendant moves to the layer too. An unknown layer name is logged.
  void SetLayer(std::string_view layerName, bool includeChildren);
  void SetLayer(int layer, bool includeChildren);
  void SetDisposeCallback(std::function<void()> callback) { m_ActionOfDispose = std::move(callback); }
  [[nodiscard]] bool HasDisposeCallback() const { return static_cast<bool>(m_ActionOfDispose); }

 protected:
  engine::SceneObject* m_CacheGameObject = nullptr;
  engine::Transform* m_CacheTransform = nullptr;
  std::function<void()> m_ActionOfDispose;
};

class VtLayer : public VtObject {
 public:
  // "Depth" stands for layers whose template has no panel; a panel's depth wins.
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("Depth", &VtLayer::Depth);
  }

  // Sets TopCheckable, then takes the depth from the panel. Subclasses change flags after this.
  void Initialization() override;
  virtual void OnEscapeEvent() {}
  virtual void RefreshPanel();

  void UpdateDepth();
  [[nodiscard]] engine::UIPanel* GetPanel() const { return m_Panel; }

  int Depth = 0;
  bool EscapeEvent = false;
  bool TopCheckable = false;
  // A question the player must answer: the wait indicator's blocker never covers it.
  bool AwaitsAnswer = false;

 protected:
  engine::UIPanel* m_Panel = nullptr;
};

}  // namespace Vantor
