/*
 * Declares the panel as pairs of widgets registered by name, plus the two choices they stand for.
 * UpdateUI stores the choices and a callback; a touch handler passes its side's choice to Touch,
 * which calls back with the panel and that choice, while paying and closing are left to the owner.
 * The owner answers with UpdatePrice after a purchase or DisposeObject after a pick. A side
 * without a choice holds a null pointer and ignores touches.
 */
#pragma once
// UISelectImage: two pictures side by side for an image choice. The first choice fills the left
// side, every later one the right side (so of three, the second is never shown). Touches wait for
// the panel's entry animation.

#include <functional>
#include <memory>

#include "client/core/ui_tween_alpha.h"
#include "client/core/vt_object.h"
#include "client/vn/select_data.h"
#include "client/vn/presenters.h"
#include "platform/ui/animation.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UISelectImage : public VtObject {
 public:
  using TouchCallback = std::function<void(UISelectImage&, const std::shared_ptr<SELECT_DATA>&)>;

  // Members and handlers are registered under these strings; renaming a member in C++ does not
  // change its string.
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_TextureOfLeft", &UISelectImage::m_TextureOfLeft);
    t.Field("m_TextureOfRight", &UISelectImage::m_TextureOfRight);
    t.Field("m_RootOfPriceLeft", &UISelectImage::m_RootOfPriceLeft);
    t.Field("m_RootOfPriceRight", &UISelectImage::m_RootOfPriceRight);
    t.Field("m_LabelOfPriceLeft", &UISelectImage::m_LabelOfPriceLeft);
    t.Field("m_LabelOfPriceRight", &UISelectImage::m_LabelOfPriceRight);
    t.Field("m_LabelOfTextLeft", &UISelectImage::m_LabelOfTextLeft);
    t.Field("m_LabelOfTextRight", &UISelectImage::m_LabelOfTextRight);
    t.Field("m_TweenAlphaLeft", &UISelectImage::m_TweenAlphaLeft);
    t.Field("m_TweenAlphaRight", &UISelectImage::m_TweenAlphaRight);
    t.Field("m_SpriteOfLightLeft", &UISelectImage::m_SpriteOfLightLeft);
    t.Field("m_SpriteOfLightLeft2", &UISelectImage::m_SpriteOfLightLeft2);
    t.Field("m_SpriteOfLightLeft3", &UISelectImage::m_SpriteOfLightLeft3);
    t.Field("m_SpriteOfLightRight", &UISelectImage::m_SpriteOfLightRight);
    t.Field("m_SpriteOfLightRight2", &UISelectImage::m_SpriteOfLightRight2);
    t.Field("m_SpriteOfLightRight3", &UISelectImage::m_SpriteOfLightRight3);
    t.Field("m_Animation", &UISelectImage::m_Animation);
    t.Handler("OnTouchLeft", &UISelectImage::OnTouchLeft);
    t.Handler("OnTouchRight", &UISelectImage::OnTouchRight);
    t.Handler("OnEntryEnd", &UISelectImage::OnEntryEnd);
  }

  // choices may be empty, and its entries may be null or plain VN_SELECT_DATA: AsSelectData turns
  // each into a SELECT_DATA.
  void UpdateUI(const VNSelectList& choices, TouchCallback callback);
  // The price and frames of the side that shows this choice.
  void UpdatePrice(const SELECT_DATA& choice);
  // Before the first UpdateUI and after DisposeObject the pointer is null, and the touch does
  // nothing.
  void OnTouchLeft() { Touch(m_DataOfLeft); }
  void OnTouchRight() { Touch(m_DataOfRight); }
  // The entry animation's last event.
  void OnEntryEnd();
  void DisposeObject() override;

  [[nodiscard]] const std::shared_ptr<SELECT_DATA>& Left() const { return m_DataOfLeft; }
  [[nodiscard]] const std::shared_ptr<SELECT_DATA>& Right() const { return m_DataOfRight; }
  // Also true for an empty group, since UpdateUI starts from true and a price clears it.
  [[nodiscard]] bool IsAllFree() const { return m_IsAllFree; }
  [[nodiscard]] bool IsPriceShown(bool left) const;
  [[nodiscard]] std::string FrameSprite(bool left, int which) const;
  // A panel without an animation does not count as entering, so it takes touches at once.
  [[nodiscard]] bool IsEntering() const { return m_Animation != nullptr && m_Animation->isPlaying(); }

 private:
  // Plain pointers to one side's widgets, made afresh by SideOf for each use; it owns nothing, and
  // a pointer may be null.
  struct Side {
    engine::UITexture* picture;
    engine::SceneObject* priceRoot;
    engine::UILabel* price;
    engine::UILabel* text;
    UITweenAlpha* tween;
    // FillSide sets the first light to alpha 0; the second and third share one frame sprite.
    engine::UISprite* lights[3];
  };
  [[nodiscard]] Side SideOf(bool left) const;
  void FillSide(bool left, const SELECT_DATA& choice);
  void Touch(const std::shared_ptr<SELECT_DATA>& choice);

  engine::UITexture* m_TextureOfLeft = nullptr;
  engine::UITexture* m_TextureOfRight = nullptr;
  engine::SceneObject* m_RootOfPriceLeft = nullptr;
  engine::SceneObject* m_RootOfPriceRight = nullptr;
  engine::UILabel* m_LabelOfPriceLeft = nullptr;
  engine::UILabel* m_LabelOfPriceRight = nullptr;
  engine::UILabel* m_LabelOfTextLeft = nullptr;
  engine::UILabel* m_LabelOfTextRight = nullptr;
  UITweenAlpha* m_TweenAlphaLeft = nullptr;
  UITweenAlpha* m_TweenAlphaRight = nullptr;
  engine::UISprite* m_SpriteOfLightLeft = nullptr;
  engine::UISprite* m_SpriteOfLightLeft2 = nullptr;
  engine::UISprite* m_SpriteOfLightLeft3 = nullptr;
  engine::UISprite* m_SpriteOfLightRight = nullptr;
  engine::UISprite* m_SpriteOfLightRight2 = nullptr;
  engine::UISprite* m_SpriteOfLightRight3 = nullptr;
  engine::Animation* m_Animation = nullptr;
  // Shared ownership lets a choice outlive its time on the panel, as when a purchase reply arrives
  // after DisposeObject has cleared both sides.
  std::shared_ptr<SELECT_DATA> m_DataOfLeft;
  std::shared_ptr<SELECT_DATA> m_DataOfRight;
  bool m_IsAllFree = true;
  // Set by UpdateUI and emptied by DisposeObject, so a pooled panel does not call a former owner.
  TouchCallback m_TouchCallback;
};

}  // namespace Vantor
