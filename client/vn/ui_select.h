#pragma once
// UISelect: the choice screen. It turns a group of choices into a column of text buttons (with a
// countdown for a timed group) or a two-picture panel, and on a pick records the choice with the
// story director, closes, and tells the director which row to continue at.

#include <memory>
#include <vector>

#include "client/core/enum_names.h"
#include "client/vn/presenters.h"
#include "client/vn/select_data.h"
#include "platform/scene/task.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UISelectText;
class UISelectImage;

class UISelect : public UIBaseSelect {
 public:
  VT_MEMBER_ENUM(kTYPE, None, Default, TimeAttack, Image)
  VT_MEMBER_ENUM(kNOTIFY, Dispose, TimeOut, ShakeOn)
  static constexpr int kTEXT_NO_AD = 51022;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseCVNLayer>();
    t.Field("kSELECT_TOP_POS", &UISelect::kSELECT_TOP_POS);
    t.Field("kSELECT_POS_X", &UISelect::kSELECT_POS_X);
    t.Field("kSELECT_CELL_SIZE", &UISelect::kSELECT_CELL_SIZE);
    t.Field("kSELECT_ANIMATION_DELAY", &UISelect::kSELECT_ANIMATION_DELAY);
    t.Field("m_SpriteOfBG", &UISelect::m_SpriteOfBG);
  }

  void Initialization() override;
  void UpdateUI(int selectCode, const VNSelectList& choices) override;
  void Notify(const NotifyCode& code) override;
  void FinishDirection() override;
  void DisposeObject() override;
  void Hide() override;
  // The image panel's touch.
  void OnSelected(UISelectImage& panel, const std::shared_ptr<SELECT_DATA>& choice);

  [[nodiscard]] kTYPE Type() const { return m_Type; }
  [[nodiscard]] const std::vector<UISelectText*>& Buttons() const { return m_ListOfSelect; }
  [[nodiscard]] UISelectImage* ImagePanel() const { return m_SelectImage; }

  float kSELECT_TOP_POS = -100;
  float kSELECT_POS_X = 55;
  float kSELECT_CELL_SIZE = 100;
  float kSELECT_ANIMATION_DELAY = 0.25f;

 private:
  void UpdateImageSelect(const VNSelectList& choices);
  void TakeImageChoice(const std::shared_ptr<SELECT_DATA>& choice);
  void TimeOut();
  // Returns the buttons, the glow effects and the image panel, and pops the timer.
  void ReleaseAll();

  engine::UISprite* m_SpriteOfBG = nullptr;
  std::vector<UISelectText*> m_ListOfSelect;
  UISelectImage* m_SelectImage = nullptr;
  kTYPE m_Type = kTYPE::None;
  engine::TaskId m_ListTask = 0;
  bool m_bBuying = false;
};

}  // namespace Vantor
