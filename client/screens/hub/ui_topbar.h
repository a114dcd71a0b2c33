#pragma once
// UITopbar: the strip at the top of the lobby with the key, clover and heart counts. Hearts
// recharge on a clock kept from the user's HEART record: it runs down once a second and asks the
// backend for the hearts that came due; a rewarded video takes time off the current heart.

#include <functional>
#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/game_enums.h"
#include "platform/ui/animation.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UITopbar : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, UpdateClover, UpdateKey, UpdateHeart, ShowTopBar, HideTopBar)
  VT_MEMBER_ENUM(kANI, ShowTopBar, HideTopBar)

  // Sprites of a lit and an empty heart slot.
  static constexpr const char* kHEART_ON = "ITEM_1001";
  static constexpr const char* kHEART_OFF = "heart_off";
  // Bundle texts: hearts already full, ad cool-down running, the rewarded-video offer.
  static constexpr int kTEXT_HEART_FULL = 50034;
  static constexpr int kTEXT_AD_DELAY = 51314;
  static constexpr int kTEXT_AD_OFFER = 51315;

  // What the bar asks of the request channel, the ads and the achievements (tests stand in).
  struct Services {
    std::function<void(int qty)> obtainHeart;
    std::function<void(std::function<void()> done)> reduceChargingTime;
    // Calls back with true when the video was watched to its reward.
    std::function<void(std::function<void(bool rewarded)> done)> showRewardedVideo;
    std::function<void(Vantor::kACHIEVEMENT)> reportAchievement;
  };

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_LabelOfKey", &UITopbar::m_LabelOfKey);
    t.Field("m_LabelOfClover", &UITopbar::m_LabelOfClover);
    t.Field("m_ListOfHeart", &UITopbar::m_ListOfHeart);
    t.Field("m_LabelOfHeartChargingTime", &UITopbar::m_LabelOfHeartChargingTime);
    t.Field("m_Animation", &UITopbar::m_Animation);
    t.Field("m_RootOfAds", &UITopbar::m_RootOfAds);
    t.Field("m_LabelOfAds", &UITopbar::m_LabelOfAds);
    t.Handler("OnTouchShop", &UITopbar::OnTouchShop);
    t.Handler("OnTouchConfig", &UITopbar::OnTouchConfig);
    t.Handler("OnTouchHeart", &UITopbar::OnTouchHeart);
  }

  // Every new top bar starts with these; tests put stand-ins here before pushing one.
  static Services& DefaultServices();

  // Never takes the back key nor counts as the top layer; the first fill shows no markers.
  void Initialization() override;
  void Notify(const Vantor::NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(Vantor::NotifyCode(code)); }

  void UpdateKey();
  void UpdateClover();
  // Lights the heart slots and restarts the charging clock from HEART.
  void UpdateHeart();
  // The due check: shows the time left, or asks for the hearts that came due.
  void UpdateRemainChargingTime();
  void UpdateRemainAdDelay();

  void OnTouchShop();
  void OnTouchConfig();
  void OnTouchHeart();

  void Update() override;

  Services m_Services = DefaultServices();

  [[nodiscard]] float RemainChargingTime() const { return m_RemainChargingTime; }
  [[nodiscard]] float RemainAdDelay() const { return m_RemainAdDelay; }
  [[nodiscard]] int LitHearts() const;
  [[nodiscard]] bool IsChargingLabelShown() const;
  [[nodiscard]] bool IsAdIndicatorShown() const;

 private:
  void CheckValueChange(int itemCode, engine::UILabel* label, int after);
  // A marker of (after - before) at `place`, the reward sound for gained keys and clovers, and the
  // analytics event for spent keys. Nothing before initialization or without a change.
  void ChangeStep(int itemCode, int before, int after, engine::Transform* place);
  [[nodiscard]] int HeartSlots() const { return static_cast<int>(m_ListOfHeart.size()); }
  [[nodiscard]] float ChargingTime() const;

  engine::UILabel* m_LabelOfKey = nullptr;
  engine::UILabel* m_LabelOfClover = nullptr;
  std::vector<engine::UISprite*> m_ListOfHeart;
  engine::UILabel* m_LabelOfHeartChargingTime = nullptr;
  engine::Animation* m_Animation = nullptr;
  engine::SceneObject* m_RootOfAds = nullptr;
  engine::UILabel* m_LabelOfAds = nullptr;
  bool m_bInit = false;
  float m_Tick = 0;
  float m_RemainChargingTime = 0;
  float m_RemainAdDelay = 0;
};
