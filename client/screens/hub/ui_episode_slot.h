#pragma once
// UIEpisodeSlot: one character episode in the list: its title, description and portrait, and for an
// episode not owned yet its lock, its price in clovers and the buy button. An owned episode plays
// at a touch; buying asks for the intimacy level first, then the clovers, then a confirmation.

#include <string>

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "client/economy/ui_item_popup.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UIEpisodeSlot : public VtObject {
 public:
  // Bundle texts: the titles of a plain and of an intimacy episode, the purchase question and the
  // intimacy toast ("{0}" the episode number, or the level).
  static constexpr int kTEXT_TITLE = 50013;
  static constexpr int kTEXT_TITLE_INTIMACY = 50025;
  static constexpr int kTEXT_BUY_QUESTION = 50014;
  static constexpr int kTEXT_NEED_INTIMACY = 50024;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("m_SpriteOfIcon", &UIEpisodeSlot::m_SpriteOfIcon);
    t.Field("m_SpriteOfLock", &UIEpisodeSlot::m_SpriteOfLock);
    t.Field("m_LabelOfTitle", &UIEpisodeSlot::m_LabelOfTitle);
    t.Field("m_LabelOfDesc", &UIEpisodeSlot::m_LabelOfDesc);
    t.Field("m_LabelOfPrice", &UIEpisodeSlot::m_LabelOfPrice);
    t.Field("m_RootOfButton", &UIEpisodeSlot::m_RootOfButton);
    t.Handler("OnTouch", &UIEpisodeSlot::OnTouch);
    t.Handler("OnTouchBuy", &UIEpisodeSlot::OnTouchBuy);
  }

  void UpdateUI(const EPISODE_SEQ_DATA& row);
  void OnTouch();
  void OnTouchBuy();
  void OnPurchase(UIItemPopup::kRESULT result);
  void DisposeObject() override;

  [[nodiscard]] const EPISODE_SEQ_DATA& Data() const { return m_Data; }
  [[nodiscard]] bool IsLocked() const { return m_RootOfButton != nullptr && m_RootOfButton->activeSelf(); }
  [[nodiscard]] std::string Title() const { return m_LabelOfTitle != nullptr ? m_LabelOfTitle->text() : ""; }

 private:
  void Unlock();

  engine::UISprite* m_SpriteOfIcon = nullptr;
  engine::UIBasicSprite* m_SpriteOfLock = nullptr;
  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::UILabel* m_LabelOfDesc = nullptr;
  engine::UILabel* m_LabelOfPrice = nullptr;
  engine::SceneObject* m_RootOfButton = nullptr;
  EPISODE_SEQ_DATA m_Data;
};

}  // namespace Vantor
