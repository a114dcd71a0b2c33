#pragma once
// UIBaseInterstitialAd: the house full-screen ad, a 720 x 1280 picture of a promoted game that
// opens its store page when touched; the close button and the back key take it down.

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/texture.h"

namespace Vantor::Ad {

class UIBaseInterstitialAd : public VtLayer {
 public:
  static constexpr const char* kPREFAB = "Prefabs/UI/Ads/UIBaseInterstitialAd";

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Texture", &UIBaseInterstitialAd::m_Texture);
    t.Handler("OnTouchAd", &UIBaseInterstitialAd::OnTouchAd);
    t.Handler("OnBtnClose", &UIBaseInterstitialAd::OnBtnClose);
  }

  void Initialization() override;
  void OnEscapeEvent() override { OnBtnClose(); }

  // Shows the entry's picture "Ads/" + IMAGE_NAME from its bundle; false (and the screen taken
  // down) when the picture is missing.
  bool UpdateUI(const BASE_AD_DATA& data);
  void OnTouchAd();
  void OnBtnClose();

 private:
  engine::UITexture* m_Texture = nullptr;
  BASE_AD_DATA m_Data;
};

}  // namespace Vantor::Ad
