#pragma once
// UIEpisodeScriptSlot: one speech bubble of the chat view. The other character's lines sit on the
// left with portrait and name; the player's own lines (character 1, or none) on the right. The
// touch area spans the screen and gives the bubble its height in the column.

#include "client/core/vt_object.h"
#include "client/vn/ui_typing_talk_box.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UIEpisodeScriptSlot : public UITypingTalkBox {
 public:
  static constexpr float kCOLLIDER_ADD_SPACE_x = 0;
  static constexpr float kCOLLIDER_ADD_SPACE_y = 20;
  static constexpr float kOTHER_CHAR_LABEL_POS_x = -230;
  static constexpr float kOTHER_CHAR_LABEL_POS_y = -20;
  static constexpr float kSEHUI_CHAR_LABEL_POS_x = 320;
  static constexpr float kSEHUI_CHAR_LABEL_POS_y = -20;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UITypingTalkBox>();
    t.Field("m_SpriteOfIcon", &UIEpisodeScriptSlot::m_SpriteOfIcon);
    t.Field("m_LabelOfName", &UIEpisodeScriptSlot::m_LabelOfName);
    t.Field("m_SpriteOfBG", &UIEpisodeScriptSlot::m_SpriteOfBG);
    t.Field("m_SpriteOfSehuiArrow", &UIEpisodeScriptSlot::m_SpriteOfSehuiArrow);
    t.Field("m_SpriteOfOtherArrow", &UIEpisodeScriptSlot::m_SpriteOfOtherArrow);
    t.Field("m_BoxCollider", &UIEpisodeScriptSlot::m_BoxCollider);
  }

  // A line of the episode, typed with its voice.
  void UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk, VNEndCallback end) override;
  // The player's reply: a right-hand bubble without voice.
  void UpdateSehuiSelect(const VN_TALKBOX_DATA& talk, VNEndCallback end);
  // Fits the touch area to the bubble and has the column restack.
  void UpdateCollider();
  void Update() override;
  void DisposeObject() override;

  [[nodiscard]] float Height() const { return m_BoxCollider != nullptr ? m_BoxCollider->size.y : 0; }
  [[nodiscard]] bool IsRightHand() const { return m_bRight; }
  [[nodiscard]] bool IsPortraitShown() const {
    return m_SpriteOfIcon != nullptr && m_SpriteOfIcon->gameObject().activeSelf();
  }
  [[nodiscard]] float VoiceTime() const { return m_fVoiceTime; }
  [[nodiscard]] bool IsPaused() const { return m_bPause; }
  [[nodiscard]] const std::string& Text() const { return PrintText(); }

 private:
  void Present(int charCode, const VN_TALKBOX_DATA& talk, VNEndCallback end);
  void Layout(bool right);

  engine::UISprite* m_SpriteOfIcon = nullptr;
  engine::UILabel* m_LabelOfName = nullptr;
  engine::UIBasicSprite* m_SpriteOfBG = nullptr;
  engine::UIBasicSprite* m_SpriteOfSehuiArrow = nullptr;
  engine::UIBasicSprite* m_SpriteOfOtherArrow = nullptr;
  engine::BoxCollider* m_BoxCollider = nullptr;
  bool m_bRight = true;
  int m_RefitFrames = 0;
  float m_LastTextHeight = 0;
};

}  // namespace Vantor
