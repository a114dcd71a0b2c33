/*
 * Runs the main menu: it builds the companion layers, shows the badges and offers, and starts the
 * next story. Initialization registers its listeners, pushes the top bar, character and evidence
 * board, and ends in Show, which also runs whenever the lobby comes back. Other screens drive it
 * through Notify, while story calls go through m_Services and screens built elsewhere through
 * HubHooks, whose empty entries are skipped or explained to the player. Badges are recomputed from
 * stored data by the Update methods, so they can be called again after a change.
 */
#include "client/screens/hub/ui_lobby.h"

#include <algorithm>
#include <random>
#include <string>

#include "client/bridges/achievement_manager.h"
#include "client/bridges/app_lovin_manager.h"
#include "client/bridges/push_manager.h"
#include "client/core/game_manager.h"
#include "client/core/not_available.h"
#include "client/core/preference_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_caution.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "client/net/title_hooks.h"
#include "client/screens/hub/hub_hooks.h"
#include "client/screens/hub/ui_lobby_chracter.h"
#include "client/screens/hub/ui_topbar.h"
#include "client/story/script_manager.h"
#include "platform/app/input.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UILobby, "UILobby")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::GameManager;
using Vantor::GetHubHooks;
using Vantor::PreferenceManager;
using Vantor::ScriptManager;

namespace {

// Both ends are included, so a draw of 1 to 100 can give either. The generator is static and
// seeded once, on the first draw.
int DrawUniform(int lo, int hi) {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(engine);
}

void NotifyEvidence(std::string_view code) {
  if (auto& notify = GetHubHooks().notifyEvidence) notify(code);
}

}  // namespace

// The set is built on the first call and handed out by reference, so later callers get the same
// object.
UILobby::Services& UILobby::DefaultServices() {
  static Services services = [] {
    Services s;
    s.playFollowingStory = [] { return ScriptManager::Instance().PlayFollowingStory(); };
    s.playMainStory = [] { return ScriptManager::Instance().PlayMainStory(); };
    s.playEnding = [] { return ScriptManager::Instance().PlayEnding(); };
    s.storyType = [](int index) { return ScriptManager::Instance().GetStoryType(index); };
    s.mainStoryNum = [] { return ScriptManager::Instance().GetMainStoryNum(); };
    s.subStoryNum = [] { return ScriptManager::Instance().GetSubStoryNum(); };
    s.fixIndexError = [](std::function<void()> done) {
      Vantor::NetworkManager::Instance().ReqFixedIndexError(std::move(done));
    };
    s.random = DrawUniform;
    return s;
  }();
  return services;
}

void UILobby::Initialization() {
  VtLayer::Initialization();
  auto& gm = GameManager::Instance();
  // The listeners below hold this Ref and test it, so an event arriving after the lobby is gone
  // does nothing.
  engine::Ref<UILobby> self(this);
  m_TopLayerListener = gm.AddChangeTopLayerEvent([self](Vantor::VtLayer* top) {
    if (self) self->OnChangeTopLayer(top);
  });
  m_FocusListener = gm.AddApplicationFocusEvent([self](bool focus) {
    if (self) self->OnApplicationFocus(focus);
  });
  EscapeEvent = true;

  auto& hooks = GetHubHooks();
  Vantor::PushOrSkip(hooks.pushRandomRewardAd, "the random reward-ad button");
  gm.Push<UITopbar>(Constants::kPREFAB_UI_TOPBAR);

  // Stays null without a drag area; otherwise the drag root, or failing that the drag object
  // itself, becomes the parent of the character and the evidence board.
  engine::Transform* pages = nullptr;
  if (m_DragEvent != nullptr)
    pages = m_DragEvent->GetRoot() != nullptr ? m_DragEvent->GetRoot() : &m_DragEvent->transform();
  // The character stands on the lobby page, one page to the right of the evidence board.
  if (auto* character =
          gm.Push<UILobbyChracter>(Constants::kPREFAB_UI_LOBBY_CHARACTER, std::function<void()>{}, pages);
      character != nullptr && m_DragEvent != nullptr) {
    character->transform().localPosition.x += m_DragEvent->kONCE_DRAG_VALUE;
  }
  if (hooks.pushEvidence) {
    hooks.pushEvidence(pages);
    // The lobby opens on its own page, so the board's new marks start hidden, as OnDragFinish does
    // on each return to that page.
    NotifyEvidence("HideNew");
  } else {
    engine::LogInfo("lobby: the evidence board is not built yet; skipped");
  }

  if (m_DragEvent != nullptr) {
    // The camera stays null if no object carries the MainCamera tag or the one found has no
    // UICamera.
    const engine::UICamera* camera = nullptr;
    if (engine::SceneObject* found =
            CacheGameObject()->scene().FindWithTag(EnumName(Vantor::kTAG::MainCamera))) {
      camera = found->GetComponent<engine::UICamera>();
    }
    m_DragEvent->Initialization(kDRAG_ID, camera);
    // Moves to the lobby page before the finish listener is added below, so OnDragFinish gets
    // nothing raised during this call.
    m_DragEvent->MoveTo(Vantor::DragEvent::kDIRECTION::Right, true);
  }
  m_DragListener = Vantor::DragEvent::OnDragFinish().Add([self](int id, int index) {
    if (self) self->OnDragFinish(id, index);
  });

  UpdateNewNotice();
  UpdateNewMail();
  UpdateNewEvidence();
  UpdateRecommandProuct();
  Show();
  // Must follow Show, which stops all effects and would cut the logo sound off. The draw picks one
  // of the clips from LOGO1 up to the kLOGO_SOUNDS number.
  Vantor::SoundManager::Instance().PlayEffect(Vantor::kBUNDLE::Effect,
                                              "LOGO" + std::to_string(m_Services.random(1, kLOGO_SOUNDS)));
}

