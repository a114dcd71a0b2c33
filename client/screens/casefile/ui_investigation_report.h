#pragma once
// UIInvestigationReport: the reward ladder of investigations. The player starts the next one by
// watching a rewarded ad; it grants that step's reward and starts a cool-down counted on the game
// clock and shown on the button as it runs. A fixed number of steps; the steps done are read from
// INVESTIGATION_QTY, the cool-down from INVESTIGATION_DT, each time the screen opens.

#include <functional>
#include <vector>

#include "client/bridges/app_lovin_manager.h"
#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UIInvestigationReportReward;

class UIInvestigationReport : public Vantor::VtLayer {
 public:
  using kADS = Fablemint::AppLovinManager::kSTATE;
  // Bundle texts: the count of steps, the button at the end and before it, the ad question, no ad.
  static constexpr int kTEXT_QTY = 51010;
  static constexpr int kTEXT_FINISHED = 51007;
  static constexpr int kTEXT_START = 51011;
  static constexpr int kTEXT_ASK_AD = 51318;
  static constexpr int kTEXT_NO_AD = 51022;
  static constexpr const char* kSPRITE_FINISHED = "reviewpu_2_1";
  static constexpr const char* kSPRITE_START = "reviewpu_2";

  // The ad, the request and the event the screen sends (tests stand in).
  struct Services {
    std::function<void(std::function<void(kADS)> done)> showRewardedVideo;
    // Grants the step's reward and starts the cool-down; `done` runs once the answer is merged.
    std::function<void(const Vantor::INVESTIGATION_REWARD_DATA&, std::function<void()> done)>
        startInvestigation;
    std::function<void()> reportClick;
    // Seconds of cool-down left (negative once over).
    std::function<float()> remainTime;
  };
  static Services& DefaultServices();

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_InvestigationRewards", &UIInvestigationReport::m_InvestigationRewards);
    t.Field("m_LabelOfButton", &UIInvestigationReport::m_LabelOfButton);
    t.Field("m_SpriteOfButton", &UIInvestigationReport::m_SpriteOfButton);
    t.Field("m_LabelOfQty", &UIInvestigationReport::m_LabelOfQty);
    t.Handler("OnBtn", &UIInvestigationReport::OnBtn);
    t.Handler("OnTouchClose", &UIInvestigationReport::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;

  void UpdateRewardSlot();
  [[nodiscard]] int GetMaxCount() const;
  void UpdateQty();
  void UpdateSlot();
  void UpdateTime();
  void OnBtn();
  void ShowAds();
  // The row of the first step not done; none when all are.
  [[nodiscard]] const Vantor::INVESTIGATION_REWARD_DATA* GetCurrentRewardData() const;
  void Update() override;

  Services m_Services = DefaultServices();

  [[nodiscard]] float RemainTime() const { return m_fRemainTime; }
  [[nodiscard]] const std::vector<UIInvestigationReportReward*>& Steps() const {
    return m_InvestigationRewards;
  }
  [[nodiscard]] std::string ButtonText() const {
    return m_LabelOfButton != nullptr ? m_LabelOfButton->text() : "";
  }
  [[nodiscard]] std::string ButtonSprite() const {
    return m_SpriteOfButton != nullptr ? m_SpriteOfButton->spriteName() : "";
  }
  [[nodiscard]] std::string QtyText() const { return m_LabelOfQty != nullptr ? m_LabelOfQty->text() : ""; }

 private:
  // The cool-down left now: none once every step is done.
  void ReadRemainTime();

  std::vector<UIInvestigationReportReward*> m_InvestigationRewards;
  std::vector<Vantor::INVESTIGATION_REWARD_DATA> m_Rows;
  engine::UILabel* m_LabelOfButton = nullptr;
  engine::UISprite* m_SpriteOfButton = nullptr;
  engine::UILabel* m_LabelOfQty = nullptr;
  float m_fRemainTime = 0;
  float m_fTick = 0;
};
