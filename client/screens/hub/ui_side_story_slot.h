#pragma once
// UISideStorySlot: one side story in the list. It shows whether the story is owned, buyable (one of
// its conditions holds) or locked, and its button does what that state allows: open the popup to
// play or to buy, or tell a locked story's hint.

#include <functional>
#include <string>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/direction_records.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class DataManager;

class UISideStorySlot : public VtObject {
 public:
  VT_VALUED_MEMBER_ENUM(kNEED_TYPE, int, MainStory = 1, NormalEnding = 2, CutScene = 3, Select = 4,
                        HiddenStory = 5, HappyStory = 6, BadStory = 7)
  VT_MEMBER_ENUM(kSTATE, Locked, Buyable, Owned)

  // Bundle texts: the locked name, the hint toast, and the hints of hidden and happy stories.
  static constexpr int kTEXT_LOCKED_NAME = 623200;
  static constexpr int kTEXT_HINT_TOAST = 630002;
  static constexpr int kTEXT_HINT_BASE = 640000;
  static constexpr int kTEXT_HINT_HIDDEN = 640001;
  static constexpr int kTEXT_HINT_HAPPY = 640002;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_RootOfLock", &UISideStorySlot::m_RootOfLock);
    t.Field("m_RootOfUnlock", &UISideStorySlot::m_RootOfUnlock);
    t.Field("m_LabelOfNo", &UISideStorySlot::m_LabelOfNo);
    t.Field("m_LabelOfName", &UISideStorySlot::m_LabelOfName);
    t.Field("m_SpriteOfThumbnail", &UISideStorySlot::m_SpriteOfThumbnail);
    t.Handler("OnBtn", &UISideStorySlot::OnBtn);
  }

  // Whether one of the row's conditions holds for the player now.
  [[nodiscard]] static bool IsBuyable(const DIRECTION_SEQ_DATA& row, const DataManager& data);
  [[nodiscard]] static kSTATE StateOf(const DIRECTION_SEQ_DATA& row, const DataManager& data);
  // The bundle text of a locked row's hint.
  [[nodiscard]] static int HintText(const DIRECTION_SEQ_DATA& row);

  void UpdateUI(const DIRECTION_SEQ_DATA& row);
  void OnBtn();
  void OnBtnPlayPopup();
  void OnBtnAvailableForPurchase();
  void OnBtnUnableToPurchase();
  void DisposeObject() override;

  [[nodiscard]] const DIRECTION_SEQ_DATA* Data() const { return m_Data; }
  [[nodiscard]] kSTATE State() const { return m_State; }
  [[nodiscard]] std::string Name() const { return m_LabelOfName != nullptr ? m_LabelOfName->text() : ""; }
  [[nodiscard]] std::string Thumbnail() const {
    return m_SpriteOfThumbnail != nullptr ? m_SpriteOfThumbnail->spriteName() : "";
  }

 private:
  void OpenPopup(bool buyView);

  engine::SceneObject* m_RootOfLock = nullptr;
  engine::SceneObject* m_RootOfUnlock = nullptr;
  engine::UILabel* m_LabelOfNo = nullptr;
  engine::UILabel* m_LabelOfName = nullptr;
  engine::UISprite* m_SpriteOfThumbnail = nullptr;
  // A row of the director's side-story list, which lives as long as the director.
  const DIRECTION_SEQ_DATA* m_Data = nullptr;
  kSTATE m_State = kSTATE::Locked;
  std::function<void()> m_ButtonCallback;
};

}  // namespace Vantor