// Takes back the three listeners registered in Initialization before the base class disposes the
// layer.
void UILobby::DisposeObject() {
  Vantor::DragEvent::OnDragFinish().Remove(m_DragListener);
  auto& gm = GameManager::Instance();
  gm.RemoveChangeTopLayerEvent(m_TopLayerListener);
  gm.RemoveApplicationFocusEvent(m_FocusListener);
  VtLayer::DisposeObject();
}

// Every return to the lobby passes here: companions first, then a silent start, then music or the
// caution notice, and last the popups and offers.
void UILobby::Show() {
  VtLayer::Show();
  auto& gm = GameManager::Instance();
  gm.Show<UILobbyChracter>();
  // The top bar goes with the lobby, so it never covers a story; its clock restarts from HEART.
  gm.Show<UITopbar>();
  // The heart display is refreshed only when a story started since the last Show; the flag is then
  // cleared so the next plain return skips it.
  if (m_bStoryPlayed) gm.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateHeart);
  m_bStoryPlayed = false;
  auto& sound = Vantor::SoundManager::Instance();
  sound.StopBGM();
  sound.StopEffect();
  sound.StopVoice();

  const auto& user = DataManager::Instance().UserData();
  // One non-zero value is enough to count as a started account. Only then do the lobby music and
  // the episode button get updated here.
  if (user.IMAGE_SELECT_TUTORIAL != 0 || user.ROUND.MAIN_INDEX != 0 || user.FOLLOWING.INDEX != 0) {
    sound.PlayBGM(Vantor::kBUNDLE::BGM, "LOBBY");
    UpdateEpisodeIndex();
  } else {
    // A fresh account: the caution notice, whose closing starts the prologue (notify Play).
    gm.Push<UICaution>(Constants::kPREFAB_UI_CAUTION);
  }
  ShowAutomaticPopup();
  UpdateRecommandProuct();
  Fablemint::AppLovinManager::Instance().HideBanner();
}

// Opens one thing per call at most, in a fixed order: the package offer, then a tutorial, then the
// review popup. An earlier match keeps the later ones from being tested.
void UILobby::ShowAutomaticPopup() {
  auto& dm = DataManager::Instance();
  const auto& user = dm.UserData();
  auto& hooks = GetHubHooks();
  const int main = user.ROUND.MAIN_INDEX;
  if (!m_IsShowSpecialProductPopup && dm.IsSpecialPackageBuyable() &&
      PurchasedCount(Constants::kRECOMMAND_PACKAGE_PID) == 0) {
    // Set before the push, so the next Show passes over the offer and can reach the tutorial or
    // the review.
    m_IsShowSpecialProductPopup = true;
    Vantor::PushOrSkip(hooks.pushSpecialPackage, "the special package offer");
  } else if (main == 1 || main == 2) {
    // Only main index 1 and 2 get here: 1 plays "MainEpisode", 2 plays "MainMenu".
    const char* tutorial = main == 1 ? "MainEpisode" : "MainMenu";
    if (hooks.playTutorial) {
      hooks.playTutorial(tutorial);
    } else {
      engine::LogInfo("lobby: the tutorial {} is not built yet; skipped", tutorial);
    }
  } else if (user.Review == 0 && dm.GetValue(Constants::kIVALUE_SHOW_REVIEW_POPUP) < main &&
             dm.GetValue(Constants::kIVALUE_SHOW_REVIEW_RATE) >= m_Services.random(1, 100)) {
    // Reached only without a review, past the set main index and after a lucky draw: a rate of 30
    // passes for draws 1 to 30, a rate of 0 never.
    Vantor::PushOrSkip(hooks.pushReviewPopup, "the review popup");
  }
}

