/*
 * Holds the page's state: the open tab, the cards popped for each list and the template parts
 * bound by Describe. Both button handlers lead to ShowTab, the one place that changes the tab,
 * while the Create and Dispose pairs fill and empty the lists. The cards are borrowed from pools
 * and go back through their own DisposeObject.
 */
#pragma once
// UICaseFileRecord: the record page of the case file: one card per collectable ending (a scene
// number), collected or locked, in two lists: endings and bad endings, with the count collected.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/basic_sprite.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

class UICaseFileRecordEndingSlot;
class UICaseFileRecordBadEndingSlot;

class UICaseFileRecord : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kTAB, None, Ending, BadEnding)
  // Bundle text of the count.
  static constexpr int kTEXT_COUNT = 623001;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_GridOfEnding", &UICaseFileRecord::m_GridOfEnding);
    t.Field("m_GridOfBadEnding", &UICaseFileRecord::m_GridOfBadEnding);
    t.Field("m_ScrollView", &UICaseFileRecord::m_ScrollView);
    t.Field("m_SpriteOfEndingBG", &UICaseFileRecord::m_SpriteOfEndingBG);
    t.Field("m_SpriteOfBadEndingBG", &UICaseFileRecord::m_SpriteOfBadEndingBG);
    t.Field("m_LabelOfCount", &UICaseFileRecord::m_LabelOfCount);
    t.Handler("OnBtnEnding", &UICaseFileRecord::OnBtnEnding);
    t.Handler("OnBtnBadEnding", &UICaseFileRecord::OnBtnBadEnding);
  }

  void Initialization() override;
  void DisposeObject() override;
  void UpdateCount();
  void ShowTab(kTAB tab);
  void OnBtnEnding() { ShowTab(kTAB::Ending); }
  void OnBtnBadEnding() { ShowTab(kTAB::BadEnding); }
  void CreateEndingSlot();
  void CreateBadEndingSlot();
  void DisposeEndingUI();
  void DisposeBadEndingUI();
  // The back key closes the page and the case file.
  void OnEscapeEvent() override;

  [[nodiscard]] kTAB Tab() const { return m_Tab; }
  [[nodiscard]] const std::vector<UICaseFileRecordEndingSlot*>& Endings() const { return m_ListOfEnding; }
  [[nodiscard]] const std::vector<UICaseFileRecordBadEndingSlot*>& BadEndings() const {
    return m_ListOfBadEnding;
  }
  [[nodiscard]] std::string Count() const { return m_LabelOfCount != nullptr ? m_LabelOfCount->text() : ""; }

 private:
  void Settle(engine::UIGrid* shown, engine::UIGrid* hidden);

  // Starts at None so that the first ShowTab(Ending) sees a change and builds the list; starting
  // at Ending, it would return early and leave the page empty.
  kTAB m_Tab = kTAB::None;
  // Borrowed cards: a pointer is good until that card's DisposeObject, after which the pool may
  // hand the card to another user.
  std::vector<UICaseFileRecordEndingSlot*> m_ListOfEnding;
  std::vector<UICaseFileRecordBadEndingSlot*> m_ListOfBadEnding;
  // Each of these parts may be null. Without its grid a list pins its cards to the page's own
  // transform; for the others the step is skipped.
  engine::UIGrid* m_GridOfEnding = nullptr;
  engine::UIGrid* m_GridOfBadEnding = nullptr;
  engine::UIScrollView* m_ScrollView = nullptr;
  engine::UIBasicSprite* m_SpriteOfEndingBG = nullptr;
  engine::UIBasicSprite* m_SpriteOfBadEndingBG = nullptr;
  engine::UILabel* m_LabelOfCount = nullptr;
};
