#pragma once
// UIOfferwall: the lobby's "Free gifts" screen. It opens one of the two offerwalls; the clovers a
// wall reports are claimed from the backend, which holds what the offerwall service credited.

#include <functional>

#include "client/core/vt_object.h"

namespace Vantor {

class UIOfferwall : public VtLayer {
 public:
  // What the screen asks of the offerwalls and the request channel (tests stand in).
  struct Services {
    // Each opens its wall and calls back with every amount it reports.
    std::function<void(std::function<void(int amount)> reward)> showTapjoy;
    std::function<void(std::function<void(int amount)> reward)> showIronSource;
    std::function<void(int itemCode, int qty)> claim;
    // An ironSource answer of nothing: the wait indicator goes.
    std::function<void()> hideProgress;
  };
  static Services& DefaultServices();

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Handler("OnTouchTapjoy", &UIOfferwall::OnTouchTapjoy);
    t.Handler("OnTouchIronSource", &UIOfferwall::OnTouchIronSource);
    t.Handler("OnTouchClose", &UIOfferwall::OnTouchClose);
  }

  // Takes the back key.
  void Initialization() override;
  void OnEscapeEvent() override { OnTouchClose(); }

  void OnTouchTapjoy();
  void OnTouchIronSource();
  void OnTouchClose();

  Services m_Services = DefaultServices();
};

}  // namespace Vantor