// Character and top bar are separate layers, so they must be hidden along with the lobby,
// mirroring Show.
void UILobby::Hide() {
  VtLayer::Hide();
  GameManager::Instance().Hide<UILobbyChracter>();
  GameManager::Instance().Hide<UITopbar>();
}

void UILobby::Notify(const Vantor::NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  // A code from another enum does not convert to kNOTIFY and is ignored.
  if (!c) return;
  switch (*c) {
    case kNOTIFY::ShowUI:
      if (m_RootOfUI != nullptr) m_RootOfUI->SetActive(true);
      break;
    case kNOTIFY::HideUI:
      if (m_RootOfUI != nullptr) m_RootOfUI->SetActive(false);
      break;
    case kNOTIFY::Play:
      OnTouchPlay();
      break;
    case kNOTIFY::NewMail:
      UpdateNewMail();
      break;
    case kNOTIFY::UpdateRecommandProuct:
      UpdateRecommandProuct();
      break;
    case kNOTIFY::UpdateEpisodeIndex:
      UpdateEpisodeIndex();
      break;
    case kNOTIFY::NewEvidence:
      UpdateNewEvidence();
      break;
    case kNOTIFY::NotNewEvidence:
      break;
    case kNOTIFY::ShowLobbyUI:
      PlayAnimation(kANI::ShowLobbyUI);
      break;
    case kNOTIFY::HideLobbyUI:
      PlayAnimation(kANI::HideLobbyUI);
      break;
    case kNOTIFY::EnableTutorialMode:
      EnableTutorialMode();
      break;
    case kNOTIFY::DisableTutorialMode:
      DisableTutorialMode();
      break;
  }
}

// The lobby hides first, then the following story, the main story and the ending are tried in that
// order; the first to return true wins. If none starts, the lobby shows itself again.
void UILobby::OnTouchPlay() {
  Hide();
  // The list holds pointers, so the service functions are not copied; an empty one is skipped.
  for (const auto* play :
       {&m_Services.playFollowingStory, &m_Services.playMainStory, &m_Services.playEnding}) {
    if (*play && (*play)()) {
      // Read by the next Show to refresh the hearts.
      m_bStoryPlayed = true;
      return;
    }
  }
  Show();
  // With nothing to play and the server switch on, an index correction is requested. Show has
  // already drawn the old index, so the callback redraws the button.
  if (DataManager::Instance().ServerData().EPISODE_BUG_FIX && m_Services.fixIndexError) {
    engine::Ref<UILobby> self(this);
    m_Services.fixIndexError([self] {
      if (self) self->UpdateEpisodeIndex();
    });
  }
}

// Picks the text and picture of the play button from the story type at the current main index.
// Types other than main story and prologue keep the ending picture, and only a main story has a
// number.
void UILobby::UpdateEpisodeIndex() {
  const int main = DataManager::Instance().UserData().ROUND.MAIN_INDEX;
  const int type = m_Services.storyType ? m_Services.storyType(main) : 0;
  std::string label;
  std::string sprite = "button14_ending";
  if (type == static_cast<int>(ScriptManager::kTYPE::MainStory)) {
    const int num = m_Services.mainStoryNum ? m_Services.mainStoryNum() : 0;
    const int sub = m_Services.subStoryNum ? m_Services.subStoryNum() : 0;
    // Story 3 with sub story 2 reads "3-2"; with sub story 0 it reads "3".
    label = sub != 0 ? std::to_string(num) + "-" + std::to_string(sub) : std::to_string(num);
    sprite = "button8_kg";
  } else if (type == static_cast<int>(ScriptManager::kTYPE::Prologue)) {
    sprite = "button13_prologue";
  }
  if (m_LabelOfEpisodeIndex != nullptr) m_LabelOfEpisodeIndex->SetText(label);
  if (m_SpriteOfEpisodeType != nullptr) {
    m_SpriteOfEpisodeType->SetSpriteName(sprite);
    // Comes after the name change so that the sizing applies to the new picture.
    m_SpriteOfEpisodeType->MakePixelPerfect();
  }
}

