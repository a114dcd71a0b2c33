/*
 * Registers one fill function per settings screen, keyed by its template path. Nothing is built at
 * registration: each function receives the root of its screen later, finds the component on it and
 * feeds it fixed sample data. Screens that show pictures get them from Picture, and the quit and
 * notice samples also create the pool of their child items first. A root without the expected
 * component is left as it is.
 */
#include "client/settings/settings_gallery.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "client/core/pool_manager.h"
#include "client/core/text_manager.h"
#include "client/data/constants.h"
#include "client/settings/ui_age_popup.h"
#include "client/settings/ui_config.h"
#include "client/settings/ui_notice.h"
#include "client/settings/ui_notice_slot.h"
#include "client/settings/ui_privacy_popup.h"
#include "client/settings/ui_quit_banner.h"
#include "client/settings/ui_quit_popup.h"
#include "client/settings/ui_review_popup.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"

namespace Vantor {
namespace {

using engine::Color;

// A plain picture: a ground, a band and a disc, in the game's palette.
std::shared_ptr<engine::Image> Picture(int w, int h, Color ground, Color band, Color disc) {
  auto image = std::make_shared<engine::Image>(w, h);
  image->Fill(ground);
  // Integer sizes: for 600 by 200 the band starts at y 133 and is 33 high.
  image->FillRect(0, h * 2 / 3, w, h / 6, band);
  // A quarter of the shorter side, so 600 by 200 gives a radius of 50.
  const int r = std::min(w, h) / 4;
  for (int y = -r; y <= r; ++y) {
    for (int x = -r; x <= r; ++x) {
      // Keeps the points of the square that lie within the radius. The disc is centred across a
      // tall picture but a quarter of the way across a wide one: x 150, y 66 for 600 by 200.
      if (x * x + y * y <= r * r) image->FillRect((h > w ? w / 2 : w / 4) + x, h / 3 + y, 1, 1, disc);
    }
  }
  return image;
}

const Color kNavy = Color::FromRgba8(30, 42, 68);
const Color kBrass = Color::FromRgba8(201, 164, 92);
const Color kTeal = Color::FromRgba8(46, 125, 130);
const Color kCream = Color::FromRgba8(244, 239, 230);
const Color kInk = Color::FromRgba8(44, 47, 80);

void LoadTexts() { TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"); }

template <class T>
T* Component(engine::SceneObject& root) {
  return root.GetComponent<T>();
}

}  // namespace

void AddSettingsGallerySamples(const std::function<void(std::string, GallerySample)>& add) {
  add(std::string(Constants::kPREFAB_UI_CONFIG), [](engine::SceneObject& root) {
    LoadTexts();
    if (auto* config = Component<UIConfig>(root)) config->Initialization();
  });
  add(std::string(UIPrivacyPopup::kPREFAB), [](engine::SceneObject& root) {
    if (auto* popup = Component<UIPrivacyPopup>(root)) {
      popup->Initialization();
      popup->UpdateAge(27);
      popup->OnTouchPersonalAd();
    }
  });
  add(std::string(Constants::kPREFAB_UI_AGE_POPUP), [](engine::SceneObject& root) {
    if (auto* picker = Component<UIAgePopup>(root)) {
      picker->Initialization();
      // The chosen age goes nowhere here, as the callback is empty.
      picker->UpdateUI([](int) {}, 30);
    }
  });
  add(std::string(Constants::kPREFAB_UI_QUIT), [](engine::SceneObject& root) {
    auto* popup = Component<Ad::UIQuitPopup>(root);
    if (popup == nullptr) return;
    popup->Initialization();
    // Created before UpdateUI, which is given two banners to show.
    PoolManager::Instance().Create<Ad::UIQuitBanner>(Constants::kPREFAB_UI_QUIT_BANNER, 1);
    BASE_AD_DATA lantern;
    lantern.BANNER_NAME = "PROMO_LANTERN_BANNER";
    BASE_AD_DATA glasshouse;
    glasshouse.BANNER_NAME = "PROMO_GLASSHOUSE_BANNER";
    popup->UpdateUI({lantern, glasshouse}, {});
    // Read after UpdateUI, so the list holds the banners made for this data.
    const auto banners = popup->Banners();
    const Color grounds[] = {kNavy, kTeal};
    for (std::size_t i = 0; i < banners.size(); ++i) {
      // The remainder keeps the index within the two colours however many banners there are.
      banners[i]->ShowPicture(Picture(600, 200, grounds[i % 2], kBrass, kCream));
    }
  });
  add(std::string(Constants::kPREFAB_UI_REVIEW_POPUP), [](engine::SceneObject& root) {
    if (auto* popup = Component<UIReviewPopup>(root)) {
      // Texts and picture are passed in directly, so this sample needs no loaded strings or
      // bundle.
      popup->ShowRequest("Enjoying the case so far? A few words in the store would help the next guests find the island.",
                         "Rate it", "Later", Picture(280, 560, kInk, kBrass, kCream));
    }
  });
  add(std::string(Constants::kPREFAB_UI_NOTICE), [](engine::SceneObject& root) {
    auto* notice = Component<Fablemint::UINotice>(root);
    if (notice == nullptr) return;
    notice->Initialization();
    PoolManager::Instance().Create<Fablemint::UINoticeSlot>(Constants::kPREFAB_UI_NOTICE_SLOT, 1);
    // Notices without an address to fetch, so the gallery sends nothing; their pictures drawn here.
    std::vector<NoticeData> list(2);
    // The first entry carries the higher ORDER_BY_ASC, so the order in the list and the order by
    // that field differ.
    list[0].ORDER_BY_ASC = 2;
    list[1].ORDER_BY_ASC = 1;
    notice->UpdateUI(list, 0);
    const Color grounds[] = {kNavy, kTeal};
    const auto slots = notice->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->ShowImage(Picture(600, 300, grounds[i % 2], kBrass, kCream));
    // Called after the loop, so the height is worked out with the pictures in place.
    notice->UpdateHeight();
  });
}

}  // namespace Vantor
