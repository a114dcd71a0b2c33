#pragma once
// CrossPromotionManager: the list of the maker's other games that the quit popup shows, read from
// the "Scripts/ADS" table at bundle start-up, with the helpers that open a promotion, tell whether
// a promoted game is installed, and show the house full-screen ad.

#include <string>
#include <string_view>
#include <vector>

#include "client/core/singleton.h"
#include "client/data/content_records.h"

namespace Vantor::Ad {

class CrossPromotionManager : public SingletonGameObject<CrossPromotionManager> {
 public:
  using VtObject::Initialization;
  // Clears the list and reloads it from the table; false when the table cannot be read.
  bool Initialization(std::string_view bundle, std::string_view file, std::string_view extension);
  // Forgets which promoted games were found installed.
  void DisposeScheme() { m_ListOfInstalled.clear(); }

  [[nodiscard]] const std::vector<BASE_AD_DATA>& GetList() const { return m_List; }
  // Opens the entry's store page.
  bool OpenPromotion(const BASE_AD_DATA& data);
  // Whether the promoted game (by its Android package) is on the device; remembered once found.
  bool IsInstalled(const BASE_AD_DATA& data);
  // The entries whose game is installed, in list order.
  std::vector<BASE_AD_DATA> TrackInstalls();
  // Pushes the house full-screen ad for the entry; false when it cannot be shown.
  bool ShowInterstitial(const BASE_AD_DATA& data);

  std::vector<BASE_AD_DATA> m_List;

 private:
  std::vector<std::string> m_ListOfInstalled;
};

}  // namespace Vantor::Ad
