#pragma once
// UIFirstCollectEnding: the card shown when an ending is reached for the first time: its picture,
// its name and how many endings the player has collected. A touch or the back key closes it.

#include <string>

#include "client/core/vt_object.h"
#include "client/data/direction_records.h"
#include "platform/ui/label.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UIFirstCollectEnding : public VtLayer {
 public:
  // Bundle text: "{0}" the ending's name, "{1}" the endings collected.
  static constexpr int kTEXT_COLLECTED = 51316;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_Label", &UIFirstCollectEnding::m_Label);
    t.Field("m_Texture", &UIFirstCollectEnding::m_Texture);
    t.Handler("OnTouchClose", &UIFirstCollectEnding::OnEscapeEvent);
  }

  void Initialization() override;
  void OnEscapeEvent() override;
  // The ending's name and the count of collected endings come from the story director.
  void UpdateUI(const BASE_DIRECTION_SEQ_DATA& row);
  void UpdateUI(const BASE_DIRECTION_SEQ_DATA& row, const std::string& endingName, int collected);

  [[nodiscard]] std::string Text() const { return m_Label != nullptr ? m_Label->text() : ""; }

 private:
  engine::UILabel* m_Label = nullptr;
  engine::UITexture* m_Texture = nullptr;
};

// The ending's picture: "Textures/Illust/9000" and its scene number, from the Illust bundle.
void SetEndingPicture(engine::UITexture* texture, const BASE_DIRECTION_SEQ_DATA& row);

}  // namespace Vantor
