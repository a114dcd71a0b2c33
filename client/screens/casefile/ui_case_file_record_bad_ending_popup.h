/*
 * Shows one BAD_ENDING_DATA row. The bad-ending card pushes the popup and calls UpdateUI from the
 * push callback, and both the close button and the back key end in OnEscapeEvent, which pops it.
 */
#pragma once
// UICaseFileRecordBadEndingPopup: a collected bad ending's name, what happened, and who was there.

#include "client/core/vt_object.h"
#include "client/data/direction_records.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

class UICaseFileRecordBadEndingPopup : public Vantor::VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_LabelOfName", &UICaseFileRecordBadEndingPopup::m_LabelOfName);
    t.Field("m_LabelOfDesc", &UICaseFileRecordBadEndingPopup::m_LabelOfDesc);
    t.Field("m_SpriteOfChar", &UICaseFileRecordBadEndingPopup::m_SpriteOfChar);
    t.Handler("OnTouchClose", &UICaseFileRecordBadEndingPopup::OnEscapeEvent);
  }

  void Initialization() override;
  // Writes the name only when the row's story is complete; the description and the sprite are set
  // in either case.
  void UpdateUI(const Vantor::BAD_ENDING_DATA& row);
  void OnEscapeEvent() override;

  [[nodiscard]] std::string Name() const { return m_LabelOfName != nullptr ? m_LabelOfName->text() : ""; }
  [[nodiscard]] std::string Desc() const { return m_LabelOfDesc != nullptr ? m_LabelOfDesc->text() : ""; }
  // A sprite name such as "bad_char_3", made from CHAR_CODE without padding.
  [[nodiscard]] std::string Char() const {
    return m_SpriteOfChar != nullptr ? m_SpriteOfChar->spriteName() : "";
  }

 private:
  engine::UILabel* m_LabelOfName = nullptr;
  engine::UILabel* m_LabelOfDesc = nullptr;
  engine::UISprite* m_SpriteOfChar = nullptr;
};
