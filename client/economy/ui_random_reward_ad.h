#pragma once
// UIRandomRewardAd: the lobby's free-clover badge. It stays hidden for the delay after the last
// offer was watched or declined (counted down in game time from the first computation), then shows
// one of eight pictures; a touch offers a rewarded video whose reward is clovers. Watched or not,
// the answer restarts the full delay, so a video cannot be tried again at once. The tutorial hides
// and shows the badge.

#include <functional>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UIRandomRewardAd : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, ShowRoot, HideRoot)
  static constexpr int kSPRITE_COUNT = 8;
  static constexpr const char* kSPRITE_FORMAT = "maincloverad_";
  // Bundle text of the offer.
  static constexpr int kTEXT_OFFER = 51317;

  // What the badge asks of the ads, the request channel and chance (tests stand in).
  struct Services {
    // Calls back once with true when the video was watched to its reward.
    std::function<void(std::function<void(bool rewarded)> done)> showRewardedVideo;
    // The reward (rewarded) or the restart of the delay only; `done` after the merge, `failed`
    // when the records did not change.
    std::function<void(bool rewarded, std::function<void()> done, std::function<void()> failed)> send;
    // A uniform integer from 1 to `n`.
    std::function<int(int n)> random;
  };
  static Services& DefaultServices();

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Root", &UIRandomRewardAd::m_Root);
    t.Field("m_Sprite", &UIRandomRewardAd::m_Sprite);
    t.Handler("OnBtnShowAd", &UIRandomRewardAd::OnBtnShowAd);
  }

  // Neither takes the back key nor counts as the top layer; starts hidden, counting.
  void Initialization() override;
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  // The badge: the video at once for owners of the remove-ads item, else after a Yes.
  void OnBtnShowAd();
  void Update() override;

  // Hides the badge and computes the wait from the last offer and the delay.
  void ResetTime();

  [[nodiscard]] bool IsRootShown() const { return m_Root != nullptr && m_Root->activeSelf(); }
  [[nodiscard]] float RemainTime() const { return m_RemainTime; }
  [[nodiscard]] bool IsPause() const { return m_IsPause; }
  [[nodiscard]] bool IsBusy() const { return m_bBusy; }

  Services m_Services = DefaultServices();

 private:
  void ShowBadge();
  void PlayVideo();
  void OnVideoResult(bool rewarded);

  engine::SceneObject* m_Root = nullptr;
  engine::UISprite* m_Sprite = nullptr;
  float m_RemainTime = 0;
  bool m_IsPause = false;
  bool m_bBusy = false;  // a video or its request is under way: further touches wait
};

}  // namespace Vantor
