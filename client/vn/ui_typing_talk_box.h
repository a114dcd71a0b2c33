#pragma once
// UITypingTalkBox: the typing engine of a talk box. It types a line one unit at a time (a character,
// or a colour or style tag together with what it must bring along), waits for the line's voice,
// pauses briefly and then reports the line as finished. Subclasses dress the box.

#include <string>

#include "client/vn/presenters.h"
#include "platform/ui/label.h"

namespace Vantor {

class UITypingTalkBox : public UIBaseTalkBox {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<UIBaseCVNLayer>();
    t.Field("kTYPING_END_DELAY", &UITypingTalkBox::kTYPING_END_DELAY);
    t.Field("kTYPING_DELAY", &UITypingTalkBox::kTYPING_DELAY);
    t.Field("m_LabelTalk", &UITypingTalkBox::m_LabelTalk);
  }

  // Completes the line at once and reports its end (once).
  void FinishDirection() override;
  // Starts a new line. An empty line reports its end at once and the box stays as it is.
  void UpdateUI(const VN_CHARACTER_DATA& character, const VN_TALKBOX_DATA& talk, VNEndCallback end) override;

  // The label's text: the typed part, drawn in the box colour.
  void UpdateTalk(const std::string& text);
  void Update() override;

  [[nodiscard]] bool IsTyping() const { return m_bTyping; }
  [[nodiscard]] const std::string& PrintText() const { return m_sPrintText; }
  [[nodiscard]] float EndDelay() const { return m_fEndDelay; }
  void SetPause(bool pause) { m_bPause = pause; }
  void SetVoiceTime(float seconds) { m_fVoiceTime = seconds; }
  void OnChangedSpeed(bool isFast) { m_IsFastAuto = isFast; }
  [[nodiscard]] bool IsFastAuto() const { return m_IsFastAuto; }

  float kTYPING_END_DELAY = 0.25f;
  float kTYPING_DELAY = 0.25f;

 protected:
  // The end of the unit that starts with "[" at `p`, or npos when that "[" is an ordinary character.
  [[nodiscard]] std::size_t CheckBBCodeOpenSymbol(std::size_t p) const;
  // After a unit ending at `end`: when that last character opens another tag, the end of that tag.
  [[nodiscard]] std::size_t CheckBBCodeCloseSymbol(std::size_t end) const;
  // Appends the line from the typing position to `index` in one step and leaves the position there.
  void MoveToIndex(std::size_t index);
  void RevealUnit();

  engine::UILabel* m_LabelTalk = nullptr;
  float m_fEndDelay = 0;
  float m_fTypingTime = 0;
  std::string m_arrStringChar;  // the line being typed (bytes of UTF-8)
  bool m_bTyping = false;        // m_arrStringChar is in use
  std::size_t m_nTypingPos = 0;  // byte index of the next character
  float m_fTypingSpeed = 0.25f;
  VNEndCallback m_EndCallback;
  bool m_bPause = false;
  float m_fVoiceTime = 0;
  std::string m_sTalkColor = "000000";
  std::string m_sPrintText;
  bool m_IsFastAuto = false;
};

}  // namespace Vantor
