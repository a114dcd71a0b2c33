#pragma once
// UIBackground: the background picture and the row's screen effect (fades, flicker, shaking, tints
// and the blinking-eyes animation). It sees every row, so an effect lasts one row: the next row's
// effect, usually None, ends it.

#include <memory>

#include "client/core/enum_names.h"
#include "client/vn/presenters.h"
#include "platform/ui/camera.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UIBackground : public UIBaseBackground {
 public:
  VT_MEMBER_ENUM(kTYPE, None, FadeOut, FadeIn, Flicker, Shaking, Dark, Recall, Highlighting, BlinkingEyes)
  static constexpr float kFADE_OUT_DELAY = 1.5f;
  static constexpr float kFADE_IN_DELAY = 1.5f;
  static constexpr float kFLICKER_DELAY = 0.5f;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseCVNLayer>();
    t.Field("m_TextureOfBG", &UIBackground::m_TextureOfBG);
    t.Field("m_TextureOfEffect", &UIBackground::m_TextureOfEffect);
  }

  void Initialization() override;
  void DisposeObject() override;
  void UpdateUI(const VN_BG_DATA& data, VNEndCallback end) override;
  void FinishDirection() override;
  void Update() override;

  [[nodiscard]] int Type() const { return m_Type; }
  [[nodiscard]] float RemainTime() const { return m_fRemainTime; }

 private:
  // Overlay picture by name ("BLACK", …) with a tint.
  void SetOverlay(const char* name, engine::Color tint);
  void EndEffect();
  void RunEndCallback();
  void ResetCamera();

  engine::UITexture* m_TextureOfBG = nullptr;
  engine::UITexture* m_TextureOfEffect = nullptr;
  int m_Type = 0;  // kTYPE, kept as the row's number so an unknown effect stays unknown
  float m_fRemainTime = 0;
  engine::UICamera* m_Camera = nullptr;
  VNEndCallback m_EndCallback;
  std::shared_ptr<const engine::Image> m_PendingPicture;  // shown when a fade-out ends
  bool m_bPending = false;
};

}  // namespace Vantor
