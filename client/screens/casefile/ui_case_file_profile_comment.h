/*
 * UpdateUI fills a popped row from one PROFILE_COMMENT_DATA and shows it, and DisposeObject hands
 * it back, so a row has to be filled again after each pop. Describe binds the two template parts
 * it writes to.
 */
#pragma once
// UICaseFileProfileComment: one row of a profile, pooled: who says it (their thumbnail) and what.

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UICaseFileProfileComment : public Vantor::VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_SpriteOfIcon", &UICaseFileProfileComment::m_SpriteOfIcon);
    t.Field("m_LabelOfComment", &UICaseFileProfileComment::m_LabelOfComment);
  }

  void UpdateUI(const Vantor::PROFILE_COMMENT_DATA& data);
  // Back to the pool.
  void DisposeObject() override;

  // Reads back the sprite name set by UpdateUI, or empty text when the template bound no sprite.
  [[nodiscard]] std::string Icon() const {
    return m_SpriteOfIcon != nullptr ? m_SpriteOfIcon->spriteName() : "";
  }
  [[nodiscard]] std::string Comment() const {
    return m_LabelOfComment != nullptr ? m_LabelOfComment->text() : "";
  }

 private:
  engine::UISprite* m_SpriteOfIcon = nullptr;
  engine::UILabel* m_LabelOfComment = nullptr;
};
