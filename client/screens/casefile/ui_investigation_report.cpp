/*
 * Runs the investigation ladder: it hands the table rows to the step widgets, marks progress from
 * INVESTIGATION_QTY and drives one button that is a countdown, a start or a finished sign. A press
 * leads through the ad question and the rewarded ad to the start request, whose answer refreshes
 * the marks, the count and the cool-down. m_fRemainTime decides what the button shows and whether
 * it answers, so ReadRemainTime has to run before UpdateTime.
 */
#include "client/screens/casefile/ui_investigation_report.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "client/bridges/analytics_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/ui_investigation_report_reward.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIInvestigationReport, "UIInvestigationReport")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::GameManager;
using Vantor::INVESTIGATION_REWARD_DATA;
namespace Text = Vantor::CaseFileText;

// One shared set, built on the first call; a screen copies it on construction, so later changes do
// not reach a screen that already exists.
UIInvestigationReport::Services& UIInvestigationReport::DefaultServices() {
  static Services services = [] {
    Services s;
    s.showRewardedVideo = [](std::function<void(kADS)> done) {
      Fablemint::AppLovinManager::Instance().ShowRewardedVideo(std::move(done));
    };
    s.startInvestigation = [](const INVESTIGATION_REWARD_DATA& row, std::function<void()> done) {
      Vantor::NetworkManager::Instance().ReqStartInvestigation(row, std::move(done));
    };
    s.reportClick = [] { Vantor::AnalyticsManager::Instance().ReportClick(); };
    s.remainTime = [] { return Vantor::NetworkManager::Instance().GetInvestigationRemainTime(); };
    return s;
  }();
  return services;
}

void UIInvestigationReport::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  UpdateRewardSlot();
  ReadRemainTime();
  UpdateTime();
}

void UIInvestigationReport::DisposeObject() {
  // Drops the rows and icon copies of the steps before the base class disposes of the layer.
  for (UIInvestigationReportReward* step : m_InvestigationRewards) {
    if (step != nullptr) step->ClearData();
  }
  VtLayer::DisposeObject();
}

void UIInvestigationReport::OnEscapeEvent() { GameManager::Instance().Pop<UIInvestigationReport>(); }

void UIInvestigationReport::UpdateRewardSlot() {
  m_Rows.clear();
  DataManager::Instance().ParseToData(m_Rows, "Scripts/INVESTIGATE_JOURNAL", ".json");
  if (m_Rows.size() > m_InvestigationRewards.size()) {
    engine::LogWarning("UIInvestigationReport: {} steps in the table, {} on the screen", m_Rows.size(),
                       m_InvestigationRewards.size());
  }
  // Rows and steps are paired by position, up to the shorter list. With 12 rows and 10 steps the
  // last two rows are not shown, and the warning above tells of it.
  for (std::size_t i = 0; i < m_Rows.size() && i < m_InvestigationRewards.size(); ++i) {
    if (m_InvestigationRewards[i] != nullptr) m_InvestigationRewards[i]->UpdateUI(m_Rows[i]);
  }
  UpdateQty();
  // Has to follow the UpdateUI calls: they put the cursor on the step whose INDEX equals the count
  // done, and UpdateSlot then moves it on to the next step.
  UpdateSlot();
}

// The limit comes from the value table, not from the number of rows or widgets.
int UIInvestigationReport::GetMaxCount() const {
  return DataManager::Instance().GetValue(Constants::kIVALUE_INVESTIGATION_MAX);
}

void UIInvestigationReport::UpdateQty() {
  if (m_LabelOfQty == nullptr) return;
  const int done = DataManager::Instance().UserData().INVESTIGATION_QTY;
  m_LabelOfQty->SetText(Text::Bundle(kTEXT_QTY, {std::to_string(done), std::to_string(GetMaxCount())}));
}

// Corrects just the two steps at the edge of progress; marks on earlier steps come from their own
// UpdateUI. With 3 done, position 2 loses the cursor and gets the done mark, and position 3 gets
// the cursor. At the maximum no next cursor is set.
void UIInvestigationReport::UpdateSlot() {
  const int done = DataManager::Instance().UserData().INVESTIGATION_QTY;
  // Gives null outside the list, so a count larger than the number of widgets is harmless here.
  const auto step = [this](int i) -> UIInvestigationReportReward* {
    return i >= 0 && i < static_cast<int>(m_InvestigationRewards.size()) ? m_InvestigationRewards[i]
                                                                         : nullptr;
  };
  if (done == 0) {
    if (auto* first = step(0)) first->UpdateCursor(true);
    return;
  }
  if (auto* last = step(done - 1)) {
    last->UpdateCursor(false);
    last->UpdateRewarded(true);
  }
  if (done != GetMaxCount()) {
    if (auto* next = step(done)) next->UpdateCursor(true);
  }
}