void UILobby::UpdateNewNotice() {
  // Without the hook the mark stays off, since the empty function is tested before it is called.
  const auto& isNew = GetHubHooks().isNewNotice;
  if (m_SpriteOfNewNotice != nullptr) m_SpriteOfNewNotice->gameObject().SetActive(isNew && isNew());
}

void UILobby::UpdateNewMail() {
  const auto& mail = DataManager::Instance().UserData().MAIL;
  // A mail with OPEN_DT 0 counts as unread; one is enough, and an empty box turns the mark off.
  const bool unread = std::any_of(mail.begin(), mail.end(), [](const auto& m) { return m.OPEN_DT == 0; });
  if (m_SpriteOfNewMail != nullptr) m_SpriteOfNewMail->gameObject().SetActive(unread);
}

void UILobby::UpdateNewEvidence() {
  // Only the key's presence matters, not its value; clearing the mark therefore means deleting the
  // key.
  const bool on = PreferenceManager::Instance().HasKey(Constants::kPREF_KEY_NEW_EVIDENCE_LOBBY);
  if (m_SpritesOfNewEvidence != nullptr) m_SpritesOfNewEvidence->gameObject().SetActive(on);
}

int UILobby::PurchasedCount(int productId) {
  const auto& count = GetHubHooks().purchasedCount;
  // Without the hook the answer is 0, so a product counts as not bought and its offer can appear.
  return count ? count(productId) : 0;
}

void UILobby::UpdateRecommandProuct() {
  // The package needs both an open sale and no earlier purchase, the same test as in
  // ShowAutomaticPopup. The clover offer depends on its purchase count alone.
  const bool package = DataManager::Instance().IsSpecialPackageBuyable() &&
                       PurchasedCount(Constants::kRECOMMAND_PACKAGE_PID) == 0;
  if (m_RootOfPackage != nullptr) m_RootOfPackage->SetActive(package);
  if (m_RootOfClover != nullptr)
    m_RootOfClover->SetActive(PurchasedCount(Constants::kRECOMMAND_CLOVER_PID) == 0);
}

// ---- buttons ----

void UILobby::OnTouchNotice() {
  auto& hooks = GetHubHooks();
  if (!hooks.pushNotice) {
    Vantor::ShowNotAvailableYet("HubHooks.pushNotice");
    return;
  }
  engine::Ref<UILobby> self(this);
  // The callback lets the notice screen have the lobby's mark recomputed.
  hooks.pushNotice([self] {
    if (self) self->UpdateNewNotice();
  });
}

void UILobby::OnTouchMail() { Vantor::PushOrExplain(GetHubHooks().pushMail, "The mail box"); }

void UILobby::OnTouchShop() { Vantor::PushShop(false); }

void UILobby::OnTouchPurchasePackage() { Vantor::PushShop(true); }

void UILobby::OnTouchTypicalCharacter() {
  Vantor::PushOrExplain(GetHubHooks().pushCharacter, "The character and outfit screen");
}

void UILobby::OnTouchSideStory() { Vantor::PushOrExplain(GetHubHooks().pushSideStory, "The side stories"); }

void UILobby::OnTouchOfferwall() { Vantor::PushOrExplain(GetHubHooks().pushOfferwall, "The offerwall"); }

void UILobby::OnTouchInvestigation() {
  Vantor::SoundManager::Instance().PlayEffect(Vantor::kBUNDLE::Effect, Vantor::kSOUND_EFFECT::JOURNAL);
  Vantor::PushOrExplain(GetHubHooks().pushInvestigation, "The investigation report");
}

void UILobby::OnTouchCaseFile() {
  Vantor::SoundManager::Instance().PlayEffect(Vantor::kBUNDLE::Effect, Vantor::kSOUND_EFFECT::JOURNAL);
  Vantor::PushOrExplain(GetHubHooks().pushCaseFile, "The case file");
}

void UILobby::OnTouchAchievement() { Vantor::AchievementManager::Instance().ShowAchievementUI(); }

