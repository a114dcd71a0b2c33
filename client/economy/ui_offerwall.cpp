/*
 * Connects two offerwalls to the backend claim. A touch opens a wall and hands it a callback; each
 * amount the wall reports goes to the claim as a quantity of clovers. These calls pass through
 * m_Services, so the touch handlers name no ad bridge or network class themselves.
 */
#include "client/economy/ui_offerwall.h"

#include "client/bridges/iron_source_manager.h"
#include "client/bridges/tapjoy_manager.h"
#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/net/network_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIOfferwall, "UIOfferwall")

namespace Vantor {

// Built once, on the first call, and then shared. Each screen copies the struct into m_Services
// when it is constructed, so later changes to this object reach only screens created afterwards.
UIOfferwall::Services& UIOfferwall::DefaultServices() {
  static Services services = [] {
    Services s;
    s.showTapjoy = [](std::function<void(int)> reward) { Fablemint::TapjoyManager::Instance().Show(std::move(reward)); };
    s.showIronSource = [](std::function<void(int)> reward) {
      Fablemint::IronSourceManager::Instance().ShowOfferwall(std::move(reward));
    };
    s.claim = [](int itemCode, int qty) { NetworkManager::Instance().ReqOfferwallReward(itemCode, qty); };
    s.hideProgress = [] { Fablemint::IronSourceManager::OnConnect().Invoke(false); };
    return s;
  }();
  return services;
}

void UIOfferwall::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

// The claims do not depend on this screen: a wall closed after the player left still pays.
void UIOfferwall::OnTouchTapjoy() {
  if (!m_Services.showTapjoy) return;
  auto claim = m_Services.claim;
  m_Services.showTapjoy([claim](int amount) {
    if (claim) claim(Constants::kITEM_CLOVER, amount);
  });
}

// Unlike the Tapjoy path, an amount of 0 claims nothing and only hides the wait indicator; 30
// would claim 30 clovers.
void UIOfferwall::OnTouchIronSource() {
  if (!m_Services.showIronSource) return;
  auto claim = m_Services.claim;
  auto hide = m_Services.hideProgress;
  m_Services.showIronSource([claim, hide](int amount) {
    if (amount != 0) {
      if (claim) claim(Constants::kITEM_CLOVER, amount);
    } else if (hide) {
      hide();
    }
  });
}

void UIOfferwall::OnTouchClose() { GameManager::Instance().Pop<UIOfferwall>(); }

}  // namespace Vantor
