/*
 * Dresses each story line before and after it is typed. UpdateUI fills the nickname slot, opening
 * the nickname popup first when there is no name yet; UpdateCommon then sets the box style, hands
 * the line to the base class, and adds the speaker, the log entry and the voice. FinishDirection
 * completes the line and places the marker: CalculateLastPos leaves a line count and an x position
 * in members, which UpdateEndPoint reads, so the two must run in that order.
 */
#include "client/vn/ui_script.h"

#include <algorithm>

#include "client/core/game_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/text_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/vn/story_director.h"
#include "client/vn/ui_input_nickname.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"
#include "platform/ui/text_layout.h"

VT_REGISTER_COMPONENT(Vantor::UIScript, "UIScript")

namespace Vantor {
namespace {

constexpr std::string_view kNickSlot = "{0}";
const engine::Color kInkMarker{0.172f, 0.184f, 0.313f, 1.0f};

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  // The search goes on behind the inserted text, so a nickname that itself contains "{0}" can't
  // make this loop endless.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

void UIScript::Initialization() {
  UITypingTalkBox::Initialization();
  TopCheckable = false;
  m_CharacterConstants =
      ResourceManager::Instance().LoadBundle<CharacterConstants>(kBUNDLE::Object, "Object/CharacterConstants", ".asset");
}

void UIScript::DisposeObject() {
  SetPicture(m_TextureOfTorso, nullptr);
  UITypingTalkBox::DisposeObject();
}

void UIScript::Hide() {
  SetPicture(m_TextureOfTorso, nullptr);
  UITypingTalkBox::Hide();
}

void UIScript::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::Off: WaitForSec(false); break;
    case kNOTIFY::On: WaitForSec(true); break;
    case kNOTIFY::Pause: SetPause(true); break;
    case kNOTIFY::Resume: SetPause(false); break;
    case kNOTIFY::FastSpeed: OnChangedSpeed(true); break;
    case kNOTIFY::NormalSpeed: OnChangedSpeed(false); break;
  }
}

void UIScript::WaitForSec(bool on) {
  engine::SceneObject* self = CacheGameObject();
  if (!on) {
    // Only a box that is visible now is marked, so a later On doesn't bring up one that was
    // already hidden.
    if (self->activeSelf()) {
      m_bWaitforSec = true;
      // Hidden with its picture kept, so On brings back the same speaker.
      UITypingTalkBox::Hide();
    }
    return;
  }
  if (m_bWaitforSec && !self->activeSelf()) Show();
  // Dropped even if the box was shown again by other means, so each Off is answered by one On at
  // most.
  m_bWaitforSec = false;
}

void UIScript::FinishDirection() {
  // Read before the base call, so the test below sees the state from before the line was
  // completed.
  const bool directing = EnableDirection;
  UITypingTalkBox::FinishDirection();
  // The marker only belongs to a line that was just completed.
  if (!directing || m_sPrintText.empty()) return;
  CalculateLastPos();
  UpdateEndPoint();
}

void UIScript::UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk, VNEndCallback end) {
  if (m_LabelOfEndPoint != nullptr) m_LabelOfEndPoint->gameObject().SetActive(false);
  // A copy, because the slot is filled in and the popup's callback may need the line after this
  // call has returned.
  VN_TALKBOX_DATA line = talk;
  if (line.SCRIPT.find(kNickSlot) != std::string::npos) {
    const std::string nick = DataManager::Instance().UserData().NICK;
    if (nick.empty()) {
      // The line is put off, not dropped: its data and the end callback travel with the popup's
      // callback, and UpdateCommon runs only once a name exists.
      Hide();
      engine::Ref<UIScript> alive(this);
      GameManager::Instance().Push<UIInputNickName>(
          Constants::kPREFAB_UI_INPUT_NICKNAME, [alive, character, line, end]() mutable {
            if (!alive) return;
            const std::string entered = DataManager::Instance().UserData().NICK;
            // Without a name (the story closed under the popup) the line is not shown or logged.
            if (entered.empty()) return;
            ReplaceAll(line.SCRIPT, kNickSlot, entered);
            alive->UpdateCommon(character, line, std::move(end));
          });
      return;
    }
    ReplaceAll(line.SCRIPT, kNickSlot, nick);
  }
  UpdateCommon(character, line, std::move(end));
}

