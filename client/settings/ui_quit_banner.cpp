/*
 * Shows one promoted game's picture and opens its page on touch; the popup supplies both the entry
 * and the function that opens links, and DisposeObject clears them before pooling.
 */
#include "client/settings/ui_quit_banner.h"

#include "client/core/pool_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::Ad::UIQuitBanner, "UIQuitBanner")

namespace Vantor::Ad {

bool UIQuitBanner::UpdateUI(const BASE_AD_DATA& data, std::function<bool(const std::string& url)> openUrl) {
  m_Data = data;
  m_OpenUrl = std::move(openUrl);
  auto picture = LoadBundlePicture(kBUNDLE::Ads, "Ads/" + data.BANNER_NAME);
  if (picture == nullptr) engine::LogWarning("quit popup: no banner picture Ads/{}", data.BANNER_NAME);
  // Noted before the move below, which leaves the pointer empty.
  const bool found = picture != nullptr;
  ShowPicture(std::move(picture));
  return found;
}

void UIQuitBanner::ShowPicture(std::shared_ptr<const engine::Image> picture) { SetPicture(m_Texture, std::move(picture)); }

void UIQuitBanner::OnBtn() {
  if (m_OpenUrl && !m_Data.AOS_URL.empty()) m_OpenUrl(m_Data.AOS_URL);
}

void UIQuitBanner::DisposeObject() {
  // Picture, entry and callback go before the push, because the next user of this pooled object
  // must not inherit them.
  SetPicture(m_Texture, nullptr);
  m_Data = {};
  m_OpenUrl = nullptr;
  VtObject::DisposeObject();
  PoolManager::Instance().Push<UIQuitBanner>(this);
}

}  // namespace Vantor::Ad
