#pragma once
// UIEpisodeScript: the chat view of a playing character episode: a column of speech bubbles, the
// newest at the bottom, pushed up while reply choices show below it, and the end button once the
// episode is over.

#include <functional>
#include <vector>

#include "client/core/enum_names.h"
#include "client/data/content_records.h"
#include "client/vn/presenters.h"
#include "platform/ui/basic_sprite.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace Vantor {

class UIEpisodeScriptSlot;

class UIEpisodeScript : public UIBaseScript {
 public:
  VT_MEMBER_ENUM(kNOTIFY, ShowSelect, HideSelect, End, Pause, Resume, UpdatePosition)
  static constexpr int kCOMMENT_BG_DEFAULT_HEIGHT = 78;
  static constexpr int kCOMMENT_BG_SELECT_HEIGHT = 178;
  static constexpr float kSCROLL_SIZE_TO_BE_MOVED_Y = 200;
  // Bundle text of the title ("{0}" the episode number).
  static constexpr int kTEXT_TITLE = 50015;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseCVNLayer>();
    t.Field("m_LabelOfTitle", &UIEpisodeScript::m_LabelOfTitle);
    t.Field("m_FinishButton", &UIEpisodeScript::m_FinishButton);
    t.Field("m_SpriteOfCommentBG", &UIEpisodeScript::m_SpriteOfCommentBG);
    t.Field("m_ScrollView", &UIEpisodeScript::m_ScrollView);
    t.Handler("OnTouchEnd", &UIEpisodeScript::OnTouchEnd);
  }

  void Initialization() override;
  void Show() override;
  void DisposeObject() override;
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  void OnEscapeEvent() override { OnTouchEnd(); }
  void FinishDirection() override;

  // The title of the episode.
  void UpdateUI(const EPISODE_SEQ_DATA& data);
  // One line, as a new bubble.
  void UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk, VNEndCallback end) override;
  // The player's chosen reply, as a right-hand bubble.
  void UpdateSehuiSelect(const VN_TALKBOX_DATA& talk, VNEndCallback end);
  void UpdatePosition();
  void OnTouchEnd();

  [[nodiscard]] const std::vector<UIEpisodeScriptSlot*>& Slots() const { return m_List; }
  [[nodiscard]] UIEpisodeScriptSlot* CurrentSlot() const { return m_CurrentScriptSlot; }
  [[nodiscard]] bool IsSelectLayout() const { return m_bSelectLayout; }
  [[nodiscard]] bool IsFinishShown() const { return m_FinishButton != nullptr && m_FinishButton->activeSelf(); }
  [[nodiscard]] std::string Title() const { return m_LabelOfTitle != nullptr ? m_LabelOfTitle->text() : ""; }

 private:
  UIEpisodeScriptSlot* NewSlot();
  // A new bubble at the bottom of the column, presented by `present`; `end` runs when it is shown.
  void AddBubble(const std::function<void(UIEpisodeScriptSlot&, VNEndCallback)>& present, VNEndCallback end);
  void ShowSelect(bool show);
  void Clear();

  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::SceneObject* m_FinishButton = nullptr;
  engine::UIBasicSprite* m_SpriteOfCommentBG = nullptr;
  engine::UIScrollView* m_ScrollView = nullptr;
  UIEpisodeScriptSlot* m_CurrentScriptSlot = nullptr;
  std::vector<UIEpisodeScriptSlot*> m_List;
  bool m_bSelectLayout = false;
  bool m_bEnding = false;
};

}  // namespace Vantor
