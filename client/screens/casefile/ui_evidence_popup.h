#pragma once
// UIEvidencePopup: the full picture of an owned evidence card. The back key or a touch closes it;
// the picture is let go when it closes.

#include "client/core/vt_object.h"
#include "client/data/table_records.h"
#include "platform/ui/texture.h"

class UIEvidencePopup : public Vantor::VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_Texture", &UIEvidencePopup::m_Texture);
    t.Handler("OnTouchClose", &UIEvidencePopup::OnTouchClose);
  }

  void Initialization() override;
  void DisposeObject() override;
  // "Textures/Evidence/" + EVID_PRE from the Evidence bundle, at its own size.
  void UpdateUI(const Vantor::EVIDENCE_DATA& data);
  void OnEscapeEvent() override;
  void OnTouchClose() { OnEscapeEvent(); }

  [[nodiscard]] engine::UITexture* Texture() const { return m_Texture; }

 private:
  engine::UITexture* m_Texture = nullptr;
};
