#pragma once
// UICaseFileIntimacy: a character's intimacy gauge on the profile page: the filled part of the
// current stretch and the level.

#include "client/core/vt_object.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UICaseFileIntimacy : public Vantor::VtObject {
 public:
  // Bundle text of the level.
  static constexpr int kTEXT_LEVEL = 623501;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_SpriteOfGuage", &UICaseFileIntimacy::m_SpriteOfGuage);
    t.Field("m_LabelOfLevel", &UICaseFileIntimacy::m_LabelOfLevel);
  }

  void UpdateUI(int charCode);

  [[nodiscard]] float Fill() const { return m_SpriteOfGuage != nullptr ? m_SpriteOfGuage->fillAmount : 0; }
  [[nodiscard]] std::string Level() const { return m_LabelOfLevel != nullptr ? m_LabelOfLevel->text() : ""; }

 private:
  engine::UISprite* m_SpriteOfGuage = nullptr;
  engine::UILabel* m_LabelOfLevel = nullptr;
};