void UIInvestigationReport::ReadRemainTime() {
  const bool finished = DataManager::Instance().UserData().INVESTIGATION_QTY == GetMaxCount();
  // A finished ladder gets zero, so that UpdateTime reaches the finished text instead of a
  // countdown.
  m_fRemainTime = finished || !m_Services.remainTime ? 0.0F : m_Services.remainTime();
  m_fTick = 0;
}

void UIInvestigationReport::UpdateTime() {
  if (m_fRemainTime > 0) {
    // To the nearest second: a count made of many frame times drifts off whole seconds.
    const auto seconds = static_cast<int>(std::lround(m_fRemainTime));
    // 125.4 seconds rounds to 125 and shows 02:05. Minutes do not roll over into hours: 3700
    // seconds shows 61:40.
    if (m_LabelOfButton != nullptr)
      m_LabelOfButton->SetText(fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
    return;
  }
  // Reached when no cool-down is left. The sprite is changed only here, so it keeps its last
  // picture during a countdown.
  const bool finished = DataManager::Instance().UserData().INVESTIGATION_QTY == GetMaxCount();
  if (m_LabelOfButton != nullptr)
    m_LabelOfButton->SetText(Text::Bundle(finished ? kTEXT_FINISHED : kTEXT_START));
  if (m_SpriteOfButton != nullptr)
    m_SpriteOfButton->SetSpriteName(finished ? kSPRITE_FINISHED : kSPRITE_START);
}

void UIInvestigationReport::Update() {
  if (m_fRemainTime <= 0) return;
  m_fTick += engine::Time::deltaTime();
  if (m_fTick < 1) {
    engine::FrameDemand::In(1 - m_fTick);  // the countdown shows whole seconds
    return;
  }
  // Takes off the whole time gathered, not a flat second, so slow frames do not stretch the
  // countdown. Two frames of 0.6 turn 60 into 58.8, shown as 00:59.
  m_fRemainTime -= m_fTick;
  m_fTick = 0;
  // Once the time has run out this call switches the button to its start or finished look, and the
  // next Update returns early.
  UpdateTime();
  if (m_fRemainTime > 0) engine::FrameDemand::In(1);
}

void UIInvestigationReport::OnBtn() {
  if (DataManager::Instance().UserData().INVESTIGATION_QTY == GetMaxCount() || m_fRemainTime > 0) return;
  // Owning this item skips the question and goes straight to ShowAds.
  if (DataManager::Instance().GetItemCount(Constants::kITEM_REMOVE_AD) > 0) {
    ShowAds();
    return;
  }
  auto* popup = GameManager::Instance().GetObject<Vantor::UIBasePopup>();
  if (popup == nullptr) return;
  // The popup may outlast this screen, so its answer goes through a Ref.
  engine::Ref<UIInvestigationReport> self(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self] {
    if (self) self->ShowAds();
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(kTEXT_ASK_AD, true);
}

void UIInvestigationReport::ShowAds() {
  if (!m_Services.showRewardedVideo) return;
  engine::Ref<UIInvestigationReport> self(this);
  m_Services.showRewardedVideo([self](kADS result) {
    if (!self) return;
    if (result == kADS::NotLoaded) {
      if (auto* toast = Vantor::PoolManager::Instance().Pop<Vantor::UIToast>())
        toast->Show(kTEXT_NO_AD, 0, false);
      return;
    }
    // Any other result ends here with no message and no request.
    if (result != kADS::Rewarded) return;
    if (self->m_Services.reportClick) self->m_Services.reportClick();
    // Looked up after the ad, so it reflects the marks as they stand at that moment.
    const INVESTIGATION_REWARD_DATA* row = self->GetCurrentRewardData();
    if (row == nullptr || !self->m_Services.startInvestigation) return;
    // A failed request leaves the screen as it was: the button answers again.
    self->m_Services.startInvestigation(*row, [self] {
      if (!self) return;
      // Puts the done mark on the finished step. GetCurrentRewardData goes by that mark, so
      // without this the next press would pick the same row again.
      self->UpdateSlot();
      self->UpdateQty();
      self->ReadRemainTime();
      self->UpdateTime();
    });
  });
}

// Picks by what the widgets show, not by INVESTIGATION_QTY, and skips steps without a row. The
// pointer leads into the step's own copy and is no longer valid after that step's UpdateUI or
// ClearData.
const INVESTIGATION_REWARD_DATA* UIInvestigationReport::GetCurrentRewardData() const {
  for (const UIInvestigationReportReward* step : m_InvestigationRewards) {
    if (step != nullptr && !step->IsRewarded() && step->GetData()) return &*step->GetData();
  }
  return nullptr;
}
