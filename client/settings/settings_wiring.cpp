/*
 * Connects the settings screens to the rest of the client through function hooks, so that callers
 * such as the lobby can open them without including them. BindSettingsScreens fills the hooks, and
 * each one looks up its managers and data when it is called, not when it is bound.
 * InstallDailyNotice listens for top-layer changes and, by way of a queued event, opens the notice
 * list through the same PushNotice that the hub hook uses.
 */
#include "client/settings/settings_wiring.h"

#include "client/bridges/cross_promotion_manager.h"
#include "client/core/event_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "client/screens/hub/ui_lobby.h"
#include "client/settings/daily_notice.h"
#include "client/settings/ui_config.h"
#include "client/settings/ui_notice.h"
#include "client/settings/ui_notice_slot.h"
#include "client/settings/ui_privacy_popup.h"
#include "client/settings/ui_quit_banner.h"
#include "client/settings/ui_quit_popup.h"
#include "client/settings/ui_review_popup.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {

// One clock for the new-notice badge, the daily check and the list itself.
std::int64_t Now() { return NetworkManager::Instance().GetCurrentUTCTime(); }

void PushNotice(std::function<void()> onDispose) {
  auto* notice = GameManager::Instance().Push<Fablemint::UINotice>(Constants::kPREFAB_UI_NOTICE, std::move(onDispose));
  if (notice == nullptr) {
    engine::LogError("the notice list could not open");
    return;
  }
  // A copy, so the list screen is not handed the server data's own vector.
  std::vector<NoticeData> list = DataManager::Instance().ServerData().NOTICE;
  notice->UpdateUI(list, Now());
}

void RefreshLobbyBadge() {
  if (auto* lobby = GameManager::Instance().GetObject<UILobby>()) lobby->UpdateNewNotice();
}

// The notices open by themselves once a day, while the lobby is on top.
void OpenDailyNotice() {
  if (!GameManager::Instance().IsTop<UILobby>()) return;
  const std::int64_t now = Now();
  // A day without a valid notice is not marked, so one that becomes valid later that day can still
  // open the list.
  if (!Fablemint::DailyNotice::IsDue(now) ||
      !Fablemint::UINotice::HasValidNotice(DataManager::Instance().ServerData().NOTICE, now)) {
    return;
  }
  // Marked before the push: closing the list can bring the lobby back on top and queue this check
  // again, which then finds the day already used.
  Fablemint::DailyNotice::MarkShown(now);
  // The badge is refreshed when the list is disposed of.
  PushNotice(RefreshLobbyBadge);
}

void OnTopLayer(VtLayer* top) {
  // Later, not from inside the top-layer check that is reporting; the lobby may be covered by then.
  if (dynamic_cast<UILobby*>(top) != nullptr) EventManager::Instance().AddEvent(OpenDailyNotice);
}

}  // namespace

void BindSettingsScreens(HubHooks& hub, NetworkHooks& network) {
  hub.pushConfig = [] {
    if (GameManager::Instance().Push<UIConfig>(Constants::kPREFAB_UI_CONFIG) == nullptr) {
      engine::LogError("the settings could not open");
    }
  };
  hub.pushNotice = PushNotice;
  hub.isNewNotice = [] { return Fablemint::UINotice::IsNewNotice(DataManager::Instance().ServerData().NOTICE, Now()); };
  hub.pushReviewPopup = [] {
    if (GameManager::Instance().Push<UIReviewPopup>(Constants::kPREFAB_UI_REVIEW_POPUP) == nullptr) {
      engine::LogError("the review popup could not open");
    }
  };
  hub.pushQuitPopup = [] {
    auto* popup = GameManager::Instance().Push<Ad::UIQuitPopup>(Constants::kPREFAB_UI_QUIT);
    if (popup == nullptr) {
      engine::LogError("the quit popup could not open");
      return;
    }
    popup->UpdateUI(Ad::CrossPromotionManager::Instance().GetList(), {});
  };
  // Lets the network layer close the settings without knowing the screen's type.
  network.closeSettings = [] { GameManager::Instance().Pop<UIConfig>(); };
}

void InstallDailyNotice() { GameManager::Instance().AddChangeTopLayerEvent(OnTopLayer); }

void CreateNoticeSlotPool() {
  PoolManager::Instance().Create<Fablemint::UINoticeSlot>(Constants::kPREFAB_UI_NOTICE_SLOT, 1);
}

void CreateQuitBannerPool() { PoolManager::Instance().Create<Ad::UIQuitBanner>(Constants::kPREFAB_UI_QUIT_BANNER, 1); }

// A stored age above 0 means the question was answered; 0 or less opens the popup.
void ShowConsentIfNeeded() {
  if (DataManager::Instance().ConfigData().AGE > 0) return;
  if (GameManager::Instance().Push<UIPrivacyPopup>(UIPrivacyPopup::kPREFAB) == nullptr) {
    engine::LogError("the age and consent popup could not open");
  }
}
}  // namespace Vantor