void UIScript::UpdateCommon(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk, VNEndCallback end) {
  // The style is set before the base class gets the line, so the box size and talk colour are in
  // place when it starts. TEXT_BOX 3 gives the other speaker's box, 1 the monologue, and another
  // value the player's own.
  switch (talk.TEXT_BOX) {
    case static_cast<int>(kTALK_BOX_TYPE::Conversation): UpdateOtherTalkBox(); break;
    case static_cast<int>(kTALK_BOX_TYPE::Monolog): UpdateMonologTalkBox(); break;
    default: UpdateMyTalkBox(); break;
  }
  UITypingTalkBox::UpdateUI(character, talk, std::move(end));
  if (talk.SCRIPT.empty()) return;  // reported at once; nothing to dress
  UpdateCharacter(character);
  UpdateNameTag(character.CHAR_CODE);
  StoryDirector* director = StoryDirector::Current();
  if (director != nullptr) director->AddLog(character.CHAR_CODE, talk.SCRIPT);
  // Fast auto plays no voice. Without a director the box's own flag decides.
  const bool fast = director != nullptr ? director->GetAuto() == kAUTO::FastAuto : m_IsFastAuto;
  float voice = 0;
  if (!fast && !talk.VOICE.empty()) {
    voice = SoundManager::Instance().PlayVoice(kBUNDLE::Voice, talk.VOICE, ".ogg");
  }
  // Called with 0 too when no voice plays, so each line that gets here sets its own time.
  SetVoiceTime(voice);
}

void UIScript::ApplyStyle(const char* sprite, int width, int height, const char* colour, engine::Color marker) {
  if (m_SpriteOfBG != nullptr) m_SpriteOfBG->SetSpriteName(sprite);
  if (m_LabelTalk != nullptr) m_LabelTalk->SetDimensions(width, height);
  m_sTalkColor = colour;
  if (m_LabelOfEndPoint != nullptr) {
    m_LabelOfEndPoint->color = marker;
    // The marker label doubles as the ruler in CalculateLastPos, so it has to wrap at the talk
    // label's width.
    if (m_LabelTalk != nullptr) m_LabelOfEndPoint->width = m_LabelTalk->width;
  }
}

void UIScript::UpdateOtherTalkBox() { ApplyStyle("talkbox_02", 400, 160, "2C2F50", kInkMarker); }
void UIScript::UpdateMonologTalkBox() { ApplyStyle("talkbox_03", 620, 160, "FFFFFF", engine::Color::White()); }
void UIScript::UpdateMyTalkBox() { ApplyStyle("talkbox_02", 620, 190, "2C2F50", kInkMarker); }

void UIScript::UpdateCharacter(const VN_CHARACTER_DATA& character) {
  // Torso 0 hides the whole portrait, whatever CHAR_FACE says. The texture itself is not released
  // here; that is left to the next picture, Hide or DisposeObject.
  if (character.CHAR_TORSO == 0) {
    if (m_SpriteOfFace != nullptr) m_SpriteOfFace->gameObject().SetActive(false);
    if (m_RootOfChar != nullptr) m_RootOfChar->SetActive(false);
    return;
  }
  SetPicture(m_TextureOfTorso,
             LoadBundlePicture(kBUNDLE::Torso, "Textures/Torso/" + std::to_string(character.CHAR_TORSO)));
  UpdateFace(character.CHAR_CODE, character.CHAR_FACE);
  if (m_RootOfChar != nullptr) m_RootOfChar->SetActive(true);
}

void UIScript::UpdateFace(int charCode, int face) {
  if (m_SpriteOfFace == nullptr) return;
  if (face == 0) {
    m_SpriteOfFace->gameObject().SetActive(false);
    return;
  }
  // Each character has an atlas named by its code, with sprites named by face number: code 12 with
  // face 3 shows sprite "3" of "Atlas/Char_12".
  m_SpriteOfFace->SetAtlas(LoadBundleUIAtlas(kBUNDLE::Atlas, "Atlas/Char_" + std::to_string(charCode), ".asset"));
  m_SpriteOfFace->SetSpriteName(std::to_string(face));
  m_SpriteOfFace->MakePixelPerfect();
  // Without the constants asset the face sits at its parent's origin.
  const engine::Vec2 at = m_CharacterConstants ? m_CharacterConstants->GetScriptFacePos(charCode) : engine::Vec2{};
  m_SpriteOfFace->transform().localPosition = {at.x, at.y, 0};
  m_SpriteOfFace->gameObject().SetActive(true);
}

void UIScript::UpdateNameTag(int charCode) {
  if (m_RootOfNameTag == nullptr) return;
  // The cast turns a negative code into a large number, so this holds for 0, 1 and 2 only.
  if (static_cast<unsigned>(charCode) <= 2U) {
    m_RootOfNameTag->SetActive(false);
    return;
  }
  if (m_LabelOfName != nullptr) m_LabelOfName->SetText(BundleTextIfAny(charCode));
  m_RootOfNameTag->SetActive(true);
}

