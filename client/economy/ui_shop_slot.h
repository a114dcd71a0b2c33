#pragma once
// The shop's two slot kinds, both pooled: UIShopItemSlot (the item tab: picture, name,
// description and price, or a free social-page reward) and UIShopPackageSlot (the package and
// costume tabs: one picture). A slot shows its sold-out cover and takes its grid name from the
// sold-out state, so the grid puts what can still be bought first.

#include <cstdint>
#include <functional>

#include "client/core/vt_object.h"
#include "client/data/table_records.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UIBaseShopSlot : public VtObject {
 public:
  using TouchCallback = std::function<void(const SHOP_DATA&)>;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_RootOfSoldOut", &UIBaseShopSlot::m_RootOfSoldOut);
    t.Handler("OnBtn", &UIBaseShopSlot::OnBtn);
  }

  void Setup(const SHOP_DATA& data, TouchCallback touch);
  // Refreshes the sold-out cover and the grid name.
  virtual void UpdateUI();
  virtual void OnBtn() {}

  [[nodiscard]] const SHOP_DATA* Data() const { return m_Data; }
  [[nodiscard]] bool IsSoldOut() const { return m_bSoldOut; }

 protected:
  [[nodiscard]] virtual bool PackageRules() const = 0;
  virtual void Fill() = 0;
  void SetPicture(engine::UISprite* sprite) const;
  void Clear();

  engine::SceneObject* m_RootOfSoldOut = nullptr;
  const SHOP_DATA* m_Data = nullptr;
  TouchCallback m_TouchCallback;
  bool m_bSoldOut = false;
};

class UIShopItemSlot : public UIBaseShopSlot {
 public:
  static constexpr int kTEXT_KEY_DESC = 3004;
  static constexpr int kTEXT_CLOVER_DESC = 3003;
  static constexpr int kTEXT_REMOVE_AD_DESC = 3005;
  static constexpr int kTEXT_BUY = 3006;
  static constexpr int kTEXT_FREE = 3008;
  static constexpr int kTEXT_SOLD_OUT = 50010;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseShopSlot>();
    t.Field("m_LabelOfName", &UIShopItemSlot::m_LabelOfName);
    t.Field("m_LabelOfDesc", &UIShopItemSlot::m_LabelOfDesc);
    t.Field("m_LabelOfPrice", &UIShopItemSlot::m_LabelOfPrice);
    t.Field("m_SpriteOfItem", &UIShopItemSlot::m_SpriteOfItem);
    t.Field("m_LabelOfPriceStatus", &UIShopItemSlot::m_LabelOfPriceStatus);
  }

  void OnBtn() override;
  void DisposeObject() override;

  [[nodiscard]] std::string Price() const { return m_LabelOfPrice ? m_LabelOfPrice->text() : ""; }
  [[nodiscard]] std::string Description() const { return m_LabelOfDesc ? m_LabelOfDesc->text() : ""; }
  // The reward of a social-page visit: granted at the next gain of focus after the visit.
  void OnSocialFocus(bool focus);

 protected:
  [[nodiscard]] bool PackageRules() const override { return false; }
  void Fill() override;

 private:
  void Unsubscribe();

  engine::UILabel* m_LabelOfName = nullptr;
  engine::UILabel* m_LabelOfDesc = nullptr;
  engine::UILabel* m_LabelOfPrice = nullptr;
  engine::UISprite* m_SpriteOfItem = nullptr;
  engine::UILabel* m_LabelOfPriceStatus = nullptr;
  int m_FocusEvent = 0;
};

class UIShopPackageSlot : public UIBaseShopSlot {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseShopSlot>();
    t.Field("m_SpriteOfPackage", &UIShopPackageSlot::m_SpriteOfPackage);
    t.Field("m_LabelOfName", &UIShopPackageSlot::m_LabelOfName);
    t.Field("m_LabelOfPrice", &UIShopPackageSlot::m_LabelOfPrice);
  }

  void OnBtn() override;
  void DisposeObject() override;

 protected:
  [[nodiscard]] bool PackageRules() const override { return true; }
  void Fill() override;

 private:
  engine::UISprite* m_SpriteOfPackage = nullptr;
  // The banners carry no words: the name and the store's price are written over them.
  engine::UILabel* m_LabelOfName = nullptr;
  engine::UILabel* m_LabelOfPrice = nullptr;
};

}  // namespace Vantor
