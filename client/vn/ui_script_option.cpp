/*
 * Serves the story's option buttons: auto mode, script log, skip and give up. The auto mode itself
 * is kept by the StoryDirector, and the faces here only mirror it when Refresh arrives. Giving up
 * is confirmed in a popup, and so is a skip until one has succeeded. Popup and request callbacks
 * may outlive the layer, so they hold a reference and test it before they use the layer.
 */
#include "client/vn/ui_script_option.h"

#include "client/core/game_manager.h"
#include "client/core/preference_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/vn/story_director.h"
#include "client/vn/ui_script_log.h"
#include "client/vn/vn_services.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIScriptOption, "UIScriptOption")

namespace Vantor {
namespace {

// Gates two things: the skip button and the fast auto mode.
bool HasFinishedOnce() { return DataManager::Instance().UserData().SYNTHESIS.COMPLETE_COUNT != 0; }

}  // namespace

void UIScriptOption::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  ShowFace(0);
  if (m_RootOfSkip != nullptr) {
    // The skip request names kSKIPPABLE_SCEN_NUMBER, so the button is offered only while the
    // round's main index is still below it.
    m_RootOfSkip->SetActive(HasFinishedOnce() &&
                            DataManager::Instance().UserData().ROUND.MAIN_INDEX < kSKIPPABLE_SCEN_NUMBER);
  }
}

void UIScriptOption::ShowFace(int face) {
  if (m_RootOfNone != nullptr) m_RootOfNone->SetActive(face == 0);
  if (m_RootOfAuto != nullptr) m_RootOfAuto->SetActive(face == 1);
  if (m_RootOfFastAuto != nullptr) m_RootOfFastAuto->SetActive(face == 2);
}

// Reads the face back from the active roots. No active root, or more than one, gives -1.
int UIScriptOption::AutoFace() const {
  int face = -1;
  const engine::SceneObject* roots[3] = {m_RootOfNone, m_RootOfAuto, m_RootOfFastAuto};
  for (int i = 0; i < 3; ++i) {
    if (roots[i] == nullptr || !roots[i]->activeSelf()) continue;
    if (face != -1) return -1;
    face = i;
  }
  return face;
}

void UIScriptOption::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::Refresh:
      // The enum value serves as the face number, so kAUTO has to keep None, Auto and FastAuto at
      // 0, 1 and 2.
      if (const StoryDirector* director = StoryDirector::Current()) ShowFace(static_cast<int>(director->GetAuto()));
      break;
    case kNOTIFY::ApplyBadEndingDepth:
      if (m_GiveUpPanel != nullptr) m_GiveUpPanel->depth = kBAD_ENDING_GIVE_UP_BTN_DEPTH;
      break;
    case kNOTIFY::ApplyDefaultDepth:
      if (m_GiveUpPanel != nullptr) m_GiveUpPanel->depth = kDEFAULT_GIVE_UP_BTN_DEPTH;
      break;
    case kNOTIFY::HideSkip:
      if (m_RootOfSkip != nullptr) m_RootOfSkip->SetActive(false);
      break;
  }
}

void UIScriptOption::OnTouchAuto() {
  StoryDirector* director = StoryDirector::Require("UIScriptOption");
  if (director == nullptr) return;
  switch (director->GetAuto()) {
    case kAUTO::None: director->SetAuto(kAUTO::Auto); break;
    // Until the first completion the button only switches between None and Auto.
    case kAUTO::Auto: director->SetAuto(HasFinishedOnce() ? kAUTO::FastAuto : kAUTO::None); break;
    case kAUTO::FastAuto: director->SetAuto(kAUTO::None); break;
  }
  // The face is taken from the director again, so it shows the mode that is really set.
  Notify(kNOTIFY::Refresh);
}

void UIScriptOption::OnTouchLog() { GameManager::Instance().Push<UIScriptLog>(Constants::kPREFAB_UI_LOG_SCRIPT); }

void UIScriptOption::OnTouchSkip() {
  // ExecuteSkip saves this key on success, so the question isn't asked again after a skip that
  // went through.
  if (PreferenceManager::Instance().HasKey(Constants::kPREF_KEY_SKIP)) {
    ExecuteSkip();
    return;
  }
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) {
    engine::LogWarning("UIScriptOption: no popup to ask before the skip");
    return;
  }
  engine::Ref<UIScriptOption> alive(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [alive] {
    if (alive) alive->ExecuteSkip();
  });
  // No has nothing to undo, since this path doesn't pause the story.
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, [] {});
  popup->UpdateUI(kTEXT_ASK_SKIP, true);
}

void UIScriptOption::ExecuteSkip() {
  if (m_bSkipping) return;  // one request at a time
  VNServices* services = VNServices::Require("UIScriptOption");
  if (services == nullptr) return;
  // Raised before the request, so a reply that comes during the call still clears it.
  m_bSkipping = true;
  engine::Ref<UIScriptOption> alive(this);
  services->RequestSkip(
      kSKIPPABLE_SCEN_NUMBER,
      [alive] {
        // Only the flag needs the layer. The preference and the director are reached through their
        // own access points, so a granted skip is carried out even if the layer has gone.
        if (alive) alive->m_bSkipping = false;
        PreferenceManager::Instance().SaveString(Constants::kPREF_KEY_SKIP, Constants::kPREF_KEY_SKIP);
        if (StoryDirector* director = StoryDirector::Require("UIScriptOption")) director->SkipPrologue();
      },
      [alive] {
        if (alive) alive->m_bSkipping = false;  // the button asks again on the next tap
      });
}

void UIScriptOption::OnEscapeEvent() {
  GameManager& gm = GameManager::Instance();
  // The item popup belongs to a layer above; whoever serves the story screens closes it.
  if (VNServices* services = VNServices::Current()) services->PopItemPopup();
  // Takes back ApplyBadEndingDepth before the question appears.
  Notify(kNOTIFY::ApplyDefaultDepth);
  StoryDirector* director = StoryDirector::Require("UIScriptOption");
  if (director == nullptr) return;
  // Paused before the popup is looked up, so each branch has to settle the pause: the one without
  // a popup and OnGiveUpNo resume the story, while OnGiveUpYes finishes the episode instead.
  director->Pause();
  auto* popup = gm.GetObject<UIBasePopup>();
  if (popup == nullptr) {
    engine::LogWarning("UIScriptOption: no popup to ask about giving up");
    director->Resume();
    return;
  }
  engine::Ref<UIScriptOption> alive(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [alive] {
    if (alive) alive->OnGiveUpYes();
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, [alive] {
    if (alive) alive->OnGiveUpNo();
  });
  popup->UpdateUI(kTEXT_ASK_GIVE_UP, true);
}

void UIScriptOption::OnGiveUpYes() {
  if (StoryDirector* director = StoryDirector::Require("UIScriptOption")) director->FinishEpisode(true);
}

void UIScriptOption::OnGiveUpNo() {
  if (StoryDirector* director = StoryDirector::Require("UIScriptOption")) director->Resume();
}

}  // namespace Vantor
