#pragma once
// UICredit: after an ending, the ending's picture behind the credits scrolling up, then a share
// page that offers a reward for sharing the picture to each service not yet shared to. The back key
// skips the scroll, brings back the share buttons in view mode, and finally fades out to the lobby.

#include <functional>
#include <string>

#include "client/core/vt_object.h"
#include "client/data/direction_records.h"
#include "platform/ui/label.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UICredit : public VtLayer {
 public:
  static constexpr float kDEFAULT_SPEED = 5;
  static constexpr float kFAST_SPEED = 10;
  // Bundle text of a share reward ("{0}" takes the amount).
  static constexpr int kTEXT_SHARE_REWARD = 610008;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Texture", &UICredit::m_Texture);
    t.Field("m_Label", &UICredit::m_Label);
    t.Field("m_CreditButtons", &UICredit::m_CreditButtons);
    t.Field("m_ShareButtons", &UICredit::m_ShareButtons);
    t.Field("m_RootOfInstagramReward", &UICredit::m_RootOfInstagramReward);
    t.Field("m_LabelOfInstagramReward", &UICredit::m_LabelOfInstagramReward);
    t.Field("m_RootOfTwitterReward", &UICredit::m_RootOfTwitterReward);
    t.Field("m_LabelOfTwitterReward", &UICredit::m_LabelOfTwitterReward);
    t.Field("m_RootOfFacebookReward", &UICredit::m_RootOfFacebookReward);
    t.Field("m_LabelOfFacebookReward", &UICredit::m_LabelOfFacebookReward);
    t.Handler("OnTouchFast", &UICredit::OnTouchFast);
    t.Handler("OnTouchViewMode", &UICredit::OnTouchViewMode);
    t.Handler("OnTouchShareFacebook", &UICredit::OnTouchShareFacebook);
    t.Handler("OnTouchShareTwitter", &UICredit::OnTouchShareTwitter);
    t.Handler("OnTouchShareInstagram", &UICredit::OnTouchShareInstagram);
    t.Handler("OnTouchClose", &UICredit::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void Update() override;
  // End of the scroll and the back key: to the share page, out of view mode, or out.
  void OnEscapeEvent() override;

  // The ending row must outlive the screen (the director's ending rows do).
  void UpdateUI(const BASE_DIRECTION_SEQ_DATA& row);
  void OnTouchFast() { m_IsFast = !m_IsFast; }
  void OnTouchViewMode();
  void OnTouchShareFacebook();
  void OnTouchShareTwitter();
  void OnTouchShareInstagram();

  [[nodiscard]] bool IsFast() const { return m_IsFast; }
  [[nodiscard]] bool IsShowShareUI() const { return m_IsShowShareUI; }
  [[nodiscard]] float RemainMoveY() const { return m_RemainMoveY; }
  [[nodiscard]] bool IsShareButtonsShown() const { return Shown(m_ShareButtons); }
  [[nodiscard]] bool IsFacebookRewardShown() const { return Shown(m_RootOfFacebookReward); }
  [[nodiscard]] bool IsTwitterRewardShown() const { return Shown(m_RootOfTwitterReward); }
  [[nodiscard]] bool IsInstagramRewardShown() const { return Shown(m_RootOfInstagramReward); }
  [[nodiscard]] std::string CreditText() const { return m_Label != nullptr ? m_Label->text() : ""; }
  // The credits table an ending uses: the hidden ending has its own.
  [[nodiscard]] static std::string CreditTable(const BASE_DIRECTION_SEQ_DATA& row);

 private:
  static bool Shown(const engine::SceneObject* o) { return o != nullptr && o->activeSelf(); }
  void UpdateShareRewards();
  void Share(int kind, engine::SceneObject* marker);

  engine::UITexture* m_Texture = nullptr;
  engine::UILabel* m_Label = nullptr;
  engine::SceneObject* m_CreditButtons = nullptr;
  engine::SceneObject* m_ShareButtons = nullptr;
  engine::SceneObject* m_RootOfInstagramReward = nullptr;
  engine::UILabel* m_LabelOfInstagramReward = nullptr;
  engine::SceneObject* m_RootOfTwitterReward = nullptr;
  engine::UILabel* m_LabelOfTwitterReward = nullptr;
  engine::SceneObject* m_RootOfFacebookReward = nullptr;
  engine::UILabel* m_LabelOfFacebookReward = nullptr;
  bool m_IsFast = false;
  float m_RemainMoveY = 0;
  bool m_IsShowShareUI = false;
  bool m_bClosing = false;
  const BASE_DIRECTION_SEQ_DATA* m_Data = nullptr;
};

}  // namespace Vantor
