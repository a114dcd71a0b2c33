/*
 * Both kinds of card live the same way: popped by the record page, filled by UpdateUI, touched
 * through the handlers registered in Describe, and returned by DisposeObject. Each keeps a copy of
 * its table row and whether that row's story was complete when the card was filled. That answer is
 * not refreshed by itself: a story completed later shows only after another UpdateUI.
 */
#pragma once
// The cards of the record page, pooled: an ending (its picture, number and name, opening its
// illustration and replaying it once collected) and a bad ending (opening its description once
// collected). A card not collected shows its lock and says so when touched.

#include <optional>

#include "client/core/vt_object.h"
#include "client/data/direction_records.h"
#include "platform/ui/label.h"
#include "platform/ui/texture.h"

class UICaseFileRecordEndingSlot : public Vantor::VtObject {
 public:
  // Bundle texts: a card's number, an unknown name, the note on a locked card.
  static constexpr int kTEXT_NUM = 623102;
  // Stands in for the name of an ending not yet collected; the bad-ending card uses it too.
  static constexpr int kTEXT_UNKNOWN = 623200;
  // Toast text for both kinds of card.
  static constexpr int kTEXT_LOCKED = 623399;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_Texture", &UICaseFileRecordEndingSlot::m_Texture);
    t.Field("m_TextureOfHiddenLock", &UICaseFileRecordEndingSlot::m_TextureOfHiddenLock);
    t.Field("m_LabelOfNum", &UICaseFileRecordEndingSlot::m_LabelOfNum);
    t.Field("m_LabelOfName", &UICaseFileRecordEndingSlot::m_LabelOfName);
    t.Field("m_RootOfLock", &UICaseFileRecordEndingSlot::m_RootOfLock);
    t.Field("m_RootOfShare", &UICaseFileRecordEndingSlot::m_RootOfShare);
    t.Handler("OnBtn", &UICaseFileRecordEndingSlot::OnBtn);
    t.Handler("OnBtnReplay", &UICaseFileRecordEndingSlot::OnBtnReplay);
  }

  void UpdateUI(const Vantor::ENDING_SEQ_DATA& row);
  // Picks the picture from m_Data and m_bCollected, so both must be set before the call; without a
  // row it does nothing.
  void UpdateTexture();
  void UpdateSharedButton(bool active);
  void OnBtn();
  // Ignored on a locked card; the case file closes only when the replay hook reports success.
  void OnBtnReplay();
  void DisposeObject() override;

  [[nodiscard]] const std::optional<Vantor::ENDING_SEQ_DATA>& Data() const { return m_Data; }
  [[nodiscard]] bool IsCollected() const { return m_bCollected; }
  [[nodiscard]] bool IsLockShown() const { return m_RootOfLock != nullptr && m_RootOfLock->activeSelf(); }
  [[nodiscard]] bool IsShareShown() const { return m_RootOfShare != nullptr && m_RootOfShare->activeSelf(); }
  [[nodiscard]] std::string Num() const { return m_LabelOfNum != nullptr ? m_LabelOfNum->text() : ""; }
  [[nodiscard]] std::string Name() const { return m_LabelOfName != nullptr ? m_LabelOfName->text() : ""; }

 private:
  // Empty from DisposeObject until the next UpdateUI; the touch handlers do nothing while it is
  // empty.
  std::optional<Vantor::ENDING_SEQ_DATA> m_Data;
  // Set in UpdateUI from HasCompleteStory(INDEX); it has no meaning while m_Data is empty.
  bool m_bCollected = false;
  engine::UITexture* m_Texture = nullptr;
  engine::UITexture* m_TextureOfHiddenLock = nullptr;
  engine::UILabel* m_LabelOfNum = nullptr;
  engine::UILabel* m_LabelOfName = nullptr;
  engine::SceneObject* m_RootOfLock = nullptr;
  engine::SceneObject* m_RootOfShare = nullptr;
};

class UICaseFileRecordBadEndingSlot : public Vantor::VtObject {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_LabelOfNum", &UICaseFileRecordBadEndingSlot::m_LabelOfNum);
    t.Field("m_LabelOfName", &UICaseFileRecordBadEndingSlot::m_LabelOfName);
    t.Field("m_RootOfLock", &UICaseFileRecordBadEndingSlot::m_RootOfLock);
    t.Field("m_RootOfUnlock", &UICaseFileRecordBadEndingSlot::m_RootOfUnlock);
    t.Handler("OnBtn", &UICaseFileRecordBadEndingSlot::OnBtn);
  }

  void UpdateUI(const Vantor::BAD_ENDING_DATA& row);
  void OnBtn();
  void DisposeObject() override;

  [[nodiscard]] const std::optional<Vantor::BAD_ENDING_DATA>& Data() const { return m_Data; }
  [[nodiscard]] bool IsCollected() const { return m_bCollected; }
  [[nodiscard]] std::string Name() const { return m_LabelOfName != nullptr ? m_LabelOfName->text() : ""; }

 private:
  std::optional<Vantor::BAD_ENDING_DATA> m_Data;
  // The same test as on the ending card, but keyed by BAD_INDEX.
  bool m_bCollected = false;
  engine::UILabel* m_LabelOfNum = nullptr;
  engine::UILabel* m_LabelOfName = nullptr;
  engine::SceneObject* m_RootOfLock = nullptr;
  // Counterpart of m_RootOfLock: UpdateUI shows one and hides the other.
  engine::SceneObject* m_RootOfUnlock = nullptr;
};
