#pragma once
// The desktop store's purchase dialog, a layer of the store's own over the game: the product, its
// price and three answers (Buy, Cancel, and a declined payment to try the failure path). The back
// key cancels. DesktopStorePresenter puts it up for the store simulator.

#include <functional>

#include "client/core/vt_object.h"
#include "platform/services/store_simulator.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIDesktopStore : public VtLayer {
 public:
  static constexpr const char* kPREFAB = "Prefabs/UI/Shop/UIDesktopStore";

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_LabelOfTitle", &UIDesktopStore::m_LabelOfTitle);
    t.Field("m_LabelOfPrice", &UIDesktopStore::m_LabelOfPrice);
    t.Handler("OnBtnBuy", &UIDesktopStore::OnBtnBuy);
    t.Handler("OnBtnCancel", &UIDesktopStore::OnBtnCancel);
    t.Handler("OnBtnDecline", &UIDesktopStore::OnBtnDecline);
  }

  void Initialization() override;
  // Taken down from outside (a sign-out clears every screen): the purchase is cancelled.
  void DisposeObject() override;
  void OnEscapeEvent() override { OnBtnCancel(); }

  void Ask(const engine::StoreProduct& product, std::function<void(engine::StoreDialogAnswer)> answer);
  void OnBtnBuy() { Close(engine::StoreDialogAnswer::Buy); }
  void OnBtnCancel() { Close(engine::StoreDialogAnswer::Cancel); }
  void OnBtnDecline() { Close(engine::StoreDialogAnswer::Decline); }

 private:
  void Close(engine::StoreDialogAnswer answer);

  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::UILabel* m_LabelOfPrice = nullptr;
  std::function<void(engine::StoreDialogAnswer)> m_Answer;
};

class DesktopStorePresenter : public engine::StorePresenter {
 public:
  void Present(const engine::StoreProduct& product,
               std::function<void(engine::StoreDialogAnswer)> answer) override;
};

}  // namespace Vantor
