/*
 * Takes a typed nickname, trims and checks it, and hands it to the story services. The layer
 * closes itself when the request succeeds and stays open when it fails. Opening it pauses a
 * playing story and disposing of it resumes that story. The first-input flag decides whether the
 * back key closes the layer or is passed on to the story's option layer.
 */
#include "client/vn/ui_input_nickname.h"

#include <cstring>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/vn/story_director.h"
#include "client/vn/ui_script_option.h"
#include "client/vn/vn_services.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIInputNickName, "UIInputNickName")

namespace Vantor {
namespace {

constexpr int kTEXT_ENTER_NICKNAME = 209;
constexpr int kTEXT_INVALID_NICKNAME = 208;

std::string Trim(const std::string& text) {
  const char* space = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  // Both searches succeed here because some character isn't a space: "  Ann " gives first 2 and
  // last 4, so the length is 3.
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Length in UTF-16 code units: characters beyond the basic plane take two.
std::size_t Utf16Length(const std::string& text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    // A lead byte of 0xF0 or more starts a four-byte sequence, which is a surrogate pair in
    // UTF-16: C3 A9 counts 1, F0 9F 98 80 counts 2.
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

void UIInputNickName::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  StoryDirector* director = StoryDirector::Current();
  // Only a pause made here is noted, so DisposeObject leaves a story alone that wasn't playing
  // when the layer opened.
  if (director != nullptr && director->IsPlay()) {
    director->Pause();
    m_bPausedStory = true;
  }
  const std::string nick = DataManager::Instance().UserData().NICK;
  if (m_Input != nullptr) {
    m_Input->defaultText = BundleTextIfAny(kTEXT_ENTER_NICKNAME);
    m_Input->SetValue(nick);
  } else if (m_Label != nullptr) {
    m_Label->SetText(nick.empty() ? BundleTextIfAny(kTEXT_ENTER_NICKNAME) : nick);
  }
}

void UIInputNickName::Notify(const NotifyCode& code) {
  if (code.To<kNOTIFY>() == kNOTIFY::Change) m_bFirstInput = false;
}

bool UIInputNickName::IsValied(const std::string& text) {
  if (text.empty()) return false;
  if (text.find_first_of(kFORBIDDEN) != std::string::npos) return false;
  const int max = DataManager::Instance().GetValue(Constants::kIVALUE_INPUT_NICKNAME_MAX);
  // A negative table value becomes 0 first, since the cast would turn it into a huge limit.
  return Utf16Length(text) <= static_cast<std::size_t>(std::max(max, 0));
}

void UIInputNickName::OnSubmitEvent() { OnBtnSubmit(m_Input != nullptr ? m_Input->value() : std::string()); }

void UIInputNickName::OnBtnSubmit(const std::string& text) {
  if (m_bSending) return;  // one request at a time
  const std::string nick = Trim(text);
  if (!IsValied(nick)) {
    if (UIToast* toast = PoolManager::HasInstance() ? PoolManager::Instance().Pop<UIToast>() : nullptr) {
      toast->Show(BundleTextIfAny(kTEXT_INVALID_NICKNAME), 0);
    }
    return;
  }
  VNServices* services = VNServices::Require("UIInputNickName");
  if (services == nullptr) return;
  // Raised before the call, so a reply that comes during RequestNickname still finds the flag to
  // clear.
  m_bSending = true;
  // The layer may be gone when the reply arrives, so both callbacks test this reference before
  // they touch it.
  engine::Ref<UIInputNickName> alive(this);
  services->RequestNickname(
      nick, m_bFirstInput,
      [alive] {
        if (!alive) return;
        alive->m_bSending = false;
        GameManager::Instance().Pop<UIInputNickName>();
      },
      [alive] {
        if (alive) alive->m_bSending = false;  // the name stays typed for a second try
      });
}

void UIInputNickName::OnEscapeEvent() {
  if (!m_bFirstInput) {
    GameManager::Instance().Pop<UIInputNickName>();
    return;
  }
  if (m_bSending) return;
  // The first name must be entered before the story goes on, but the player may still leave the
  // story: the back key asks what it asks during the story (give up, back to the lobby).
  if (auto* option = GameManager::Instance().GetObject<UIScriptOption>()) option->OnEscapeEvent();
}

void UIInputNickName::DisposeObject() {
  VtLayer::DisposeObject();
  if (!m_bPausedStory) return;
  m_bPausedStory = false;
  // The story may have ended while the layer was up, so the director is looked up and asked again.
  if (StoryDirector* director = StoryDirector::Current(); director != nullptr && director->IsPlay()) director->Resume();
}

}  // namespace Vantor
