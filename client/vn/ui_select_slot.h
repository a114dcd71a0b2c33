#pragma once
// UIBaseSelectSlot: one pooled choice button (entry animation, touch area, its choice, shaking).
// UISelectText: the text button of a choice column, with the paid frame, price, glow and ad mark.

#include <functional>
#include <memory>

#include "client/core/vt_object.h"
#include "client/rules/choice_rules.h"
#include "client/vn/select_data.h"
#include "platform/ui/animation.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UIPremiumSelectFX;

// Free to take: no price, or the player already owns the choice.
bool IsFreeToTake(const SELECT_DATA& choice);
// The choice as the choice rules see it.
ChoiceRules::Choice RulesChoice(const SELECT_DATA& choice);
// The choice as the game's record; a bare stepper record gets empty game fields.
std::shared_ptr<SELECT_DATA> AsSelectData(const std::shared_ptr<VN_SELECT_DATA>& choice);

class UIBaseSelectSlot : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_Animation", &UIBaseSelectSlot::m_Animation);
    t.Field("m_BoxCollider", &UIBaseSelectSlot::m_BoxCollider);
    t.Handler("OnBtn", &UIBaseSelectSlot::OnBtn);
  }

  void DisposeObject() override;
  // Shows the button and plays its entry animation.
  void Show() override;
  virtual void UpdateUI(std::shared_ptr<SELECT_DATA> data);
  virtual void OnMoveToScript() {}
  virtual void OnBtn() {}

  void MoveToScript() { OnMoveToScript(); }
  // From now on drawn around where it stands, shaken every frame.
  void EnableShake();
  void SetCollider(bool active);
  [[nodiscard]] bool IsColliderOn() const;
  [[nodiscard]] bool IsPlayingAnimation() const;
  [[nodiscard]] const std::shared_ptr<SELECT_DATA>& GetData() const { return m_Data; }
  [[nodiscard]] bool IsShaking() const { return m_bShake; }
  [[nodiscard]] engine::Vec3 OriginPos() const { return m_vOriginPos; }
  void Update() override;

 protected:
  engine::Animation* m_Animation = nullptr;
  engine::BoxCollider* m_BoxCollider = nullptr;
  std::shared_ptr<SELECT_DATA> m_Data;
  bool m_bShake = false;
  engine::Vec3 m_vOriginPos;
};

class UISelectText : public UIBaseSelectSlot {
 public:
  using TouchCallback = std::function<void(UISelectText&)>;
  static constexpr int kTEXT_ASK_AD = 51319;
  static constexpr int kTEXT_NO_AD = 51022;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseSelectSlot>();
    t.Field("m_SpriteBG", &UISelectText::m_SpriteBG);
    t.Field("m_LabelOfText", &UISelectText::m_LabelOfText);
    t.Field("m_RootOfCharge", &UISelectText::m_RootOfCharge);
    t.Field("m_RootOfPrice", &UISelectText::m_RootOfPrice);
    t.Field("m_LabelOfPrice", &UISelectText::m_LabelOfPrice);
    t.Field("m_RootOfAds", &UISelectText::m_RootOfAds);
  }

  using UIBaseSelectSlot::UpdateUI;
  void UpdateUI(const std::shared_ptr<SELECT_DATA>& choice, const std::string& text, TouchCallback callback);
  // For the story: the branch head's line as the text, a pick goes to the story director.
  void UpdateMainStoryUI(const std::shared_ptr<SELECT_DATA>& choice);
  // For the episode catalogue, which gives its own text and pick.
  void UpdateEpisodeUI(const std::shared_ptr<SELECT_DATA>& choice, const std::string& text, TouchCallback onPick);
  void Show() override;
  void OnBtn() override;
  void OnMoveToScript() override;
  void DisposeObject() override;

  [[nodiscard]] std::string Text() const { return m_LabelOfText != nullptr ? m_LabelOfText->text() : ""; }
  [[nodiscard]] bool IsPriceShown() const;
  [[nodiscard]] bool IsChargeShown() const;
  [[nodiscard]] bool IsAdMarkShown() const;
  [[nodiscard]] bool HasGlow() const { return m_PremiumSelectFX != nullptr; }

 private:
  void ShowAd();
  void OnTouchMainSelect();

  engine::UISprite* m_SpriteBG = nullptr;
  engine::UILabel* m_LabelOfText = nullptr;
  engine::SceneObject* m_RootOfCharge = nullptr;
  engine::SceneObject* m_RootOfPrice = nullptr;
  engine::UILabel* m_LabelOfPrice = nullptr;
  engine::SceneObject* m_RootOfAds = nullptr;
  TouchCallback m_TouchCallback;
  UIPremiumSelectFX* m_PremiumSelectFX = nullptr;
  bool m_bBuying = false;
};

}  // namespace Vantor
