#pragma once
// UIQuitBanner: one cross-promotion banner of the quit popup; a touch opens the promoted game's
// store page. Pooled: closing the popup returns it.

#include <functional>
#include <memory>
#include <string>

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/texture.h"

namespace Vantor::Ad {

class UIQuitBanner : public VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_Texture", &UIQuitBanner::m_Texture);
    t.Handler("OnBtn", &UIQuitBanner::OnBtn);
  }

  // The banner picture "Ads/{BANNER_NAME}" of the Ads bundle at its natural size; false when
  // there is none (the banner then shows empty but still opens its page).
  bool UpdateUI(const BASE_AD_DATA& data, std::function<bool(const std::string& url)> openUrl);
  void OnBtn();
  // The picture at its natural size; none empties the banner.
  void ShowPicture(std::shared_ptr<const engine::Image> picture);
  // Drops the picture and goes back to the pool.
  void DisposeObject() override;

  [[nodiscard]] const BASE_AD_DATA& Data() const { return m_Data; }
  [[nodiscard]] bool HasPicture() const { return m_Texture != nullptr && m_Texture->mainTexture() != nullptr; }

 private:
  engine::UITexture* m_Texture = nullptr;
  BASE_AD_DATA m_Data;
  std::function<bool(const std::string& url)> m_OpenUrl;
};

}  // namespace Vantor::Ad
