#pragma once
// UITypicalCharacter: the character and outfit screen the lobby's Outfits button opens. A row of
// every character (the lobby's one marked) over the outfits of the lobby character; touching a
// character offers to change or buy it, touching an outfit wears or buys it.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/grid.h"
#include "platform/ui/scroll_view.h"

namespace Vantor {

class UITypicalCharacterSlot;
class UITypicalCharacterClothesSlot;

class UITypicalCharacter : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Refresh)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_CharacterScrollView", &UITypicalCharacter::m_CharacterScrollView);
    t.Field("m_ClotheScrollView", &UITypicalCharacter::m_ClotheScrollView);
    t.Field("m_CharacterGrid", &UITypicalCharacter::m_CharacterGrid);
    t.Field("m_ClotheGrid", &UITypicalCharacter::m_ClotheGrid);
    t.Handler("OnBtnClose", &UITypicalCharacter::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  void OnEscapeEvent() override;

  // After a change of character or outfit: this screen and the lobby's character redraw.
  static void RefreshAfterChange();

  [[nodiscard]] const std::vector<UITypicalCharacterSlot*>& Characters() const { return m_List; }
  [[nodiscard]] const std::vector<UITypicalCharacterClothesSlot*>& Clothes() const { return m_ListOfClothes; }

 private:
  void FillCharacters();
  void FillClothes();
  void ClearClothes();

  engine::UIScrollView* m_CharacterScrollView = nullptr;
  engine::UIScrollView* m_ClotheScrollView = nullptr;
  engine::UIGrid* m_CharacterGrid = nullptr;
  engine::UIGrid* m_ClotheGrid = nullptr;
  std::vector<UITypicalCharacterSlot*> m_List;
  std::vector<UITypicalCharacterClothesSlot*> m_ListOfClothes;
};

}  // namespace Vantor
