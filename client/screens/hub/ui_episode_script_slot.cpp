/*
 * Shows one speech bubble and keeps its background and collider fitted to the text. Present picks
 * the side from the character code, arranges the parts, hands the line to the typing base class
 * and starts the voice. Update then watches the printed height and calls UpdateCollider when it
 * changes, which resizes the bubble and notifies UIEpisodeScript to restack the column. The first
 * fit waits for the next Update, counted by m_RefitFrames, since the text isn't measured earlier.
 * Disposal resets the slot and returns it to the pool.
 */
#include "client/screens/hub/ui_episode_script_slot.h"

#include <algorithm>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/text_manager.h"
#include "client/screens/hub/ui_episode_script.h"
#include "platform/app/frame_demand.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIEpisodeScriptSlot, "UIEpisodeScriptSlot")

namespace Vantor {
namespace {

constexpr float kPAD_X = 22;  // bubble around its text
constexpr float kPAD_Y = 14;
// The player's bubbles are tinted like the right-hand tail.
constexpr engine::Color kSEHUI_BG_COLOR = {1.0F, 0.953F, 0.769F, 1};
constexpr engine::Color kOTHER_BG_COLOR = {1, 1, 1, 1};

void SetActive(engine::Component* c, bool active) {
  if (c != nullptr) c->gameObject().SetActive(active);
}

}  // namespace

void UIEpisodeScriptSlot::UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk,
                                   VNEndCallback end) {
  Present(character.CHAR_CODE, talk, std::move(end));
}

void UIEpisodeScriptSlot::UpdateSehuiSelect(const VN_TALKBOX_DATA& talk, VNEndCallback end) {
  // Works on a copy, so the caller's record keeps its voice while the reply is shown silently;
  // code 0 puts it on the right.
  VN_TALKBOX_DATA reply = talk;
  reply.VOICE.clear();
  Present(0, reply, std::move(end));
}

void UIEpisodeScriptSlot::Present(int charCode, const VN_TALKBOX_DATA& talk, VNEndCallback end) {
  EnableDirection = true;
  // The player's own lines (the protagonist, or nobody) are on the right.
  m_bRight = charCode == 0 || charCode == 1;
  Layout(m_bRight);
  if (!m_bRight) {
    if (m_SpriteOfIcon != nullptr) m_SpriteOfIcon->SetSpriteName("Voicep_" + std::to_string(charCode));
    if (m_LabelOfName != nullptr) m_LabelOfName->SetText(TextManager::Instance().GetBundleText(charCode));
  }
  // The base class gets an empty character, as icon and name have been handled above.
  UITypingTalkBox::UpdateUI({}, talk, std::move(end));
  Show();
  float voice = 0;
  // Without a voice file the time passed on below stays 0.
  if (!talk.VOICE.empty()) voice = SoundManager::Instance().PlayVoice(kBUNDLE::Voice, talk.VOICE, ".ogg");
  SetVoiceTime(voice);
  m_RefitFrames = 1;  // the label measures its text on the next frame
}

void UIEpisodeScriptSlot::Layout(bool right) {
  SetActive(m_SpriteOfIcon, !right);
  SetActive(m_LabelOfName, !right);
  SetActive(m_SpriteOfSehuiArrow, right);
  SetActive(m_SpriteOfOtherArrow, !right);
  if (m_LabelTalk != nullptr) {
    // With the pivot in a bottom corner, the text grows upward and toward the middle while that
    // corner stays fixed.
    m_LabelTalk->pivot = right ? engine::UIWidget::Pivot::kBottomRight : engine::UIWidget::Pivot::kBottomLeft;
    m_LabelTalk->alignment = right ? engine::UILabel::Alignment::kRight : engine::UILabel::Alignment::kLeft;
    m_LabelTalk->transform().localPosition = right
                                                 ? engine::Vec3{kSEHUI_CHAR_LABEL_POS_x, kSEHUI_CHAR_LABEL_POS_y, 0}
                                                 : engine::Vec3{kOTHER_CHAR_LABEL_POS_x, kOTHER_CHAR_LABEL_POS_y, 0};
  }
  if (m_SpriteOfBG != nullptr) {
    // The background shares the label's corner, which the padding offsets in UpdateCollider rely
    // on.
    m_SpriteOfBG->pivot = m_LabelTalk != nullptr ? m_LabelTalk->pivot : m_SpriteOfBG->pivot;
    m_SpriteOfBG->color = right ? kSEHUI_BG_COLOR : kOTHER_BG_COLOR;
  }
}

