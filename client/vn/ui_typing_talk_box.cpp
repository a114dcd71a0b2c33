/*
 * Types a line of UTF-8 text into a label, with bracket tags kept whole so that half a tag is not
 * drawn. UpdateUI stores the line and its end callback, and Update reveals a unit whenever the
 * typing delay has passed. After the last unit it waits for the voice time to run out, then for
 * the end delay, and FinishDirection calls the callback. FinishDirection may also be called from
 * outside to cut the typing short.
 */
#include "client/vn/ui_typing_talk_box.h"

#include <cctype>

#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/ui/text_layout.h"

namespace Vantor {

void UITypingTalkBox::UpdateTalk(const std::string& text) {
  if (m_LabelTalk != nullptr) m_LabelTalk->SetText("[" + m_sTalkColor + "]" + text + "[-]");
}

void UITypingTalkBox::UpdateUI(const VN_CHARACTER_DATA& /*character*/, const VN_TALKBOX_DATA& talk,
                               VNEndCallback end) {
  m_EndCallback = std::move(end);
  // A presenter handed a line is directing it, so its end is always reported.
  EnableDirection = true;
  // Resets the voice of the line before, so SetVoiceTime has to come after UpdateUI to count for
  // this line.
  m_fVoiceTime = 0;
  if (talk.SCRIPT.empty()) {
    FinishDirection();
    return;
  }
  if (m_IsFastAuto) {
    m_sPrintText = talk.SCRIPT;
    UpdateTalk(m_sPrintText);
    m_arrStringChar.clear();
    m_bTyping = false;
    // The whole line is already visible, so just a tenth of the usual pause follows: 0.025 seconds
    // by default.
    m_fEndDelay = kTYPING_END_DELAY * 0.1f;
  } else {
    m_nTypingPos = 0;
    m_fEndDelay = 0;
    m_sPrintText.clear();
    if (m_LabelTalk != nullptr) m_LabelTalk->SetText("");
    m_arrStringChar = talk.SCRIPT;
    m_bTyping = true;
    // A factor of 2 halves the default delay from 0.25 to 0.125 seconds; 0 is caught first because
    // it would divide by zero.
    m_fTypingSpeed = talk.TEXT_SPEED == 0 ? kTYPING_DELAY : kTYPING_DELAY / talk.TEXT_SPEED;
    // Starting with a full delay makes the first unit appear on the next frame that has any
    // elapsed time.
    m_fTypingTime = m_fTypingSpeed;
  }
  Show();
}

void UITypingTalkBox::Update() {
  if (m_bPause) return;
  const float dt = engine::Time::deltaTime();
  m_fVoiceTime -= dt;
  if (m_fVoiceTime <= 0 && m_fEndDelay > 0) {
    m_fEndDelay -= dt;
    if (m_fEndDelay <= 0) {
      FinishDirection();
    } else {
      engine::FrameDemand::In(m_fEndDelay);
    }
    return;
  }
  if (!m_bTyping) {
    // A voice still speaking holds the end of the line back.
    if (m_fEndDelay > 0) engine::FrameDemand::In(m_fVoiceTime);
    return;
  }
  m_fTypingTime += dt;
  // The next character is due when its typing time is over.
  engine::FrameDemand::In(m_fTypingSpeed - m_fTypingTime);
  if (m_fTypingTime <= m_fTypingSpeed) return;
  // Subtracts the delay instead of zeroing the time, so the surplus of a long frame counts towards
  // the next unit.
  m_fTypingTime -= m_fTypingSpeed;
  RevealUnit();
  // RevealUnit leaves the position on the last byte of the unit; this steps on to the next one.
  ++m_nTypingPos;
  if (m_nTypingPos >= m_arrStringChar.size()) {
    m_arrStringChar.clear();
    m_bTyping = false;
    m_fEndDelay = kTYPING_END_DELAY;
  }
}

void UITypingTalkBox::RevealUnit() {
  const std::size_t p = m_nTypingPos;
  if (m_arrStringChar[p] == '[') {
    const std::size_t end = CheckBBCodeOpenSymbol(p);
    if (end != std::string::npos) {
      // In "[ff0000][b]Hi" the colour tag's unit ends on the "[" at 8, which opens another tag, so
      // everything up to index 10 appears in one step.
      MoveToIndex(CheckBBCodeCloseSymbol(end));
      return;
    }
  }
  // One character, all of its UTF-8 bytes.
  MoveToIndex(p + engine::Utf8Length(m_arrStringChar, p) - 1);
}

std::size_t UITypingTalkBox::CheckBBCodeOpenSymbol(std::size_t p) const {
  const std::string& s = m_arrStringChar;
  const std::size_t n = s.size();
  if (p + 2 < n && s[p + 2] == ']') return p + 2;  // "[b]", "[-]"
  bool colour = p + 7 < n && s[p + 7] == ']';
  for (std::size_t i = p + 1; colour && i <= p + 6; ++i) colour = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
  if (colour) {
    // The colour tag comes with the character after it, so no empty colour run is ever drawn.
    if (p + 8 >= n) return n - 1;
    return p + 8 + engine::Utf8Length(s, p + 8) - 1;
  }
  if (p + 2 == n && s[p + 1] == '-') return n - 1;  // "[-" ending the line
  return std::string::npos;
}

std::size_t UITypingTalkBox::CheckBBCodeCloseSymbol(std::size_t end) const {
  if (m_arrStringChar[end] != '[') return end;
  const std::size_t next = CheckBBCodeOpenSymbol(end);
  return next == std::string::npos ? end : CheckBBCodeCloseSymbol(next);
}

void UITypingTalkBox::MoveToIndex(std::size_t index) {
  m_sPrintText.append(m_arrStringChar, m_nTypingPos, index - m_nTypingPos + 1);
  m_nTypingPos = index;
  UpdateTalk(m_sPrintText);
}

void UITypingTalkBox::FinishDirection() {
  if (!EnableDirection) return;
  if (m_bTyping) {
    m_sPrintText = m_arrStringChar;
    UpdateTalk(m_sPrintText);
    m_arrStringChar.clear();
    m_bTyping = false;
  }
  m_fEndDelay = 0;
  EnableDirection = false;
  if (m_EndCallback) {
    // Moved out before the call because the callback may start the next line through UpdateUI,
    // whose new callback must not be cleared here.
    VNEndCallback end = std::move(m_EndCallback);
    m_EndCallback = nullptr;
    end();
  }
}

}  // namespace Vantor
