#pragma once
// UIShop: the shop layer with its three tabs (packages, items, costumes). A tab lists the rows of
// the shop table that are on sale now; touching one asks to buy it and hands the store product to
// IAPManager. The purchase flow notifies Refresh once the server has the purchase, and sold-out
// rows move behind the others.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/table_records.h"
#include "platform/ui/grid.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toggle.h"

namespace Vantor {

class UIBaseShopSlot;

class UIShop : public VtLayer {
 public:
  VT_MEMBER_ENUM(kTAB, None, Package, Item, Costume)
  VT_MEMBER_ENUM(kNOTIFY, Refresh, ShowPackageTab)
  static constexpr float kPACKAGE_CELL_HEIGHT = 230;
  static constexpr float kCOSTUME_CELL_HEIGHT = 294;
  static constexpr int kTEXT_BUY_QUESTION = 3007;
  static constexpr int kTEXT_ALL_IN_ONE_QUESTION = 51059;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_ScrollView", &UIShop::m_ScrollView);
    t.Field("m_GridOfItem", &UIShop::m_GridOfItem);
    t.Field("m_GridOfPackage", &UIShop::m_GridOfPackage);
    t.Field("m_ToggleOfTab", &UIShop::m_ToggleOfTab);
    t.Handler("OnTouchCostume", &UIShop::OnTouchCostume);
    t.Handler("OnTouchPackageItem", &UIShop::OnTouchPackageItem);
    t.Handler("OnTouchCashItem", &UIShop::OnTouchCashItem);
    t.Handler("OnBtnClose", &UIShop::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  void OnEscapeEvent() override;

  void UpdateTab(kTAB tab);
  void OnTouchCostume() { UpdateTab(kTAB::Costume); }
  void OnTouchPackageItem() { UpdateTab(kTAB::Package); }
  void OnTouchCashItem() { UpdateTab(kTAB::Item); }
  void OnSelectedPayment(const SHOP_DATA& data);

  [[nodiscard]] kTAB Tab() const { return m_Tab; }
  [[nodiscard]] const std::vector<UIBaseShopSlot*>& Slots() const { return m_List; }
  [[nodiscard]] const SHOP_DATA* Selected() const { return m_SelectedShopData; }

 private:
  void ReturnSlots();
  void Relayout();

  engine::UIScrollView* m_ScrollView = nullptr;
  engine::UIGrid* m_GridOfItem = nullptr;
  engine::UIGrid* m_GridOfPackage = nullptr;
  std::vector<engine::UIToggle*> m_ToggleOfTab;  // package, item, costume
  kTAB m_Tab = kTAB::None;
  std::vector<UIBaseShopSlot*> m_List;
  const SHOP_DATA* m_SelectedShopData = nullptr;
};

// The lobby's offer of the special package, once per run while it can be bought.
class UIShopSpecialPopup : public VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Handler("OnBtnShop", &UIShopSpecialPopup::OnBtnShop);
    t.Handler("OnBtnClose", &UIShopSpecialPopup::OnEscapeEvent);
  }
  void Initialization() override;
  void OnBtnShop();
  void OnEscapeEvent() override;
};

}  // namespace Vantor
