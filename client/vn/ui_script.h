#pragma once
// UIScript: the story's talk box. On top of the typing engine it picks one of three box styles,
// shows the speaker's torso, face and name plate, fills the player's nickname into lines, plays
// the voice, adds the line to the script log and, once the line is complete, places a blinking
// "▼" right after its last character.

#include <memory>
#include <string>

#include "client/core/enum_names.h"
#include "client/core/ui_tween_alpha.h"
#include "client/data/character_constants.h"
#include "client/vn/ui_typing_talk_box.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace Vantor {

class UIScript : public UITypingTalkBox {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Off, On, Pause, Resume, FastSpeed, NormalSpeed)
  enum class kTALK_BOX_TYPE { Monolog = 1, Conversation = 3 };
  static constexpr int kEND_POINT_CHAR_WIDTH = 12;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UITypingTalkBox>();
    t.Field("m_RootOfNameTag", &UIScript::m_RootOfNameTag);
    t.Field("m_LabelOfName", &UIScript::m_LabelOfName);
    t.Field("m_RootOfChar", &UIScript::m_RootOfChar);
    t.Field("m_TextureOfTorso", &UIScript::m_TextureOfTorso);
    t.Field("m_SpriteOfFace", &UIScript::m_SpriteOfFace);
    t.Field("m_LabelOfEndPoint", &UIScript::m_LabelOfEndPoint);
    t.Field("m_TweenAlpha", &UIScript::m_TweenAlpha);
    t.Field("m_SpriteOfBG", &UIScript::m_SpriteOfBG);
  }

  void Initialization() override;
  void DisposeObject() override;
  void Hide() override;
  void Notify(const NotifyCode& code) override;
  void FinishDirection() override;
  void UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk, VNEndCallback end) override;

  void UpdateCommon(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk, VNEndCallback end);
  void UpdateMonologTalkBox();
  void UpdateMyTalkBox();
  void UpdateOtherTalkBox();
  void UpdateCharacter(const VN_CHARACTER_DATA& character);
  void UpdateNameTag(int charCode);
  void UpdateFace(int charCode, int face);
  void UpdateEndPoint();
  void WaitForSec(bool on);
  // Where the last visible character ends: x inside its line, and the number of lines above it.
  void CalculateLastPos();

  [[nodiscard]] float EndPointPosX() const { return m_EndPointPosX; }
  [[nodiscard]] int TextLine() const { return m_nTextLine; }
  void SetCharacterConstants(std::shared_ptr<const CharacterConstants> constants) {
    m_CharacterConstants = std::move(constants);
  }

 private:
  void ApplyStyle(const char* sprite, int width, int height, const char* colour, engine::Color marker);

  engine::SceneObject* m_RootOfNameTag = nullptr;
  engine::UILabel* m_LabelOfName = nullptr;
  engine::SceneObject* m_RootOfChar = nullptr;
  engine::UITexture* m_TextureOfTorso = nullptr;
  engine::UISprite* m_SpriteOfFace = nullptr;
  engine::UILabel* m_LabelOfEndPoint = nullptr;
  UITweenAlpha* m_TweenAlpha = nullptr;
  engine::UISprite* m_SpriteOfBG = nullptr;
  bool m_bWaitforSec = false;
  int m_nPrevEndPointWidth = 0;
  int m_nTextLine = 0;
  float m_EndPointPosX = 0;
  std::shared_ptr<const CharacterConstants> m_CharacterConstants;
};

}  // namespace Vantor
