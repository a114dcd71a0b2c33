#pragma once
// UIQuitPopup: the lobby's back key. It asks whether to leave the game, over a column of
// cross-promotion banners for the maker's other games; the exit button ends the app, the back key
// or the stay button only closes the popup.

#include <functional>
#include <string>
#include <vector>

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/scroll_view.h"

namespace Vantor::Ad {

class UIQuitBanner;

class UIQuitPopup : public VtLayer {
 public:
  static constexpr float kCELL_SY = 275;
  static constexpr float kCELL_HEIGHT = 220;

  struct Services {
    std::function<bool(const std::string& url)> openUrl;
    std::function<void()> quit;
  };

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_ScrollView", &UIQuitPopup::m_ScrollView);
    t.Handler("OnBtnExit", &UIQuitPopup::OnBtnExit);
    t.Handler("OnBtnClose", &UIQuitPopup::OnBtnClose);
  }

  static Services& DefaultServices();

  void Initialization() override;
  // Returns the banners to their pool.
  void DisposeObject() override;
  void OnEscapeEvent() override;

  // One banner per entry, top to bottom from kCELL_SY, kCELL_HEIGHT apart.
  void UpdateUI(const std::vector<BASE_AD_DATA>& list, std::function<void()> quitCallback);
  // Runs the callback, if any, then ends the app.
  void OnBtnExit();
  void OnBtnClose() { OnEscapeEvent(); }

  // The banners on show, top to bottom.
  [[nodiscard]] std::vector<UIQuitBanner*> Banners() const;

  Services m_Services = DefaultServices();

 private:
  void ReturnBanners();

  engine::UIScrollView* m_ScrollView = nullptr;
  std::function<void()> m_QuitCallback;
  std::vector<engine::Ref<UIQuitBanner>> m_List;
  bool m_bQuitting = false;
};

}  // namespace Vantor::Ad
