#pragma once
// UIEpisodeSelect: the reply choices of a character episode, below the chat. They appear one by
// one and take no touch until all have settled; the one picked becomes the player's bubble and the
// episode goes on in its branch.

#include <vector>

#include "client/core/enum_names.h"
#include "client/vn/presenters.h"
#include "platform/scene/task.h"

namespace Vantor {

class UISelectText;

class UIEpisodeSelect : public UIBaseSelect {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Dispose)
  static constexpr float kSELECT_CELL_SIZE = 100;
  static constexpr float kSELECT_ANIMATION_DELAY = 0.25F;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseCVNLayer>();
  }

  void Initialization() override;
  void Hide() override;
  void DisposeObject() override;
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  void FinishDirection() override {}

  void UpdateUI(int selectCode, const VNSelectList& choices) override;
  // The pick of one choice: it becomes the player's bubble, then the episode goes on.
  void OnSelect(UISelectText& choice);

  [[nodiscard]] const std::vector<UISelectText*>& Choices() const { return m_List; }
  [[nodiscard]] bool IsRevealing() const { return m_RevealTask != 0; }

 private:
  void ReturnChoices();

  std::vector<UISelectText*> m_List;
  engine::TaskId m_RevealTask = 0;
};

}  // namespace Vantor
