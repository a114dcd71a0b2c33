/*
 * Fills a scroll column with pooled banners and turns the exit button into a single quit. UpdateUI
 * takes the banners and m_List holds them until ReturnBanners hands them back, either at the next
 * UpdateUI or when the popup is disposed.
 */
#include "client/settings/ui_quit_popup.h"

#include "client/bridges/android_manager.h"
#include "client/bridges/bridge_hooks.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/settings/ui_quit_banner.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::Ad::UIQuitPopup, "UIQuitPopup")

namespace Vantor::Ad {

UIQuitPopup::Services& UIQuitPopup::DefaultServices() {
  static Services services{[](const std::string& url) { return OpenExternalUrl(url); },
                           [] { AndroidManager::Instance().Quit(); }};
  return services;
}

void UIQuitPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UIQuitPopup::DisposeObject() {
  ReturnBanners();
  VtLayer::DisposeObject();
}

void UIQuitPopup::OnEscapeEvent() { GameManager::Instance().Pop<UIQuitPopup>(); }

void UIQuitPopup::UpdateUI(const std::vector<BASE_AD_DATA>& list, std::function<void()> quitCallback) {
  // A repeated call starts from an empty column instead of stacking new banners on the old ones.
  ReturnBanners();
  m_QuitCallback = std::move(quitCallback);
  engine::Transform* parent = m_ScrollView != nullptr ? &m_ScrollView->transform() : &transform();
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto* banner = PoolManager::Instance().Pop<UIQuitBanner>(parent);
    // Entries after this one are skipped too; banners already placed stay.
    if (banner == nullptr) {
      engine::LogWarning("quit popup: no banner to show {}", list[i].BANNER_NAME);
      break;
    }
    banner->UpdateUI(list[i], m_Services.openUrl);
    // Steps downward from the start: entry 0 sits at 275, entry 1 at 55, entry 2 at -165.
    banner->transform().localPosition = {0, kCELL_SY - kCELL_HEIGHT * static_cast<float>(i), 0};
    banner->gameObject().SetActive(true);
    m_List.emplace_back(banner);
  }
  if (m_ScrollView != nullptr) m_ScrollView->ResetPosition();
}

void UIQuitPopup::OnBtnExit() {
  if (m_bQuitting) return;
  // Never cleared, so repeated touches run the callback and the quit only once.
  m_bQuitting = true;
  if (m_QuitCallback) m_QuitCallback();
  if (m_Services.quit) m_Services.quit();
}

std::vector<UIQuitBanner*> UIQuitPopup::Banners() const {
  std::vector<UIQuitBanner*> out;
  for (const auto& banner : m_List) {
    if (banner) out.push_back(banner.get());
  }
  return out;
}

void UIQuitPopup::ReturnBanners() {
  std::vector<engine::Ref<UIQuitBanner>> banners;
  // Emptied before any banner is disposed, so m_List never holds a banner already back in the
  // pool.
  banners.swap(m_List);
  for (auto& banner : banners) {
    if (banner) banner->DisposeObject();
  }
}

}  // namespace Vantor::Ad