void UIEpisodeScriptSlot::UpdateCollider() {
  if (m_BoxCollider == nullptr || m_LabelTalk == nullptr) return;
  const engine::Vec2 text = m_LabelTalk->printedSize();
  const engine::Vec3 at = m_LabelTalk->transform().localPosition;
  if (m_SpriteOfBG != nullptr) {
    // The shared corner is pushed outward by the padding and the size grows by twice as much. A
    // left-hand text of 200 by 40 gets a background of 244 by 68, placed 22 further left and 14
    // lower.
    m_SpriteOfBG->transform().localPosition = {at.x + (m_bRight ? kPAD_X : -kPAD_X), at.y - kPAD_Y, 0};
    m_SpriteOfBG->width = static_cast<int>(text.x + 2 * kPAD_X);
    m_SpriteOfBG->height = static_cast<int>(text.y + 2 * kPAD_Y);
  }
  // From the bubble's bottom to the top of its text, or of the name above it on the left.
  const float bottom = at.y - kPAD_Y;
  float top = at.y + text.y + kPAD_Y;
  if (!m_bRight && m_LabelOfName != nullptr) {
    // The name can reach higher than a short text, so the taller of the two sets the top.
    top = std::max(top, m_LabelOfName->transform().localPosition.y + m_LabelOfName->printedSize().y / 2);
  }
  const float width = GameManager::Instance().GameScreenSize().x > 0 ? GameManager::Instance().GameScreenSize().x : 720;
  // Centred on 0 and as wide as the screen, the collider also covers the empty space beside the
  // bubble, whichever side it is on.
  m_BoxCollider->center = {0, (top + bottom) / 2, 0};
  m_BoxCollider->size = {width + kCOLLIDER_ADD_SPACE_x, top - bottom + kCOLLIDER_ADD_SPACE_y, 0};
  // Update compares against this height, so an unchanged text isn't fitted again and the column
  // isn't restacked each frame.
  m_LastTextHeight = text.y;
  GameManager::Instance().Notify<UIEpisodeScript>(UIEpisodeScript::kNOTIFY::UpdatePosition);
}

void UIEpisodeScriptSlot::Update() {
  // Taken before the base update, which may finish the line; the comparison below then catches
  // that change.
  const bool wasDirecting = EnableDirection;
  UITypingTalkBox::Update();
  if (m_RefitFrames > 0) engine::FrameDemand::NextFrame();
  // Present sets the counter to 1, so the next Update brings it to 0 and makes the first fit,
  // whatever the height was before.
  if (m_RefitFrames > 0 && --m_RefitFrames == 0) {
    UpdateCollider();
    return;
  }
  // A new line of wrapped text, and the line's end, change the bubble's height.
  if (m_LabelTalk != nullptr && (m_LabelTalk->printedSize().y != m_LastTextHeight || wasDirecting != EnableDirection))
    UpdateCollider();
}

void UIEpisodeScriptSlot::DisposeObject() {
  if (m_BoxCollider != nullptr) {
    // The slot is reused, and its next line must not start with the extent of this one.
    m_BoxCollider->size = {};
    m_BoxCollider->center = {};
  }
  // Dropped without being called: a bubble disposed in mid-line doesn't move the story on.
  m_EndCallback = nullptr;
  EnableDirection = false;
  m_LastTextHeight = 0;
  UIBaseTalkBox::DisposeObject();
  PoolManager::Instance().Push<UIEpisodeScriptSlot>(this);
}

}  // namespace Vantor
