/*
 * Binds a shop row to a pooled slot, fills its labels and picture, and handles its touch. Setup
 * stores the row, then calls the subclass's Fill for the fixed content and UpdateUI for the
 * sold-out state, which can be refreshed alone later. Paid rows go back to the shop through the
 * touch callback, while free item rows open a social page and request their reward when focus
 * returns. Disposal clears the row before the slot goes back to its pool.
 */
#include "client/economy/ui_shop_slot.h"

#include "client/bridges/vt_facebook.h"
#include "client/bridges/vt_twitter.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/text_format.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/iap_manager.h"
#include "client/economy/shop_rules.h"
#include "client/economy/ui_shop.h"
#include "client/net/network_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIShopItemSlot, "UIShopItemSlot")
VT_REGISTER_COMPONENT(Vantor::UIShopPackageSlot, "UIShopPackageSlot")

namespace Vantor {
namespace {

// Without an IAPManager the count is 0, so a slot can still be drawn; StorePrice likewise gives an
// empty text.
int PurchasedCount(int productId) {
  return IAPManager::HasInstance() ? IAPManager::Instance().GetPurchasedCount(productId) : 0;
}

std::string BundleText(int code) { return TextManager::Instance().GetBundleText(code); }

std::string StorePrice(int productId) {
  return IAPManager::HasInstance() ? IAPManager::Instance().GetProductPriceString(std::to_string(productId))
                                   : std::string();
}

}  // namespace

// The row must be stored first: both Fill versions dereference m_Data without a check.
void UIBaseShopSlot::Setup(const SHOP_DATA& data, TouchCallback touch) {
  m_Data = &data;
  m_TouchCallback = std::move(touch);
  Fill();
  UpdateUI();
  Show();
}

// Also called on its own after a purchase. A slot that has been cleared has no row and is left
// alone.
void UIBaseShopSlot::UpdateUI() {
  if (m_Data == nullptr) return;
  m_bSoldOut = ShopRules::IsSoldOut(*m_Data, DataManager::Instance(), PurchasedCount, PackageRules());
  if (m_RootOfSoldOut != nullptr) m_RootOfSoldOut->SetActive(m_bSoldOut);
  gameObject().SetName(ShopRules::SlotName(*m_Data, m_bSoldOut));
}

void UIBaseShopSlot::SetPicture(engine::UISprite* sprite) const {
  if (sprite == nullptr || m_Data == nullptr) return;
  sprite->SetAtlas(LoadBundleUIAtlas(kBUNDLE::Atlas, "Atlas/Shop", ".prefab"));
  sprite->SetSpriteName(std::to_string(m_Data->INDEX));
  sprite->MakePixelPerfect();
}

void UIBaseShopSlot::Clear() {
  m_Data = nullptr;
  m_TouchCallback = nullptr;
  m_bSoldOut = false;
}

// ---- item tab ----

void UIShopItemSlot::Fill() {
  SetPicture(m_SpriteOfItem);
  if (m_LabelOfName != nullptr) m_LabelOfName->SetText(BundleText(m_Data->INDEX));
  // A row with no items yields a default ITEM_DATA, since front() on an empty vector is undefined.
  const ITEM_DATA first = m_Data->ITEM.empty() ? ITEM_DATA{} : m_Data->ITEM.front();
  int desc = 0;
  if (first.INDEX == Constants::kITEM_KEY) desc = kTEXT_KEY_DESC;
  if (first.INDEX == Constants::kITEM_CLOVER) desc = kTEXT_CLOVER_DESC;
  if (first.INDEX == Constants::kITEM_REMOVE_AD) desc = kTEXT_REMOVE_AD_DESC;
  if (m_LabelOfDesc != nullptr)
    m_LabelOfDesc->SetText(desc != 0 ? FormatText(BundleText(desc), {std::to_string(first.QTY)}) : "");
  // A nonzero ADS marks a free row. Its price label shows the reward quantity, so a reward of 5
  // reads "5" beside the free text, where a paid row shows the store's price.
  const bool free = m_Data->ADS != 0;
  const std::string price = free ? std::to_string(first.QTY) : StorePrice(m_Data->AOS_ID);
  if (m_LabelOfPrice != nullptr) m_LabelOfPrice->SetText(price);
  if (m_LabelOfPriceStatus != nullptr) m_LabelOfPriceStatus->SetText(BundleText(free ? kTEXT_FREE : kTEXT_BUY));
}

void UIShopItemSlot::OnBtn() {
  if (m_Data == nullptr) return;
  if (m_bSoldOut) {
    if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(kTEXT_SOLD_OUT, 0, false);
    return;
  }
  if (m_Data->ADS == 0) {
    if (m_TouchCallback) m_TouchCallback(*m_Data);
    return;
  }
  // An id of 0 means no subscription. Touching again before the reward is requested opens the page
  // again but does not subscribe twice.
  if (m_FocusEvent == 0) {
    engine::Ref<UIShopItemSlot> self(this);
    m_FocusEvent = GameManager::Instance().AddApplicationFocusEvent([self](bool focus) {
      if (self) self->OnSocialFocus(focus);
    });
  }
  if (m_Data->INDEX == Constants::kSHOP_FACEBOOK) Fablemint::VtFacebook::Instance().OpenURL();
  if (m_Data->INDEX == Constants::kSHOP_TWITTER) VtTwitter::Instance().OpenURL();
}

// Losing focus is ignored, as that is the player leaving for the page. The subscription is dropped
// before the request, so later focus changes do not send it again.
void UIShopItemSlot::OnSocialFocus(bool focus) {
  if (!focus || m_Data == nullptr) return;
  Unsubscribe();
  // The slot may be back in the pool with m_Data cleared when the answer comes, so the callback
  // keeps its own row pointer and touches the slot only through the Ref.
  const SHOP_DATA* row = m_Data;
  const std::int64_t at = NetworkManager::Instance().GetCurrentUTCTime();
  engine::Ref<UIShopItemSlot> self(this);
  NetworkManager::Instance().ReqPurchase(
      *row, "", false,
      [self, row, at] {
        GameManager::Instance().Notify<UIShop>(UIShop::kNOTIFY::Refresh);
        IAPManager::Instance().AddReceipt(std::to_string(row->AOS_ID), "", at);
        if (self) self->UpdateUI();
      },
      0);
}

void UIShopItemSlot::Unsubscribe() {
  if (m_FocusEvent != 0 && GameManager::HasInstance())
    GameManager::Instance().RemoveApplicationFocusEvent(m_FocusEvent);
  m_FocusEvent = 0;
}

// The focus subscription ends first, or a pooled slot could still react to focus. Pushing comes
// last, once the slot holds no row or callback.
void UIShopItemSlot::DisposeObject() {
  Unsubscribe();
  Clear();
  VtObject::DisposeObject();
  PoolManager::Instance().Push<UIShopItemSlot>(this);
}

// ---- package and costume tabs ----

void UIShopPackageSlot::Fill() {
  SetPicture(m_SpriteOfPackage);
  if (m_LabelOfName != nullptr) m_LabelOfName->SetText(BundleText(m_Data->INDEX));
  if (m_LabelOfPrice != nullptr) m_LabelOfPrice->SetText(StorePrice(m_Data->AOS_ID));
}

// A sold-out package ignores the touch silently, whereas a sold-out item slot shows a toast.
void UIShopPackageSlot::OnBtn() {
  if (m_Data == nullptr || m_bSoldOut) return;
  if (m_TouchCallback) m_TouchCallback(*m_Data);
}

void UIShopPackageSlot::DisposeObject() {
  Clear();
  VtObject::DisposeObject();
  PoolManager::Instance().Push<UIShopPackageSlot>(this);
}

}  // namespace Vantor
