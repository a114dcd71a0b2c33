/*
 * Puts a promoted picture from an asset bundle on a full-screen layer. UpdateUI fills and shows
 * the layer, and the entry it keeps supplies the address that a touch opens.
 */
#include "client/bridges/ui_base_interstitial_ad.h"

#include "client/bridges/bridge_hooks.h"
#include "client/core/game_manager.h"
#include "client/core/resource_manager.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"
#include "platform/ui/image.h"

VT_REGISTER_COMPONENT(Vantor::Ad::UIBaseInterstitialAd, "UIBaseInterstitialAd")

namespace Vantor::Ad {

void UIBaseInterstitialAd::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

bool UIBaseInterstitialAd::UpdateUI(const BASE_AD_DATA& data) {
  m_Data = data;
  std::shared_ptr<const engine::Image> image;
  if (const auto texture = ResourceManager::Instance().LoadBundle<engine::Texture>(
          data.BUNDLE_NAME, "Ads/" + data.IMAGE_NAME, ".png")) {
    std::string error;
    image = engine::Image::Decode(texture->png.data(), texture->png.size(), error);
  }
  // The image stays null both when the bundle has no such picture and when its bytes cannot be
  // decoded, so one branch handles both. A false return means that this layer has already been
  // popped.
  if (image == nullptr) {
    engine::LogWarning("house ad: no picture {} in bundle {}", data.IMAGE_NAME, data.BUNDLE_NAME);
    GameManager::Instance().Pop<UIBaseInterstitialAd>();
    return false;
  }
  if (m_Texture != nullptr) m_Texture->SetMainTexture(std::move(image));
  Show();
  return true;
}

void UIBaseInterstitialAd::OnTouchAd() { OpenExternalUrl(m_Data.AOS_URL); }

void UIBaseInterstitialAd::OnBtnClose() { GameManager::Instance().Pop<UIBaseInterstitialAd>(); }

}  // namespace Vantor::Ad