// Replays the talk label's text character by character in the marker label, using it as a ruler.
// The ruler's text is overwritten on the way, so UpdateEndPoint has to set the marker again
// afterwards.
void UIScript::CalculateLastPos() {
  m_nTextLine = 0;
  m_EndPointPosX = 0;
  m_nPrevEndPointWidth = 0;
  if (m_LabelTalk == nullptr || m_LabelOfEndPoint == nullptr) return;
  // The marker is measured as part of the text, so when it no longer fits on the last line, the
  // result follows it to the next one.
  const std::string text = m_LabelTalk->text() + "▼";
  engine::UILabel& measure = *m_LabelOfEndPoint;
  measure.width = m_LabelTalk->width;
  // A line shrunk to fit is measured at the size it is drawn.
  measure.fontSize = m_LabelTalk->finalFontSize();
  measure.spacingY = m_LabelTalk->spacingY;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    // Reading past the end gives a null character, so the tag tests need no length checks of their
    // own.
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    if (text[i] == '[') {
      // Tags take no room on screen and are stepped over. In "[2C2F50]" the closing bracket is at
      // i + 7, so eight characters go; only the bracket's place is tested, not what is between. A
      // bracket that fits no tag form is measured as text.
      if (at(i + 7) == ']') {  // colour tag
        i += 8;
        continue;
      }
      if (at(i + 2) == ']') {  // "[-]", "[b]", "[i]", …
        i += 3;
        continue;
      }
      if (at(i + 1) == '/' && at(i + 3) == ']') {  // "[/b]", …
        i += 4;
        continue;
      }
    }
    // A line break in the script is the two characters backslash and n, not a newline character.
    if (text[i] == '\\' && at(i + 1) == 'n') {
      line.clear();
      m_nPrevEndPointWidth = 0;
      m_EndPointPosX = 0;
      ++m_nTextLine;
      i += 2;
      continue;
    }
    // A character is taken whole, since "▼" alone is three bytes and a cut sequence would not be
    // valid UTF-8.
    const std::size_t len = engine::Utf8Length(text, i);
    const std::string ch = text.substr(i, len);
    i += len;
    line += ch;
    measure.SetText(line);
    const engine::TextLayout& laid = measure.layout();
    if (laid.lines.size() > 1) {
      // Wrapped: the label carried the last word (or character) over; go on measuring that line.
      m_nTextLine += static_cast<int>(laid.lines.size()) - 1;
      std::string carried;
      for (const auto& segment : laid.lines.back().segments) carried += segment.text;
      line = carried;
      measure.SetText(line);
    }
    m_nPrevEndPointWidth = static_cast<int>(measure.printedSize().x + 0.5f);
    // On the last pass the width includes the marker, so the marker's 12 units are taken off to
    // get its left edge: 200.6 rounds to 201 and gives 189. A line narrower than the marker gives
    // 0.
    m_EndPointPosX = static_cast<float>(std::max(m_nPrevEndPointWidth - kEND_POINT_CHAR_WIDTH, 0));
  }
}

void UIScript::UpdateEndPoint() {
  if (m_LabelOfEndPoint == nullptr || m_LabelTalk == nullptr) return;
  m_LabelOfEndPoint->SetText("▼");
  // One step per line as the talk label lays its lines out, spacing included.
  const int step = m_LabelTalk->layout().lineHeight;
  // Before the talk label reports a line height, the marker's own printed height stands in.
  const float height = step > 0 ? static_cast<float>(step) : m_LabelOfEndPoint->printedSize().y;
  // From the top-left corner of the talk label's text area, whatever its pivot; the marker's own
  // pivot is its top-left corner too.
  const engine::Vec3 at = m_LabelTalk->transform().localPosition;
  const engine::Rect area = m_LabelTalk->localRect();
  m_LabelOfEndPoint->pivot = engine::UIWidget::Pivot::kTopLeft;
  // Y grows upwards, so each line above moves the marker down by one step: with two lines above
  // and a step of 30 it sits 60 below the top edge.
  m_LabelOfEndPoint->transform().localPosition = {at.x + area.x + m_EndPointPosX,
                                                  at.y + area.y + area.height - height * static_cast<float>(m_nTextLine),
                                                  at.z};
  m_LabelOfEndPoint->SetAlpha(0);
  m_LabelOfEndPoint->gameObject().SetActive(true);
  if (m_TweenAlpha != nullptr) m_TweenAlpha->ResetToPlay();
}

}  // namespace Vantor
