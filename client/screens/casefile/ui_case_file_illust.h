#pragma once
// UICaseFileIllust: the full illustration of a collected ending or a viewed scene, with the three
// share buttons, each with its clover reward badge until that service has had it. View mode
// hides the buttons; the back key brings them back, then leaves.

#include <optional>

#include "client/core/vt_object.h"
#include "client/data/direction_records.h"
#include "client/screens/casefile/illust_share_manager.h"
#include "platform/ui/label.h"
#include "platform/ui/texture.h"

class UICaseFileIllust : public Vantor::VtLayer {
 public:
  // Bundle text of a reward badge.
  static constexpr int kTEXT_REWARD = 610008;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_Texture", &UICaseFileIllust::m_Texture);
    t.Field("m_Buttons", &UICaseFileIllust::m_Buttons);
    t.Field("m_RootOfFacebookReward", &UICaseFileIllust::m_RootOfFacebookReward);
    t.Field("m_RootOfTwitterReward", &UICaseFileIllust::m_RootOfTwitterReward);
    t.Field("m_RootOfInstagramReward", &UICaseFileIllust::m_RootOfInstagramReward);
    t.Field("m_LabelOfFacebookReward", &UICaseFileIllust::m_LabelOfFacebookReward);
    t.Field("m_LabelOfTwitterReward", &UICaseFileIllust::m_LabelOfTwitterReward);
    t.Field("m_LabelOfInstagramReward", &UICaseFileIllust::m_LabelOfInstagramReward);
    t.Handler("OnTouchViewMode", &UICaseFileIllust::OnTouchViewMode);
    t.Handler("OnTouchShareFacebook", &UICaseFileIllust::OnTouchShareFacebook);
    t.Handler("OnTouchShareTwitter", &UICaseFileIllust::OnTouchShareTwitter);
    t.Handler("OnTouchShareInstagram", &UICaseFileIllust::OnTouchShareInstagram);
    t.Handler("OnTouchClose", &UICaseFileIllust::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void UpdateUI(const Vantor::BASE_DIRECTION_SEQ_DATA& row);
  // "Textures/Illust/9000<scene>" for an ending, "9100<scene>" for a story row.
  void UpdateIllust();
  void UpdateShareReward();
  void OnTouchViewMode();
  void OnTouchShareFacebook() { Share(Vantor::IllustShareManager::kTYPE::Facebook); }
  void OnTouchShareTwitter() { Share(Vantor::IllustShareManager::kTYPE::Twitter); }
  void OnTouchShareInstagram() { Share(Vantor::IllustShareManager::kTYPE::Instagram); }
  void OnEscapeEvent() override;

  [[nodiscard]] bool IsButtonsShown() const { return m_Buttons != nullptr && m_Buttons->activeSelf(); }
  [[nodiscard]] bool IsRewardShown(Vantor::IllustShareManager::kTYPE type) const;
  [[nodiscard]] engine::UITexture* Texture() const { return m_Texture; }

 private:
  void Share(Vantor::IllustShareManager::kTYPE type);
  [[nodiscard]] engine::SceneObject* Badge(Vantor::IllustShareManager::kTYPE type) const;

  std::optional<Vantor::BASE_DIRECTION_SEQ_DATA> m_Data;
  engine::UITexture* m_Texture = nullptr;
  engine::SceneObject* m_Buttons = nullptr;
  engine::SceneObject* m_RootOfFacebookReward = nullptr;
  engine::SceneObject* m_RootOfTwitterReward = nullptr;
  engine::SceneObject* m_RootOfInstagramReward = nullptr;
  engine::UILabel* m_LabelOfFacebookReward = nullptr;
  engine::UILabel* m_LabelOfTwitterReward = nullptr;
  engine::UILabel* m_LabelOfInstagramReward = nullptr;
  bool m_bLeaving = false;
};
