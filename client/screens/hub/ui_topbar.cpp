/*
 * Keeps the key, clover and heart displays in step with DataManager and runs two countdowns, one
 * to the next heart and one to the next video offer. Changes arrive as kNOTIFY codes; UpdateKey,
 * UpdateClover and UpdateHeart compare what is still on screen with the new count before
 * overwriting it, so the widgets themselves hold the old value. UpdateHeart sets the countdowns
 * from the user's HEART record, and Update then takes off a second at a time and lets the
 * UpdateRemain methods redraw the time or handle its end. Requests, ads and achievements go
 * through m_Services.
 */
#include "client/screens/hub/ui_topbar.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "client/bridges/achievement_manager.h"
#include "client/bridges/analytics_manager.h"
#include "client/bridges/app_lovin_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/core/util_manager.h"
#include "client/data/achievement_rules.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "client/screens/hub/hub_hooks.h"
#include "client/screens/hub/ui_asset_direction.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UITopbar, "UITopbar")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::kACHIEVEMENT;

namespace {

// Reads the old count back from the label. Text that does not start with a number, or is out of
// range for int, leaves 0.
int ShownNumber(const engine::UILabel* label) {
  if (label == nullptr) return 0;
  const std::string& text = label->text();
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void SetShown(engine::SceneObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void Toast(int bundleText) {
  if (auto* toast = Vantor::PoolManager::Instance().Pop<Vantor::UIToast>()) toast->Show(bundleText, 0, false);
}

}  // namespace

// Built once, on first use. A bar copies these functions into m_Services when it is constructed,
// so a later change here reaches only bars made afterwards.
UITopbar::Services& UITopbar::DefaultServices() {
  static Services services = [] {
    Services s;
    s.obtainHeart = [](int qty) { Vantor::NetworkManager::Instance().ReqObtainHeart(qty); };
    s.reduceChargingTime = [](std::function<void()> done) {
      Vantor::NetworkManager::Instance().ReqReductionHeartChargingTime(std::move(done));
    };
    s.showRewardedVideo = [](std::function<void(bool)> done) {
      Fablemint::AppLovinManager::Instance().ShowRewardedVideo([done = std::move(done)](auto state) {
        // An ad that ends in another state still calls back, with false.
        done(state == Fablemint::AppLovinManager::kSTATE::Rewarded);
      });
    };
    s.reportAchievement = [](kACHIEVEMENT key) {
      Vantor::AchievementManager::Instance().ReportProgress(key);
    };
    return s;
  }();
  return services;
}

void UITopbar::Initialization() {
  VtLayer::Initialization();
  // Set after the base call, so these values stand whatever the base assigns.
  EscapeEvent = false;
  TopCheckable = false;
  UpdateClover();
  UpdateKey();
  UpdateHeart();
  // Set last: while it is false, the three fills above write their widgets but ChangeStep returns
  // early.
  m_bInit = true;
}

void UITopbar::Notify(const Vantor::NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  // A code that does not convert to kNOTIFY is left alone.
  if (!c) return;
  switch (*c) {
    case kNOTIFY::UpdateClover:
      UpdateClover();
      break;
    case kNOTIFY::UpdateKey:
      UpdateKey();
      break;
    case kNOTIFY::UpdateHeart:
      UpdateHeart();
      break;
    case kNOTIFY::ShowTopBar:
    case kNOTIFY::HideTopBar:
      // The enumerator's own name is passed as the animation name, so renaming ShowTopBar or
      // HideTopBar changes which animation is asked for.
      if (m_Animation != nullptr) m_Animation->CrossFade(Vantor::EnumName(*c));
      break;
  }
}

void UITopbar::UpdateKey() {
  const int count = DataManager::Instance().GetItemCount(Constants::kITEM_KEY);
  // Must come before SetText, which overwrites the old number that the comparison reads from the
  // label.
  CheckValueChange(Constants::kITEM_KEY, m_LabelOfKey, count);
  if (m_LabelOfKey != nullptr) m_LabelOfKey->SetText(std::to_string(count));
}

void UITopbar::UpdateClover() {
  const int count = DataManager::Instance().GetItemCount(Constants::kITEM_CLOVER);
  // Reported on every call, the first fill and unchanged counts included, and without needing a
  // label.
  if (m_Services.reportAchievement) {
    for (const kACHIEVEMENT key : Vantor::AchievementRules::CloverCount(count)) m_Services.reportAchievement(key);
  }
  CheckValueChange(Constants::kITEM_CLOVER, m_LabelOfClover, count);
  if (m_LabelOfClover != nullptr) m_LabelOfClover->SetText(std::to_string(count));
}

void UITopbar::CheckValueChange(int itemCode, engine::UILabel* label, int after) {
  if (!m_bInit || label == nullptr) return;
  ChangeStep(itemCode, ShownNumber(label), after, &label->transform());
}

void UITopbar::ChangeStep(int itemCode, int before, int after, engine::Transform* place) {
  if (!m_bInit || before == after) return;
  if (auto* marker = Vantor::PoolManager::Instance().Pop<UIAssetDirection>(place))
    marker->UpdateUI(itemCode, after - before);
  // Hearts get a marker but neither the sound nor the event below.
  const bool currency = itemCode == Constants::kITEM_KEY || itemCode == Constants::kITEM_CLOVER;
  if (after > before && currency)
    Vantor::SoundManager::Instance().PlayEffect(Vantor::kBUNDLE::Effect, Vantor::kSOUND_EFFECT::Reward);
  // One event per drop, whatever its size: going from 3 keys to 1 reports once.
  if (after < before && itemCode == Constants::kITEM_KEY) Vantor::AnalyticsManager::Instance().UseKey();
}

// The sprites are the only record of how many hearts were shown, so UpdateHeart has to call this
// before it changes them.
int UITopbar::LitHearts() const {
  return static_cast<int>(
      std::count_if(m_ListOfHeart.begin(), m_ListOfHeart.end(),
                    [](const engine::UISprite* s) { return s != nullptr && s->spriteName() == kHEART_ON; }));
}

bool UITopbar::IsChargingLabelShown() const {
  return m_LabelOfHeartChargingTime != nullptr && m_LabelOfHeartChargingTime->gameObject().activeSelf();
}

bool UITopbar::IsAdIndicatorShown() const { return m_RootOfAds != nullptr && m_RootOfAds->activeSelf(); }

float UITopbar::ChargingTime() const {
  return static_cast<float>(DataManager::Instance().GetValue(Constants::kIVALUE_NEED_HEART_CHARGING_TIME));
}

void UITopbar::UpdateHeart() {
  auto& dm = DataManager::Instance();
  const int count = dm.GetItemCount(Constants::kITEM_HEART);
  const int before = LitHearts();
  for (int i = 0; i < HeartSlots(); ++i) {
    if (m_ListOfHeart[i] != nullptr) m_ListOfHeart[i]->SetSpriteName(i < count ? kHEART_ON : kHEART_OFF);
  }
  if (!m_ListOfHeart.empty()) {
    // The marker sits on the last heart that was lit: with 3 lit, index 2. With none lit, max
    // keeps the index at slot 0.
    engine::UISprite* place = m_ListOfHeart[std::max(before - 1, 0)];
    if (place != nullptr) ChangeStep(Constants::kITEM_HEART, before, count, &place->transform());
  }

  // With every slot lit there is nothing to wait for, so both clocks stop and their widgets are
  // hidden.
  if (count >= HeartSlots()) {
    m_RemainChargingTime = 0;
    m_RemainAdDelay = 0;
    if (m_LabelOfHeartChargingTime != nullptr) SetShown(&m_LabelOfHeartChargingTime->gameObject(), false);
    SetShown(m_RootOfAds, false);
    return;
  }

  const auto& heart = dm.UserData().HEART;
  const std::int64_t now = Vantor::NetworkManager::Instance().GetCurrentUTCTime();
  const auto& util = Vantor::UtilManager::Instance();
  if (heart.CONSUME_DT != 0) {
    // Each counted ad takes off the same amount. If the table value is 600 and AD_QTY is 2, 1200
    // comes off: 1500 left becomes 300, while 900 left becomes -300, which is due at once.
    const double reduction = dm.GetValue(Constants::kIVALUE_REDUCTION_HEART_CHARGING_TIME) * heart.AD_QTY;
    m_RemainChargingTime =
        static_cast<float>(util.GetRemainTime(now, heart.CONSUME_DT, ChargingTime()) - reduction);
    if (m_LabelOfHeartChargingTime != nullptr) SetShown(&m_LabelOfHeartChargingTime->gameObject(), true);
  } else {
    // No period has started: due at once, for every slot.
    m_RemainChargingTime = -static_cast<float>(HeartSlots()) * ChargingTime();
  }
  UpdateRemainChargingTime();

  if (heart.AD_DT != 0) {
    const double delay = dm.GetValue(Constants::kIVALUE_HEAR_CHARGING_AD_DELAY);
    m_RemainAdDelay = static_cast<float>(util.GetRemainTime(now, heart.AD_DT, delay));
    SetShown(m_RootOfAds, true);
  } else {
    SetShown(m_RootOfAds, false);
  }
  UpdateRemainAdDelay();
}

// Called by UpdateHeart with a fresh time and by Update after each second. 3725 shows as 01:02:05:
// 3725 / 3600 is 1, the remaining 125 / 60 is 2, and 3725 % 60 is 5. Less than one whole second
// left already counts as due.
void UITopbar::UpdateRemainChargingTime() {
  const int s = static_cast<int>(m_RemainChargingTime);
  const int hours = s / 3600;
  const int minutes = static_cast<int>(std::fmod(m_RemainChargingTime, 3600.0F)) / 60;
  const int seconds = s % 60;
  if (hours > 0 || minutes > 0 || seconds > 0) {
    if (m_LabelOfHeartChargingTime != nullptr) {
      m_LabelOfHeartChargingTime->SetText(fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds));
    }
    return;
  }
  const int count = DataManager::Instance().GetItemCount(Constants::kITEM_HEART);
  const int free = HeartSlots() - count;
  if (free <= 0) return;
  const float period = ChargingTime();
  // Without a charging time in the tables every empty slot is due.
  int qty = period > 0 ? std::max(1, static_cast<int>(std::fabs(m_RemainChargingTime) / period)) : free;
  // With 5 slots, a period of 1800 and no period started, the time is -9000, which gives 5; if 2
  // hearts are held, this trims it to 3.
  qty = std::min(qty, free);
  // Cleared before the request, so Update, which acts only on a positive time, does not ask again,
  // and a time set during the call is not overwritten.
  m_RemainChargingTime = 0;
  if (m_Services.obtainHeart) m_Services.obtainHeart(qty);
}

// UpdateHeart shows the ad root for any nonzero AD_DT, even an old one; this hides it again once
// the delay has run out.
void UITopbar::UpdateRemainAdDelay() {
  const int minutes = static_cast<int>(std::fmod(m_RemainAdDelay, 3600.0F)) / 60;
  const int seconds = static_cast<int>(m_RemainAdDelay) % 60;
  if (minutes > 0 || seconds > 0) {
    if (m_LabelOfAds != nullptr) m_LabelOfAds->SetText(fmt::format("{:02}:{:02}", minutes, seconds));
    return;
  }
  m_RemainAdDelay = 0;
  SetShown(m_RootOfAds, false);
}

void UITopbar::Update() {
  m_Tick += engine::Time::deltaTime();
  if (m_Tick >= 1) {
    // Subtracting instead of zeroing carries the fraction over, so the clocks do not drift: 1.25
    // leaves 0.25. At most one second is taken per frame, and a longer gap is worked off over the
    // following frames.
    m_Tick -= 1;
    if (m_RemainChargingTime > 0) {
      m_RemainChargingTime -= 1;
      UpdateRemainChargingTime();
    }
    if (m_RemainAdDelay > 0) {
      m_RemainAdDelay -= 1;
      UpdateRemainAdDelay();
    }
  }
  // The clocks count down by the second.
  if (m_RemainChargingTime > 0 || m_RemainAdDelay > 0) engine::FrameDemand::In(1 - m_Tick);
}

void UITopbar::OnTouchShop() { Vantor::PushShop(true); }

void UITopbar::OnTouchConfig() {
  Vantor::PushOrExplain(Vantor::GetHubHooks().pushConfig, "The settings screen");
}

void UITopbar::OnTouchHeart() {
  // Full hearts are checked before the cool-down, so a player with nothing to gain gets that
  // message even while the delay runs.
  if (DataManager::Instance().HasItem(Constants::kITEM_HEART, HeartSlots(), false)) {
    Toast(kTEXT_HEART_FULL);
    return;
  }
  if (m_RemainAdDelay > 0) {
    Toast(kTEXT_AD_DELAY);
    return;
  }
  auto* popup = Vantor::GameManager::Instance().GetObject<Vantor::UIBasePopup>();
  if (popup == nullptr) return;
  // The popup and the video answer later, when the bar may be gone, so each callback tests this
  // reference before using it.
  engine::Ref<UITopbar> self(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self] {
    if (!self || !self->m_Services.showRewardedVideo) return;
    self->m_Services.showRewardedVideo([self](bool rewarded) {
      if (!rewarded || !self || !self->m_Services.reduceChargingTime) return;
      // The merge notifies UpdateHeart, which recounts the time and obtains what is due; counting
      // here again would send a second obtain for the same heart.
      self->m_Services.reduceChargingTime([] {});
    });
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(kTEXT_AD_OFFER, true);
}
