#pragma once
// UICaution: the notice a new player sees once before the first episode. It fades in, stays, fades
// out and pops itself; closing it tells the lobby to start the prologue.

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/basic_sprite.h"
#include "platform/ui/label.h"

class UICaution : public Vantor::VtLayer {
 public:
  // The lobby's code that starts the prologue; it travels by name.
  VT_VALUED_MEMBER_ENUM(kLOBBY_NOTIFY, int, Play = 2)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("kFADE_TIME", &UICaution::kFADE_TIME);
    t.Field("kSTAY", &UICaution::kSTAY);
    t.Field("m_Sprite", &UICaution::m_Sprite);
    t.Field("m_Label", &UICaution::m_Label);
  }

  // Swallows the back key, starts transparent and runs the show.
  void Initialization() override;
  void DisposeObject() override;

  [[nodiscard]] float Alpha() const;

  float kFADE_TIME = 1;
  float kSTAY = 1;

 private:
  engine::Task ShowTask();
  void SetAlpha(float a);

  engine::UIBasicSprite* m_Sprite = nullptr;
  engine::UILabel* m_Label = nullptr;
};
