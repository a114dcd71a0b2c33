#pragma once
// IronSourceManager: the ironSource offerwall. Credits arrive after the wall closes, as a
// dictionary whose "credits" entry is the amount earned.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/core/multicast.h"
#include "client/core/singleton.h"
#include "platform/services/ads_offerwall.h"

namespace Fablemint {

class IronSourceManager : public Vantor::SingletonGameObject<IronSourceManager> {
 public:
  using RewardCallback = std::function<void(int credits)>;
  static Vantor::Multicast<bool>& OnConnect();

  using VtObject::Initialization;
  void Initialization(const std::string& uuid);
  void DisposeObject() override;
  void ShowOfferwall(RewardCallback callback);

  // The SDK's events.
  void OnOfferwallClosed();
  void OnOfferwallCredited(const std::map<std::string, std::string>& dict);
  void OnOfferwallShowFailed();
  void OnGetOfferwallCreditsFailed();

  [[nodiscard]] bool IsInitialized() const { return m_bInitialized; }
  [[nodiscard]] bool IsShowOfferwall() const { return m_IsShowOfferwall; }

 private:
  engine::OfferwallSimulator& Sdk() const;

  RewardCallback m_RewardCallback;
  bool m_IsShowOfferwall = false;
  bool m_bInitialized = false;
  std::unique_ptr<engine::OfferwallPresenter> m_Presenter;
};

}  // namespace Fablemint
