/*
 * Opens the ironSource offerwall and turns what the player earned into one call of the reward
 * callback. Initialization must have found an app key, otherwise ShowOfferwall ends in the failure
 * path. Closing the wall collects the credits, passes them on as a text dictionary and parses them
 * back. OnConnect listeners hear true when a show starts and false when it ends.
 */
#include "client/bridges/iron_source_manager.h"

#include <charconv>

#include "client/bridges/bridge_services.h"
#include "client/bridges/ui_desktop_offerwall.h"
#include "platform/log/log.h"

namespace Fablemint {

Vantor::Multicast<bool>& IronSourceManager::OnConnect() {
  static Vantor::Multicast<bool> event;
  return event;
}

engine::OfferwallSimulator& IronSourceManager::Sdk() const {
  return Vantor::BridgeServices::Instance().IronSourceOfferwall();
}

void IronSourceManager::Initialization(const std::string& uuid) {
  const auto& key = Vantor::BridgeServices::Instance().IronSource().m_AOSAppKey;
  if (key.empty()) {
    engine::LogWarning("ironSource: no app key is set; the offerwall stays off");
    return;
  }
  if (!m_Presenter) m_Presenter = std::make_unique<Vantor::DesktopOfferwallPresenter>();
  // The SDK receives a plain pointer while this object keeps ownership, which is why DisposeObject
  // detaches it.
  Sdk().SetPresenter(m_Presenter.get());
  Sdk().SetUser(uuid);
  m_bInitialized = true;
  m_IsShowOfferwall = true;
}

void IronSourceManager::DisposeObject() {
  Sdk().SetPresenter(nullptr);
  m_RewardCallback = nullptr;
  SingletonGameObject<IronSourceManager>::DisposeObject();
}

void IronSourceManager::ShowOfferwall(RewardCallback callback) {
  // Raised before the outcome is known; a failed show answers with false through
  // OnOfferwallShowFailed.
  OnConnect().Invoke(true);
  m_RewardCallback = std::move(callback);
  if (m_bInitialized) Vantor::BridgeServices::Instance().ConnectOfferwall(Sdk());
  // The closing callback can outlive this object, so it checks the reference before using it.
  engine::Ref<IronSourceManager> self(this);
  const bool shown = m_bInitialized && Sdk().Show([self] {
    if (self) self->OnOfferwallClosed();
  });
  if (!shown) OnOfferwallShowFailed();
}

// With 30 credits the dictionary holds "30" under both keys and the reward callback gets 30. With
// none it stays empty, and only the false event follows.
void IronSourceManager::OnOfferwallClosed() {
  const int credits = Sdk().TakeCredits();
  std::map<std::string, std::string> dict;
  if (credits > 0) {
    dict["credits"] = std::to_string(credits);
    dict["totalCredits"] = std::to_string(credits);
  }
  OnOfferwallCredited(dict);
}

void IronSourceManager::OnOfferwallCredited(const std::map<std::string, std::string>& dict) {
  // Comes ahead of the early returns so that listeners get the end of the show even when there is
  // nothing to pay.
  OnConnect().Invoke(false);
  if (dict.empty()) return;
  const auto it = dict.find("credits");
  if (it == dict.end()) return;
  int credits = 0;
  const char* end = it->second.data() + it->second.size();
  const auto [ptr, ec] = std::from_chars(it->second.data(), end, credits);
  // The whole text must be a number that fits an int: "30" passes, while "30x" or an empty text
  // pays nothing.
  if (ec != std::errc() || ptr != end) return;
  if (m_RewardCallback) m_RewardCallback(credits);
}

void IronSourceManager::OnOfferwallShowFailed() { OnConnect().Invoke(false); }
void IronSourceManager::OnGetOfferwallCreditsFailed() { OnConnect().Invoke(false); }

}  // namespace Fablemint
