/*
 * Fills one tab at a time with pooled slots and turns a touched slot into a purchase request.
 * UpdateTab returns the old slots, picks the grid, and sets up one slot per listed row with a
 * callback to OnSelectedPayment, which asks first and then calls IAPManager. A Refresh
 * notification updates the slots in place and lays the grid out again. Slots and the selection
 * point at table rows and do not own them, so the rows must outlive them.
 */
#include "client/economy/ui_shop.h"

#include "client/bridges/analytics_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/iap_manager.h"
#include "client/economy/shop_rules.h"
#include "client/economy/ui_shop_slot.h"
#include "client/net/network_manager.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIShop, "UIShop")
VT_REGISTER_COMPONENT(Vantor::UIShopSpecialPopup, "UIShopSpecialPopup")

namespace Vantor {

void UIShop::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasType<UIShopItemSlot>()) pools.Create<UIShopItemSlot>(Constants::kPREFAB_UI_SHOP_ITEM_SLOT, 1);
  if (!pools.HasType<UIShopPackageSlot>())
    pools.Create<UIShopPackageSlot>(Constants::kPREFAB_UI_SHOP_PACKAGE_SLOT, 1);
  UpdateTab(kTAB::Costume);
  SoundManager::Instance().PlayEffect(kBUNDLE::Effect, kSOUND_EFFECT::Store);
}

// The list is moved to a local and emptied before any slot is disposed, so m_List never holds a
// slot that is already back in its pool.
void UIShop::ReturnSlots() {
  const std::vector<UIBaseShopSlot*> slots = std::move(m_List);
  m_List.clear();
  for (UIBaseShopSlot* slot : slots) slot->DisposeObject();
}

// Selecting the current tab does nothing, so this cannot be used to reload it. Old slots go back
// first, which lets the pools hand them out again for the new tab.
void UIShop::UpdateTab(kTAB tab) {
  if (tab == m_Tab) return;
  ReturnSlots();
  if (m_GridOfItem != nullptr) m_GridOfItem->gameObject().SetActive(false);
  if (m_GridOfPackage != nullptr) m_GridOfPackage->gameObject().SetActive(false);
  m_Tab = tab;
  const bool items = tab == kTAB::Item;
  engine::UIGrid* grid = items ? m_GridOfItem : m_GridOfPackage;
  if (grid != nullptr) {
    // Packages and costumes share one grid and differ only in cell height, so it is set on each
    // switch: 294 for costumes, 230 for packages.
    if (!items) grid->cellHeight = tab == kTAB::Costume ? kCOSTUME_CELL_HEIGHT : kPACKAGE_CELL_HEIGHT;
    grid->gameObject().SetActive(true);
  }
  // The toggles start at package, so Package (1) maps to index 0 and Costume (3) to 2. None would
  // wrap to a huge unsigned value and fail the bounds check.
  const auto toggle = static_cast<std::size_t>(tab) - 1;
  if (toggle < m_ToggleOfTab.size() && m_ToggleOfTab[toggle] != nullptr) m_ToggleOfTab[toggle]->Set(true);

  engine::Transform* parent = grid != nullptr ? &grid->transform() : CacheTransform();
  engine::Ref<UIShop> self(this);
  auto touch = [self](const SHOP_DATA& row) {
    if (self) self->OnSelectedPayment(row);
  };
  const std::int64_t now = NetworkManager::Instance().GetCurrentUTCTime();
  for (const SHOP_DATA* row : ShopRules::Listed(DataManager::Instance(), static_cast<int>(tab), now)) {
    UIBaseShopSlot* slot = nullptr;
    if (items) {
      slot = PoolManager::Instance().Pop<UIShopItemSlot>(parent);
    } else {
      slot = PoolManager::Instance().Pop<UIShopPackageSlot>(parent);
    }
    // If a pool yields no slot, the tab keeps the slots made so far.
    if (slot == nullptr) break;
    slot->Setup(*row, touch);
    m_List.push_back(slot);
  }
  if (m_ScrollView != nullptr) m_ScrollView->ResetPosition();
  Relayout();
}

void UIShop::Relayout() {
  engine::UIGrid* grid = m_Tab == kTAB::Item ? m_GridOfItem : m_GridOfPackage;
  if (grid != nullptr) grid->Reposition();
}

void UIShop::OnSelectedPayment(const SHOP_DATA& data) {
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) return;
  const bool allInOne =
      data.INDEX == Constants::kALL_IN_ONE_PACKAGE_PID && DataManager::Instance().GetHasCharacter() > 0;
  // The Yes callback runs later, so it captures the row's address instead of the reference
  // parameter. The selection is stored only after the Yes.
  const SHOP_DATA* row = &data;
  engine::Ref<UIShop> self(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self, row] {
    if (!self) return;
    self->m_SelectedShopData = row;
    IAPManager::Instance().ReqPurchase(row->AOS_ID);
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(allInOne ? kTEXT_ALL_IN_ONE_QUESTION : kTEXT_BUY_QUESTION, true);
}

// Refresh keeps the tab and its slots. It lays the grid out afterwards because UpdateUI may rename
// slots, which changes their order.
void UIShop::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  if (*c == kNOTIFY::Refresh) {
    for (UIBaseShopSlot* slot : m_List) slot->UpdateUI();
    Relayout();
    return;
  }
  UpdateTab(kTAB::Package);
  for (std::size_t i = 0; i < m_ToggleOfTab.size(); ++i) {
    if (m_ToggleOfTab[i] != nullptr) m_ToggleOfTab[i]->startsActive = i == 0;
  }
}

void UIShop::OnEscapeEvent() { GameManager::Instance().Pop<UIShop>(); }

// The tab goes back to None because UpdateTab ignores the current tab; if the layer were
// initialized again with Costume still set, it would list nothing.
void UIShop::DisposeObject() {
  ReturnSlots();
  m_Tab = kTAB::None;
  m_SelectedShopData = nullptr;
  VtLayer::DisposeObject();
}

// ---- the special package offer ----

void UIShopSpecialPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UIShopSpecialPopup::OnBtnShop() {
  AnalyticsManager::Instance().BannerShopCondition();
  GameManager& game = GameManager::Instance();
  game.Pop<UIShopSpecialPopup>();
  // UIShop's Initialization selects the costume tab, so the package tab has to be asked for after
  // the push.
  if (UIShop* shop = game.Push<UIShop>(Constants::kPREFAB_UI_SHOP)) shop->Notify(UIShop::kNOTIFY::ShowPackageTab);
}

void UIShopSpecialPopup::OnEscapeEvent() {
  AnalyticsManager::Instance().BannerShopCondition();
  GameManager::Instance().Pop<UIShopSpecialPopup>();
}

}  // namespace Vantor