void UILobby::OnTouchEvidence() {
  // The key goes first, because UpdateNewEvidence reads it to decide whether the mark shows.
  PreferenceManager::Instance().DeleteKey(Constants::kPREF_KEY_NEW_EVIDENCE_LOBBY);
  UpdateNewEvidence();
  if (m_DragEvent != nullptr) m_DragEvent->MoveTo(Vantor::DragEvent::kDIRECTION::Left, false);
}

void UILobby::OnTouchLobby() {
  if (m_DragEvent != nullptr) m_DragEvent->MoveTo(Vantor::DragEvent::kDIRECTION::Right, false);
}

void UILobby::OnEscapeEvent() {
  // The hook's popup takes precedence; the plain question in AskToQuit is the fallback.
  if (auto& quit = GetHubHooks().pushQuitPopup) {
    quit();
    return;
  }
  AskToQuit();
}

void UILobby::AskToQuit() {
  auto* popup = GameManager::Instance().GetObject<Vantor::UIBasePopup>();
  // Without a base popup object the back key has no effect here.
  if (popup == nullptr) return;
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [] { Vantor::QuitApp(); });
  // The empty handler means that cancelling runs no code of the lobby.
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(kTEXT_QUIT, false);
}

// ---- pages, hiding the UI, tutorial mode ----

void UILobby::OnDragFinish(int id, int index) {
  // The finish event is static and carries the id of its drag area, so reports with other ids are
  // dropped. Index 0 is the evidence page; other indexes count as the lobby.
  if (id != kDRAG_ID) return;
  // A finished drag clears the new-evidence mark whichever page it ends on.
  PreferenceManager::Instance().DeleteKey(Constants::kPREF_KEY_NEW_EVIDENCE_LOBBY);
  UpdateNewEvidence();
  m_Nav = index == 0 ? kNAV::Evidence : kNAV::Lobby;
  if (index != 0) {
    NotifyEvidence("HideNew");
  } else {
    NotifyEvidence("RefreshCollider");
    NotifyEvidence("CheckNew");
  }
}

// Hiding and showing run through here so that the flag, top bar, drag area and clip change
// together. The clip is looked up by the enum value's name.
void UILobby::PlayAnimation(kANI ani) {
  m_IsHideUI = ani == kANI::HideLobbyUI;
  GameManager::Instance().Notify<UITopbar>(m_IsHideUI ? UITopbar::kNOTIFY::HideTopBar
                                                      : UITopbar::kNOTIFY::ShowTopBar);
  if (m_DragEvent != nullptr) m_DragEvent->SetTouchIgnore(m_IsHideUI);
  if (m_Animation != nullptr) m_Animation->CrossFade(Vantor::EnumName(ani));
}

// Without an animation there is no clip to wait for, so the next release brings the UI back at
// once.
void UILobby::Update() {
  // Any tap after hiding the UI brings it back once the hiding clip has finished.
  if (engine::Input::GetMouseButtonUp() && m_IsHideUI &&
      (m_Animation == nullptr || !m_Animation->isPlaying())) {
    PlayAnimation(kANI::ShowLobbyUI);
  }
}

void UILobby::OnChangeTopLayer(Vantor::VtLayer* layer) {
  // Pages can be dragged only while the lobby is the top layer. PlayAnimation sets the same switch
  // when the UI is hidden or shown.
  if (m_DragEvent != nullptr) m_DragEvent->SetTouchIgnore(layer != this);
}

// Local notifications are set up when the app loses focus and removed when it returns, so they are
// pending only while the player is away.
void UILobby::OnApplicationFocus(bool focus) {
  if (focus) {
    Vantor::PushManager::Instance().RemoveLocalPush();
  } else {
    Vantor::PushManager::Instance().AddLocalPush();
  }
}

// Switches off the drag area's collider and tells the character layer. DisableTutorialMode must
// follow to undo both.
void UILobby::EnableTutorialMode() {
  if (m_DragEvent != nullptr && m_DragEvent->m_BoxCollider != nullptr)
    m_DragEvent->m_BoxCollider->SetEnabled(false);
  GameManager::Instance().Notify<UILobbyChracter>(UILobbyChracter::kNOTIFY::EnableTutorialMode);
}

void UILobby::DisableTutorialMode() {
  if (m_DragEvent != nullptr && m_DragEvent->m_BoxCollider != nullptr)
    m_DragEvent->m_BoxCollider->SetEnabled(true);
  GameManager::Instance().Notify<UILobbyChracter>(UILobbyChracter::kNOTIFY::DisableTutorialMode);
}
