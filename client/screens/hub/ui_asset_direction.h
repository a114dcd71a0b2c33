#pragma once
// UIAssetDirection: the pooled marker that floats up beside a counter with the amount gained or
// lost ("+30", "-1") and the item's icon. Its animation's end event returns it to the pool.

#include "client/core/vt_object.h"
#include "platform/ui/animation.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UIAssetDirection : public Vantor::VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_SpriteIcon", &UIAssetDirection::m_SpriteIcon);
    t.Field("m_LabelQTY", &UIAssetDirection::m_LabelQTY);
    t.Field("m_Animation", &UIAssetDirection::m_Animation);
    t.Handler("END_ANIMATION", &UIAssetDirection::DisposeObject);
  }

  // Icon "ITEM_<code>" at its own size, the signed quantity, then shows and plays the float.
  void UpdateUI(int itemCode, int qty);
  // Back to the pool.
  void DisposeObject() override;

  [[nodiscard]] engine::UISprite* Icon() const { return m_SpriteIcon; }
  [[nodiscard]] engine::UILabel* Label() const { return m_LabelQTY; }

 private:
  engine::UISprite* m_SpriteIcon = nullptr;
  engine::UILabel* m_LabelQTY = nullptr;
  engine::Animation* m_Animation = nullptr;  // optional: without one the marker stays until disposed
};
