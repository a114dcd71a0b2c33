#pragma once
// The desktop's offerwall screen, a layer of our own: up to four test tasks, each a button that
// completes it and pays its reward, and a close button. DesktopOfferwallPresenter puts it up.

#include <functional>
#include <string>
#include <vector>

#include "client/core/vt_object.h"
#include "platform/services/ads_offerwall.h"
#include "platform/ui/label.h"

namespace Vantor {

class UIDesktopOfferwall : public VtLayer {
 public:
  static constexpr int kSLOTS = 4;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_ListOfSlot", &UIDesktopOfferwall::m_ListOfSlot);
    t.Field("m_ListOfLabel", &UIDesktopOfferwall::m_ListOfLabel);
    t.Handler("OnBtnTask1", &UIDesktopOfferwall::OnBtnTask1);
    t.Handler("OnBtnTask2", &UIDesktopOfferwall::OnBtnTask2);
    t.Handler("OnBtnTask3", &UIDesktopOfferwall::OnBtnTask3);
    t.Handler("OnBtnTask4", &UIDesktopOfferwall::OnBtnTask4);
    t.Handler("OnBtnClose", &UIDesktopOfferwall::OnBtnClose);
  }

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override { OnBtnClose(); }

  void UpdateUI(const std::vector<engine::OfferwallTask>& tasks,
                std::function<void(const std::string&)> complete, std::function<void()> closed);
  // Completes the task of that slot (from 0) and takes it off the list.
  void OnBtnTask(int slot);
  void OnBtnTask1() { OnBtnTask(0); }
  void OnBtnTask2() { OnBtnTask(1); }
  void OnBtnTask3() { OnBtnTask(2); }
  void OnBtnTask4() { OnBtnTask(3); }
  void OnBtnClose();

  [[nodiscard]] const std::vector<engine::OfferwallTask>& Tasks() const { return m_Tasks; }

 private:
  void Refresh();

  std::vector<engine::SceneObject*> m_ListOfSlot;
  std::vector<engine::UILabel*> m_ListOfLabel;
  std::vector<engine::OfferwallTask> m_Tasks;
  std::function<void(const std::string&)> m_Complete;
  std::function<void()> m_Closed;
};

class DesktopOfferwallPresenter : public engine::OfferwallPresenter {
 public:
  static constexpr const char* kPREFAB_OFFERWALL = "Prefabs/UI/Ads/UIDesktopOfferwall";
  void PresentOfferwall(const std::vector<engine::OfferwallTask>& open,
                        std::function<void(const std::string&)> complete,
                        std::function<void()> closed) override;
};

}  // namespace Vantor
