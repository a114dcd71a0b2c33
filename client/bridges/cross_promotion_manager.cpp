/*
 * Loads a table of promoted games and answers questions about its entries. Initialization fills
 * the list that TrackInstalls walks, and IsInstalled keeps a separate cache of packages already
 * found, which reloading the table leaves alone. Opening a store page and pushing the full-screen
 * ad work from the entry passed in, not from the list.
 */
#include "client/bridges/cross_promotion_manager.h"

#include <algorithm>

#include "client/bridges/android_manager.h"
#include "client/bridges/bridge_hooks.h"
#include "client/bridges/ui_base_interstitial_ad.h"
#include "client/core/game_manager.h"
#include "client/data/table_loader.h"

namespace Vantor::Ad {

bool CrossPromotionManager::Initialization(std::string_view bundle, std::string_view file,
                                           std::string_view extension) {
  m_List.clear();
  return TableLoader::ParseToData(m_List, bundle, file, extension);
}

bool CrossPromotionManager::OpenPromotion(const BASE_AD_DATA& data) { return OpenExternalUrl(data.AOS_URL); }

bool CrossPromotionManager::IsInstalled(const BASE_AD_DATA& data) {
  // An entry without a package name can't be looked up, so it counts as not installed.
  if (data.AOS_SCHEME.empty()) return false;
  if (std::find(m_ListOfInstalled.begin(), m_ListOfInstalled.end(), data.AOS_SCHEME) !=
      m_ListOfInstalled.end()) {
    return true;
  }
  // Only a positive answer is cached. A game installed later is still noticed, while one removed
  // keeps counting as installed until DisposeScheme.
  if (!AndroidManager::Instance().IsInstalled(data.AOS_SCHEME)) return false;
  m_ListOfInstalled.push_back(data.AOS_SCHEME);
  return true;
}

std::vector<BASE_AD_DATA> CrossPromotionManager::TrackInstalls() {
  std::vector<BASE_AD_DATA> installed;
  for (const auto& entry : m_List) {
    if (IsInstalled(entry)) installed.push_back(entry);
  }
  return installed;
}

bool CrossPromotionManager::ShowInterstitial(const BASE_AD_DATA& data) {
  auto* screen = GameManager::Instance().Push<UIBaseInterstitialAd>(UIBaseInterstitialAd::kPREFAB);
  if (screen == nullptr) return false;
  return screen->UpdateUI(data);
}

}  // namespace Vantor::Ad
