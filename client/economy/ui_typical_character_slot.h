#pragma once
// UITypicalCharacterSlot: one character in the row of the character screen: the portrait in the
// default outfit (character 1 cross-fades to her night look), marked when it is the lobby's.
// Touching it offers what the character's state allows: change to it, or buy it.

#include "client/core/ui_tween_alpha.h"
#include "client/core/vt_object.h"
#include "platform/ui/widget.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UITypicalCharacterSlot : public VtObject {
 public:
  enum class kTOUCH { Nothing, Change, Buy, BuyWithoutChange };

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_Texture1", &UITypicalCharacterSlot::m_Texture1);
    t.Field("m_Texture2", &UITypicalCharacterSlot::m_Texture2);
    t.Field("m_TweenAlphaChar1", &UITypicalCharacterSlot::m_TweenAlphaChar1);
    t.Field("m_TweenAlphaChar2", &UITypicalCharacterSlot::m_TweenAlphaChar2);
    t.Field("m_SpriteOfActiveBG", &UITypicalCharacterSlot::m_SpriteOfActiveBG);
    t.Field("m_SpriteOfInActiveBG", &UITypicalCharacterSlot::m_SpriteOfInActiveBG);
    t.Field("m_SelectPanel", &UITypicalCharacterSlot::m_SelectPanel);
    t.Handler("OnBtn", &UITypicalCharacterSlot::OnBtn);
  }

  // What touching the character does: nothing for the lobby's own, else change or buy.
  [[nodiscard]] static kTOUCH TouchOf(int charCode);

  void UpdateUI(int charCode);
  void OnBtn();
  void DisposeObject() override;

  [[nodiscard]] int CharCode() const { return m_CharCode; }
  [[nodiscard]] bool IsSelected() const { return m_SelectPanel != nullptr && m_SelectPanel->activeSelf(); }

 private:
  engine::UITexture* m_Texture1 = nullptr;
  engine::UITexture* m_Texture2 = nullptr;
  UITweenAlpha* m_TweenAlphaChar1 = nullptr;
  UITweenAlpha* m_TweenAlphaChar2 = nullptr;
  engine::UIWidget* m_SpriteOfActiveBG = nullptr;
  engine::UIWidget* m_SpriteOfInActiveBG = nullptr;
  engine::SceneObject* m_SelectPanel = nullptr;
  int m_CharCode = 0;
};

}  // namespace Vantor
