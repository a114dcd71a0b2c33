#pragma once
// UIToast: a short message that shows, plays its animation and returns itself to its pool.
// Several can be on screen at once; the pool grows on demand.
//
//   if (auto* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(kTEXT_SAVED, 0, true);

#include <string>

#include "client/core/vt_object.h"
#include "platform/ui/animation.h"
#include "platform/ui/basic_sprite.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIToast : public VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_LabelText", &UIToast::m_LabelText);
    t.Field("m_SpriteBG", &UIToast::m_SpriteBG);
    t.Field("m_Root", &UIToast::m_Root);
    t.Field("m_Animation", &UIToast::m_Animation);
    t.Handler("EndCallback", &UIToast::EndCallback);
    t.Handler("END_ANIMATION", &UIToast::EndCallback);
  }

  using VtLayer::Show;
  // Shows `text`, after `delay` seconds when it is above 0.
  void Show(const std::string& text, float delay);
  // The local text of the code when `useLocalData`, else the bundle text.
  void Show(int textCode, float delay, bool useLocalData);
  // The animation's end: back to the pool.
  void EndCallback() { DisposeObject(); }
  void DisposeObject() override;

  [[nodiscard]] std::string Text() const { return m_LabelText != nullptr ? m_LabelText->text() : ""; }
  [[nodiscard]] bool IsRootShown() const { return m_Root != nullptr && m_Root->activeSelf(); }

 private:
  void Reveal();

  engine::UILabel* m_LabelText = nullptr;
  engine::UIBasicSprite* m_SpriteBG = nullptr;
  engine::SceneObject* m_Root = nullptr;
  engine::Animation* m_Animation = nullptr;  // on the toast's own object; plays once the root shows
  engine::TaskId m_DelayTask = 0;
};

}  // namespace Vantor
