/*
 * Builds the character and outfit screen from pooled slots and redraws it after a change.
 * Initialization prepares the slot pools, then fills a row of characters and a row of outfits for
 * the character OutfitRules names as the lobby's. The slots and popups hold no pointer to this
 * screen: when a change request calls back, they use the static RefreshAfterChange, which goes
 * through GameManager and arrives here as Notify. The two vectors record which slots are in use,
 * so that disposing can hand them back.
 */
#include "client/economy/ui_typical_character.h"

#include <fmt/format.h>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/game_enums.h"
#include "client/economy/outfit_hooks.h"
#include "client/economy/outfit_rules.h"
#include "client/economy/ui_typical_character_clothes_slot.h"
#include "client/economy/ui_typical_character_slot.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UITypicalCharacter, "UITypicalCharacter")

namespace Vantor {
namespace {
// The lobby character's notification, matched by its member name.
VT_ENUM(kLOBBY_CHARACTER_NOTIFY, Refresh)
}  // namespace

void UITypicalCharacter::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  PoolManager& pools = PoolManager::Instance();
  // The pools outlive one opening of the screen, so they are created only if an earlier opening
  // has not done so.
  if (!pools.HasType<UITypicalCharacterSlot>())
    pools.Create<UITypicalCharacterSlot>(Constants::kPREFAB_UI_TYPICAL_CHARACTER_SLOT, 5);
  if (!pools.HasType<UITypicalCharacterClothesSlot>())
    pools.Create<UITypicalCharacterClothesSlot>(Constants::kPREFAB_UI_TYPICAL_CHARACTER_CLOTH_SLOT, 3);
  FillCharacters();
  FillClothes();
  if (const auto& tutorial = GetOutfitHooks().playTutorial) tutorial("Typical");
}

void UITypicalCharacter::FillCharacters() {
  engine::Transform* parent = m_CharacterGrid != nullptr ? &m_CharacterGrid->transform() : CacheTransform();
  // Two digits keep name order equal to number order: the third entry is "02" and the eleventh
  // "10", whereas a bare "2" would sort after "10".
  int order = 0;
  for (const auto& entry : engine::EnumInfo<kCHARACTER>().entries()) {
    auto* slot = PoolManager::Instance().Pop<UITypicalCharacterSlot>(parent);
    if (slot == nullptr) break;
    // The grid orders its cells by name: declaration order.
    slot->gameObject().SetName(fmt::format("{:02}", order++));
    slot->UpdateUI(static_cast<int>(entry.value));
    m_List.push_back(slot);
  }
  if (m_CharacterGrid != nullptr) m_CharacterGrid->Reposition();
  if (m_CharacterScrollView != nullptr) m_CharacterScrollView->ResetPosition();
}

void UITypicalCharacter::FillClothes() {
  engine::Transform* parent = m_ClotheGrid != nullptr ? &m_ClotheGrid->transform() : CacheTransform();
  const DataManager& data = DataManager::Instance();
  for (const CHAR_CLOTH_DATA* row : data.GetClothesList(OutfitRules::LobbyCharacter(data))) {
    auto* slot = PoolManager::Instance().Pop<UITypicalCharacterClothesSlot>(parent);
    if (slot == nullptr) break;
    slot->gameObject().SetName(fmt::format("{:02}", row->SLOT));
    slot->UpdateUI(*row);
    m_ListOfClothes.push_back(slot);
  }
  if (m_ClotheScrollView != nullptr) m_ClotheScrollView->ResetPosition();
  if (m_ClotheGrid != nullptr) m_ClotheGrid->Reposition();
}

void UITypicalCharacter::ClearClothes() {
  // The list is emptied before the slots are disposed, so m_ListOfClothes never points at slots
  // that are already back in the pool.
  const std::vector<UITypicalCharacterClothesSlot*> slots = std::move(m_ListOfClothes);
  m_ListOfClothes.clear();
  for (UITypicalCharacterClothesSlot* slot : slots) slot->DisposeObject();
}

void UITypicalCharacter::Notify(const NotifyCode& code) {
  if (code.To<kNOTIFY>() != kNOTIFY::Refresh) return;
  // The set of characters is fixed, so their slots are redrawn in place. The outfits depend on the
  // lobby character, which may have changed, so that row is rebuilt; clearing comes first because
  // FillClothes appends.
  for (UITypicalCharacterSlot* slot : m_List) slot->UpdateUI(slot->CharCode());
  ClearClothes();
  FillClothes();
}

void UITypicalCharacter::RefreshAfterChange() {
  GameManager& gm = GameManager::Instance();
  gm.Notify<UITypicalCharacter>(kNOTIFY::Refresh);
  gm.Notify("UILobbyChracter", NotifyCode(kLOBBY_CHARACTER_NOTIFY::Refresh));
}

void UITypicalCharacter::OnEscapeEvent() { GameManager::Instance().Pop<UITypicalCharacter>(); }

void UITypicalCharacter::DisposeObject() {
  // Slots go back to their pools before the layer itself is disposed.
  ClearClothes();
  const std::vector<UITypicalCharacterSlot*> slots = std::move(m_List);
  m_List.clear();
  for (UITypicalCharacterSlot* slot : slots) slot->DisposeObject();
  VtLayer::DisposeObject();
}

}  // namespace Vantor
