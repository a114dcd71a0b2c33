#pragma once
// UITypicalCharacterClothesSlot: one outfit of the lobby character: its icon, the lock with why it
// is locked, the worn mark, and its price while it is on sale. Touching it wears it, or offers to
// buy it.

#include "client/core/vt_object.h"
#include "client/data/table_records.h"
#include "client/economy/outfit_rules.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UITypicalCharacterClothesSlot : public VtObject {
 public:
  // Bundle texts: the purchase question and the night refusal.
  static constexpr int kTEXT_BUY_QUESTION = 51056;
  static constexpr int kTEXT_NIGHT = 50030;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_RootOfLock", &UITypicalCharacterClothesSlot::m_RootOfLock);
    t.Field("m_LabelOfLock", &UITypicalCharacterClothesSlot::m_LabelOfLock);
    t.Field("m_RootOfWear", &UITypicalCharacterClothesSlot::m_RootOfWear);
    t.Field("m_SpriteOfIcon", &UITypicalCharacterClothesSlot::m_SpriteOfIcon);
    t.Field("m_RootOfPrice", &UITypicalCharacterClothesSlot::m_RootOfPrice);
    t.Field("m_LabelOfPrice", &UITypicalCharacterClothesSlot::m_LabelOfPrice);
    t.Handler("OnBtn", &UITypicalCharacterClothesSlot::OnBtn);
  }

  // The table row must outlive the slot (the data manager's rows do).
  void UpdateUI(const CHAR_CLOTH_DATA& row);
  void OnBtn();
  void DisposeObject() override;

  [[nodiscard]] const CHAR_CLOTH_DATA* Data() const { return m_Data; }
  [[nodiscard]] const OutfitRules::SlotLook& Look() const { return m_Look; }
  [[nodiscard]] std::string LockText() const { return m_LabelOfLock != nullptr ? m_LabelOfLock->text() : ""; }
  [[nodiscard]] std::string PriceText() const { return m_LabelOfPrice != nullptr ? m_LabelOfPrice->text() : ""; }

 private:
  void Buy();

  engine::SceneObject* m_RootOfLock = nullptr;
  engine::UILabel* m_LabelOfLock = nullptr;
  engine::SceneObject* m_RootOfWear = nullptr;
  engine::UISprite* m_SpriteOfIcon = nullptr;
  engine::SceneObject* m_RootOfPrice = nullptr;
  engine::UILabel* m_LabelOfPrice = nullptr;
  const CHAR_CLOTH_DATA* m_Data = nullptr;
  OutfitRules::SlotLook m_Look;
};

}  // namespace Vantor
