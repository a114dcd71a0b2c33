/*
 * Takes a story direction from the lobby to its end. A play method picks a table row, PrepareData
 * loads its files and makes it current, and PlayGame starts the stepper behind an entry card or at
 * a saved row. FinishEpisode then moves on to a linked direction, shows a bad-ending result or
 * sends a closing request, and DisposeUI fades out to the lobby through AfterFade. The current row
 * and m_Type are shared by these steps and select the progress record written, so PrepareData must
 * succeed before PlayGame. Initialization has to fill the tables before a row can be found.
 */
#include "client/rules/story_rules.h"
#include "client/story/script_manager.h"

#include <algorithm>
#include <optional>

#include "client/bridges/analytics_manager.h"
#include "client/bridges/app_lovin_manager.h"
#include "client/core/game_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/tags.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_fade.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/table_loader.h"
#include "client/net/network_manager.h"
#include "client/story/story_screens.h"
#include "client/story/story_services.h"
#include "client/story/story_tables.h"
#include "client/story/ui_intimacy_popup.h"
#include "client/vn/ui_background.h"
#include "client/vn/ui_character.h"
#include "client/vn/ui_cut_scene.h"
#include "client/vn/ui_entry_popup.h"
#include "client/vn/ui_script.h"
#include "client/vn/ui_script_log.h"
#include "client/vn/ui_script_option.h"
#include "client/vn/ui_select.h"
#include "platform/app/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"

namespace Vantor {
namespace {

constexpr int kTEXT_LOAD_FAILED = 40091;

// Top layers of layers above this one that cover the script; matched by class name.
constexpr std::string_view kCoveringScreens[] = {"UIConfig", "UIShop"};

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- object ----

ScriptManager::ScriptManager() : m_Services(std::make_unique<StoryServices>(*this)) {}

// Both registrations are withdrawn here as well as in DisposeObject, since they refer to this
// object. The body runs before members are destroyed, so m_Services is still valid when it is
// passed on.
ScriptManager::~ScriptManager() {
  StoryDirector::Uninstall(this);
  VNServices::Uninstall(m_Services.get());
}

void ScriptManager::Initialization() {
  // A repeated call would register a second top-layer listener and lose the id of the first;
  // DisposeObject clears the flag so that the object can be set up again.
  if (m_bReady) return;
  m_bReady = true;
  StoryDirector::Install(this);
  VNServices::Install(m_Services.get());
  engine::Ref<ScriptManager> self(this);
  m_TopLayerListener = GameManager::Instance().AddChangeTopLayerEvent([self](VtLayer* top) {
    if (self) self->OnChangeTopLayer(top);
  });
  if (engine::Scene* scene = engine::Scene::Current()) {
    if (engine::SceneObject* camera = scene->FindWithTag(EnumName(kTAG::MainCamera))) {
      m_Camera = camera->GetComponent<engine::UICamera>();
    }
  }
  // The tables must be filled before SetSelectData, which is handed the choice rows read here.
  StoryTables::Load(m_ListOfDirectionSeq, m_ListOfEndingSeq, m_ListOfBadEnding, m_ListOfSelect);
  SetSelectData(m_ListOfSelect);
  OnBackgroundEvent<UIBackground>(Constants::kPREFAB_UI_BACKGROUND, false);
  OnCharacterEvent<UICharacter>(Constants::kPREFAB_UI_CHARACTER, true);
  OnCutScene<UICutScene>(Constants::kPREFAB_UI_CUT_SCENE, false);
  OnTalkEvent<UIScript>(Constants::kPREFAB_UI_SCRIPT, true);
  OnSelectEvent<UISelect>(Constants::kPREFAB_UI_SELECT, true);
  // The five story layers were requested above so that a direction can start at once; they stay
  // hidden until then.
  Hide();
}

void ScriptManager::DisposeObject() {
  StoryDirector::Uninstall(this);
  VNServices::Uninstall(m_Services.get());
  m_bReady = false;
  VNScriptManager::DisposeObject();
  m_ListOfDirectionSeq.clear();
  m_ListOfEndingSeq.clear();
  m_ListOfBadEnding.clear();
  m_ListOfSelect.clear();
  // At shutdown the game manager may already be gone, and then there is no listener list left to
  // remove this one from.
  if (GameManager::HasInstance()) GameManager::Instance().RemoveChangeTopLayerEvent(m_TopLayerListener);
  m_TopLayerListener = 0;
  m_Camera = nullptr;
  // This pointer refers to a row of the lists cleared above, so it must be dropped in the same
  // call or it would dangle.
  m_CurrentDirectionSeqData = nullptr;
  m_Type = kTYPE::None;
  m_ListOfLog.clear();
  m_bReplay = false;
  m_bPause = false;
  m_bClosing = false;
}

void ScriptManager::Notify(const NotifyCode& code) {
  // Codes of another enum do not convert to kNOTIFY and are ignored.
  const std::optional<kNOTIFY> c = code.TryTo<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::Pause:
      m_bPause = true;
      break;
    case kNOTIFY::Resume:
      m_bPause = false;
      break;
    case kNOTIFY::Reset:
      Reset();
      break;
  }
}

// ---- what the lobby plays ----

bool ScriptManager::PlayFollowingStory() {
  // An INDEX of 0 means that no position is saved. Otherwise the result is true even if the files
  // fail to load, so that a caller trying the main story next does not start it over the saved
  // position.
  const FOLLOWING_DATA& following = DataManager::Instance().UserData().FOLLOWING;
  if (following.INDEX == 0) return false;
  const BASE_DIRECTION_SEQ_DATA* row = GetDirectionData(following.TYPE, following.INDEX);
  if (row == nullptr) {
    // The saved position names no row: play nothing rather than a wrong direction. The position
    // stays saved, so a later content version can resume it.
    engine::LogError("ScriptManager: the saved position names direction {} (kind {}), which no table holds",
                     following.INDEX, following.TYPE);
    return false;
  }
  if (!PrepareData(*row)) return true;  // the player is told; the position stays saved
  // A SCRIPT_INDEX of 0 starts the direction from its beginning with the entry card; any other
  // value resumes at that row without the card.
  PlayGame(false, following.SCRIPT_INDEX);
  // A position saved with a bad ending still pending goes on to its result. This comes after
  // PlayGame, when the direction is loaded and current.
  if (following.BAD_INDEX != 0) ShowBadEndingResult();
  return true;
}

// False means that no main-story row fits the round, which is the caller's cue to try an ending. A
// failed load returns true instead, so a missing file is not mistaken for the end of the story.
bool ScriptManager::PlayMainStory() {
  const DIRECTION_SEQ_DATA* pick =
      StoryRules::PickMainStory(m_ListOfDirectionSeq, DataManager::Instance().UserData().ROUND);
  if (pick == nullptr) return false;
  if (!PrepareData(*pick)) return true;
  PlayGame(false, 0);
  return true;
}

bool ScriptManager::PlaySideStory(int index) {
  const DIRECTION_SEQ_DATA* row = FindDirection(index);
  if (row == nullptr) return false;
  if (!PrepareData(*row)) return true;
  // Side stories keep their progress in SIDE_FOLLOWING, so resuming one leaves the main story's
  // saved position alone.
  const int saved = DataManager::Instance().UserData().SIDE_FOLLOWING.SCRIPT_INDEX;
  if (saved != 0) {
    PlayFollowing<EPISODE_DATA>(saved);
    if (!GameManager::Instance().HasKey<UIScriptOption>()) {
      GameManager::Instance().Push<UIScriptOption>(Constants::kPREFAB_UI_SCRIPT_OPTION);
    }
    // The resumed branch does not pass through PlayGame, so it has to bring up the option bar and
    // lift a leftover pause itself.
    Notify(kNOTIFY::Resume);
  } else {
    PlayGame(false, 0);
  }
  return true;
}

bool ScriptManager::EndingReplay(int index) {
  const ENDING_SEQ_DATA* row = FindEnding(index);
  if (row == nullptr) return false;
  if (!PrepareData(*row)) return true;
  // Set after PrepareData, because a failed load resets the flag, and before PlayGame, because
  // OnPlay and FinishEpisode read it to keep a replay out of analytics and progress.
  m_bReplay = true;
  PlayGame(false, 0);
  // Sent after PlayGame, which pushes the option bar if it is not there yet; sent earlier, the
  // message could find no bar to receive it.
  GameManager::Instance().Notify<UIScriptOption>(UIScriptOption::kNOTIFY::HideSkip);
  return true;
}

// ---- loading and starting ----

bool ScriptManager::PrepareData(const BASE_DIRECTION_SEQ_DATA& data) {
  std::vector<EPISODE_DATA> rows;
  std::vector<VN_SCRIPT_DATA> lines;
  if (!StoryTables::LoadDirection(data, rows, lines) || rows.empty() || !SetEpisodeData(rows, lines)) {
    // An empty episode would be recorded finished by its first touch.
    engine::LogError("ScriptManager: the files of direction {} did not load", data.INDEX);
    FailToLoad(data);
    return false;
  }
  m_CurrentDirectionSeqData = &data;
  m_Type = static_cast<kTYPE>(data.TYPE);
  m_bClosing = false;
  return true;
}

void ScriptManager::FailToLoad(const BASE_DIRECTION_SEQ_DATA& data) {
  // The reset comes first because it brings back the lobby, over which the popup then opens.
  Reset();
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) {
    engine::LogError("ScriptManager: no popup to say that direction {} did not load", data.INDEX);
    return;
  }
  popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, {});
  popup->UpdateUI(kTEXT_LOAD_FAILED, false);
}

void ScriptManager::OnClosingFailed() {
  m_bClosing = false;
  m_bPause = false;
}

// A linked direction starts at once, without a card, and index is not used for it. Otherwise a
// nonzero index resumes at that row, and 0 starts from the top behind the entry card, whose
// callback calls Play.
void ScriptManager::PlayGame(bool linkStory, int index) {
  SoundManager::Instance().StopBGM();
  SoundManager::Instance().StopVoice();
  if (linkStory) {
    Play();
    Notify(kNOTIFY::Resume);
    return;
  }
  if (index != 0) {
    PlayFollowing<EPISODE_DATA>(index);
  } else {
    // Until the card ends nothing plays, also when a direction starts again over its last row.
    DisposeState();
    engine::Ref<ScriptManager> self(this);
    auto* entry = GameManager::Instance().Push<UIEntryPopup>(Constants::kPREFAB_UI_ENTRY_POPUP, [self] {
      if (self) self->Play();
    });
    if (entry == nullptr) {
      // Without the card nothing would start the stepper.
      engine::LogError("ScriptManager: no entry card; the direction starts at once");
      Play();
    } else if (m_CurrentDirectionSeqData != nullptr) {
      entry->UpdateUI(*m_CurrentDirectionSeqData);
    }
  }
  // The option bar may still be up from an earlier direction; pushing only when it is absent
  // avoids stacking a second one.
  if (!GameManager::Instance().HasKey<UIScriptOption>()) {
    GameManager::Instance().Push<UIScriptOption>(Constants::kPREFAB_UI_SCRIPT_OPTION);
  }
  // FinishEpisode leaves m_bPause set and Reset does not clear it, so each start has to lift the
  // pause or touches would stay ignored.
  Notify(kNOTIFY::Resume);
}

void ScriptManager::PlayDirection(int index) {
  // The link is used up here, or finishing the next direction would follow it again. FinishEpisode
  // passes the number by value, so index keeps it after this line.
  DataManager::Instance().UserData().FOLLOWING.NEXT_DIR_INDEX = 0;
  // Must come before PrepareData, which replaces both the current row and m_Type; afterwards the
  // finished direction could no longer be named, and its index might go into the wrong record.
  if (m_CurrentDirectionSeqData != nullptr) AddCompleteStory(m_CurrentDirectionSeqData->INDEX);
  const DIRECTION_SEQ_DATA* row = FindDirection(index);
  if (row == nullptr) {
    // Nothing is lost: the finished direction is saved at its last row, so the next play resumes
    // there and closes it as a direction without a link.
    engine::LogError("ScriptManager: the linked direction {} is in no table; saved, back to the lobby",
                     index);
    engine::Ref<ScriptManager> self(this);
    SaveFollowingData([self] {
      if (self) self->DisposeUI();
    });
    return;
  }
  // Not loaded: the finished direction stays saved at its last row and the lobby resumes it.
  if (!PrepareData(*row)) return;
  PlayGame(true, 0);
}

// ---- progress ----

FOLLOWING_DATA& ScriptManager::Following() {
  USER_DATA& u = DataManager::Instance().UserData();
  // The choice follows m_Type, so with no direction loaded (None) the main record is used.
  return m_Type == kTYPE::SideStory ? u.SIDE_FOLLOWING : u.FOLLOWING;
}

void ScriptManager::SaveFollowingData(std::function<void()> callback, std::function<void()> failure) {
  FOLLOWING_DATA& following = Following();
  // Without a current direction the record keeps its old INDEX and TYPE, and only the row position
  // is refreshed.
  if (m_CurrentDirectionSeqData != nullptr) {
    following.INDEX = m_CurrentDirectionSeqData->INDEX;
    following.TYPE = m_CurrentDirectionSeqData->TYPE;
  }
  following.SCRIPT_INDEX = GetCurrentIndex();
  NetworkManager::Instance().ReqSaveStoryData(following, std::move(callback), std::move(failure));
}

void ScriptManager::AddCompleteStory(int index) {
  std::vector<int>& done = Following().COMPLETE_STORY;
  // A finish that is retried after a failed request comes through here again, so an index already
  // listed is not added twice.
  if (!Contains(done, index)) done.push_back(index);
}

// Chooses how the episode closes, in a fixed order: a replay just leaves, giving up saves the
// position, then a linked direction, then a bad ending, and last the finish request for a side
// story, a main story or an ending. The two callbacks are shared by the requests: success leaves
// the script, failure reopens it to touches.
void ScriptManager::FinishEpisode(bool giveUp) {
  // Closing: no touch or key may finish it a second time while its request runs.
  if (m_bClosing) return;
  m_bClosing = true;
  m_bPause = true;
  engine::Ref<ScriptManager> self(this);
  auto dispose = [self] {
    if (self) self->DisposeUI();
  };
  auto failed = [self] {
    if (self) self->OnClosingFailed();
  };
  if (m_bReplay) {
    DisposeUI();
    return;
  }
  // Giving up saves the position without adding the direction to the completed ones, so it can be
  // resumed later.
  if (giveUp) {
    SaveFollowingData(dispose, failed);
    return;
  }
  const BASE_DIRECTION_SEQ_DATA* current = m_CurrentDirectionSeqData;
  if (current == nullptr) {
    engine::LogError("ScriptManager: an episode finished with no direction playing");
    DisposeUI();
    return;
  }
  AnalyticsManager::Instance().FinishStory(current->TYPE, current->DIRECTION_FILE, current->SCEN_NUMBER);
  const FOLLOWING_DATA& following = DataManager::Instance().UserData().FOLLOWING;
  // The link is tested before the bad ending, so when both are set the linked direction plays
  // first and BAD_INDEX stays for later.
  if (following.NEXT_DIR_INDEX != 0) {
    PlayDirection(following.NEXT_DIR_INDEX);
    return;
  }
  if (following.BAD_INDEX != 0) {
    ShowBadEndingResult();
    return;
  }
  // Reached only without a link or a pending bad ending, so a direction that stopped at a bad
  // ending is not recorded as complete here.
  AddCompleteStory(current->INDEX);
  if (!IsEnding(current->TYPE)) {
    // The cast rests on each non-ending row coming from the DIRECTION_SEQ table, the same split
    // that GetDirectionData makes by TYPE.
    const auto* direction = static_cast<const DIRECTION_SEQ_DATA*>(current);
    if (m_Type == kTYPE::SideStory) {
      NetworkManager::Instance().ReqFinishSideStory(*direction, dispose, failed);
    } else {
      NetworkManager::Instance().ReqFinishStory(*direction, dispose, failed);
    }
    return;
  }
  NetworkManager::Instance().ReqResetMainStory(*current, [self](bool firstCollect) {
    if (!self) return;
    if (!firstCollect) {
      self->DisposeUI();
      return;
    }
    // Read again from the manager rather than captured, because a Reset during the request clears
    // it. If the first-collect screen cannot be shown, the script is left directly, since no
    // closing callback would come.
    const BASE_DIRECTION_SEQ_DATA* ending = self->m_CurrentDirectionSeqData;
    if (ending == nullptr || !StoryScreens::PushFirstCollect(*ending, [self] {
          if (self) self->DisposeUI();
        })) {
      self->DisposeUI();
    }
  }, failed);
}

// ---- leaving ----

void ScriptManager::DisposeUI() {
  GameManager& gm = GameManager::Instance();
  gm.Notify(GameManager::kNOTIFY::ResumeSoundEventOnTouch);
  Fablemint::AppLovinManager::Instance().HideBanner();
  m_ListOfLog.clear();
  // The stepper stops before the fade starts, so the story does not move on behind it; the current
  // row is kept because AfterFade still needs it.
  DisposeState();
  engine::Ref<ScriptManager> self(this);
  auto after = [self] {
    if (self) self->AfterFade();
  };
  // There are three cases. A running fade without a callback takes ours, no fade means pushing a
  // new one, and a fade that already has a callback is left alone. In that last case, or if the
  // push fails, AfterFade is called directly so that the player is not stuck in the script.
  UIFade* running = gm.GetObject<UIFade>();
  if (running != nullptr && !running->HasDisposeCallback()) {
    running->SetDisposeCallback(after);  // a fade already under way ends this too
    return;
  }
  if (running != nullptr || gm.Push<UIFade>(Constants::kPREFAB_UI_FADE, after) == nullptr) {
    engine::LogWarning("ScriptManager: no fade screen of its own; leaving the script at once");
    AfterFade();
  }
}

void ScriptManager::AfterFade() {
  Hide();
  GameManager::Instance().Pop<UIScriptOption>();
  StoryScreens::ShowRandomRewardAd(true);
  const BASE_DIRECTION_SEQ_DATA* current = m_CurrentDirectionSeqData;
  // An ending is followed by its credits and any other direction by a possible ad. Both lead to
  // ShowLobby, and credits that cannot be pushed fall through to it at once.
  if (current != nullptr && IsEnding(current->TYPE)) {
    engine::Ref<ScriptManager> self(this);
    if (!StoryScreens::PushCredit(*current, [self] {
          if (self) self->ShowLobby();
        })) {
      ShowLobby();
    }
  } else {
    engine::Ref<ScriptManager> self(this);
    ShowInterstitialAd([self] {
      if (self) self->ShowLobby();
    });
  }
  m_bReplay = false;
  m_bClosing = false;
  // Cleared last because the test and the credits above read the row. The callbacks only show the
  // lobby and do not depend on this state.
  m_CurrentDirectionSeqData = nullptr;
  m_Type = kTYPE::None;
}

void ScriptManager::ShowLobby() {
  if (!StoryScreens::ShowLobby()) engine::LogWarning("ScriptManager: no lobby is registered to show");
}

void ScriptManager::AbandonToLobby(const std::string& why) {
  engine::LogError("ScriptManager: {}; back to the lobby, nothing sent", why);
  Reset();
}

// Leaves without a fade, an ad or a request, unlike DisposeUI. The saved progress records are not
// touched, so the player can come back to the last saved position.
void ScriptManager::Reset() {
  Hide();
  m_bClosing = false;
  m_CurrentDirectionSeqData = nullptr;
  m_Type = kTYPE::None;
  m_bReplay = false;
  m_ListOfLog.clear();
  DisposeState();
  GameManager::Instance().Pop<UIScriptOption>();
  ShowLobby();
}

void ScriptManager::ShowInterstitialAd(std::function<void()> callback) {
  // Owning the ad-removal item or missing the draw runs the callback before this method returns,
  // so callers must be ready for it to happen immediately.
  if (DataManager::Instance().GetItemCount(Constants::kITEM_REMOVE_AD) > 0 || !IsShowInterstitialAd()) {
    if (callback) callback();
    return;
  }
  Fablemint::AppLovinManager::Instance().ShowInterstitial(std::move(callback));
}

bool ScriptManager::IsShowInterstitialAd() const {
  const DataManager& dm = DataManager::Instance();
  const int m = dm.UserData().ROUND.MAIN_INDEX;
  // A fresh percentage is drawn on each call, so two calls in the same round can give different
  // answers.
  auto rate = [&](int key) { return dm.GetValue(key) >= StoryScreens::RandomPercent(); };
  // Both ends of a range are included: with a range of 5 to 10, MAIN_INDEX 5 and 10 both match.
  // The first matching range decides alone, so a missed draw there does not go on to the second
  // range.
  if (dm.GetValue(Constants::kIVALUE_IS_AD_BEGIN_1) <= m &&
      m <= dm.GetValue(Constants::kIVALUE_IS_AD_END_1)) {
    return rate(Constants::kIVALUE_IS_AD_SHOW_RATE_1);
  }
  if (dm.GetValue(Constants::kIVALUE_IS_AD_BEGIN_2) <= m &&
      m <= dm.GetValue(Constants::kIVALUE_IS_AD_END_2)) {
    return rate(Constants::kIVALUE_IS_AD_SHOW_RATE_2);
  }
  return false;
}

// ---- stepper hooks ----

void ScriptManager::CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& dst) {
  if (!src.BGM.empty()) dst.BGM = src.BGM;
  if (!src.BG.BG_IMG.empty()) dst.BG = src.BG;
  // With a cut scene in dst, a row whose CUT_CHECK is 1 takes it down and other rows leave it
  // standing. If dst itself carries CUT_CHECK 1, a row without that mark clears it and its own cut
  // scene is not copied. Only an empty dst without the mark takes over the row's cut scene.
  if (dst.CUT_SCENE.IsEmpty() || src.CUT_SCENE.CUT_CHECK != 1) {
    if (dst.CUT_SCENE.CUT_CHECK == 1) {
      dst.CUT_SCENE.Clear();
    } else if (dst.CUT_SCENE.IsEmpty()) {
      dst.CUT_SCENE = src.CUT_SCENE;
    }
  } else {
    // A shown cut scene and a row that takes it down.
    dst.CUT_SCENE.CUT_NAME = 0;
    dst.CUT_SCENE.CUT_CHECK = 0;
  }
  dst.TEXT = src.TEXT;
  dst.CHARACTER = src.CHARACTER;
  dst.SELECT = src.SELECT;
  // Rows passed on the way are added to the log, so it reads as if they had been played; the row
  // at the current index is left out here.
  if (src.INDEX != GetCurrentIndex()) AddLog(src.CHARACTER.CHAR_CODE, VNScriptManager::GetScript(src.INDEX));
}

void ScriptManager::PlayBGM(const std::string& fileName) {
  if (fileName.empty()) return;
  // The file name "1" is a marker that stops the music, while an empty name leaves the current
  // track playing.
  if (fileName == "1") {
    SoundManager::Instance().StopBGM();
    return;
  }
  SoundManager::Instance().PlayBGM(kBUNDLE::BGM, fileName);
}

void ScriptManager::PlayEffect(const std::string& fileName) {
  if (fileName.empty()) return;
  // The previous effect is cut off so that two do not overlap; a row without an effect returns
  // earlier and lets the old one ring out.
  SoundManager::Instance().StopEffect();
  SoundManager::Instance().PlayEffect(kBUNDLE::Effect, fileName);
}

void ScriptManager::UpdateToNext() { SoundManager::Instance().PauseVoice(); }

// True means that the touch must not advance the story. A closing request outranks everything
// else, including auto mode.
bool ScriptManager::OnTouchIgnore() {
  if (m_bClosing) return true;
  // In auto mode what lies under the pointer does not matter, so only the pause counts: auto and
  // running gives false, auto and paused gives true. A manual touch goes on to the hit test only
  // when not paused.
  if (m_Auto != kAUTO::None || m_bPause) return m_bPause;
  engine::UICamera* camera = m_Camera.get();
  // The camera found at setup may be missing, and the main one then stands in. Without any camera,
  // or with nothing hit, the touch counts for the story.
  if (camera == nullptr) camera = engine::UICamera::main();
  engine::SceneObject* hit = camera != nullptr ? camera->Raycast(engine::Input::mousePosition()) : nullptr;
  if (hit == nullptr) return false;
  // A button (the option bar, a choice) keeps its touch; so does a screen over the story (a
  // popup, the wait indicator): only a touch on the story's own screens moves it on.
  if (hit->GetComponent<engine::UIButton>() != nullptr) return true;
  const UIBaseCVNLayer* stage[] = {Background(), Character(), CutScene(), TalkBox(), Script()};
  // Walks from the touched object up to the root, so a touch on any child of a story layer counts
  // as a touch on that layer.
  for (const engine::Transform* t = &hit->transform(); t != nullptr; t = t->parent()) {
    for (const UIBaseCVNLayer* layer : stage) {
      if (layer != nullptr && &layer->gameObject().transform() == t) return false;
    }
  }
  return true;
}

void ScriptManager::OnPlay() {
  engine::Input::Reset();
  StoryScreens::ShowRandomRewardAd(false);
  // The start is reported only with no main position saved and outside a replay, so resuming a
  // saved story does not count as a new start.
  if (DataManager::Instance().UserData().FOLLOWING.INDEX == 0 && !m_bReplay &&
      m_CurrentDirectionSeqData != nullptr) {
    AnalyticsManager::Instance().StartStory(m_CurrentDirectionSeqData->TYPE);
  }
  GameManager::Instance().Notify(GameManager::kNOTIFY::PauseSoundEventOnTouch);
  if (DataManager::Instance().GetItemCount(Constants::kITEM_REMOVE_AD) == 0) {
    Fablemint::AppLovinManager::Instance().ShowBanner();
  }
}

void ScriptManager::OnChangedAuto() {
  GameManager& gm = GameManager::Instance();
  gm.Notify<UIScriptOption>(UIScriptOption::kNOTIFY::Refresh);
  gm.Notify<UIScript>(m_Auto == kAUTO::FastAuto ? UIScript::kNOTIFY::FastSpeed
                                                : UIScript::kNOTIFY::NormalSpeed);
}

// Runs when another layer comes to the top, also when a covering one closes: the new top layer
// then covers nothing, and text and voice resume. With no direction playing or no top layer,
// nothing changes.
void ScriptManager::OnChangeTopLayer(VtLayer* top) {
  if (State() == kSTATE::None || top == nullptr) return;
  bool covers = dynamic_cast<UIBasePopup*>(top) != nullptr || dynamic_cast<UIScriptLog*>(top) != nullptr ||
                dynamic_cast<UIIntimacyPopup*>(top) != nullptr;
  const std::string name = FullTypeName(typeid(*top));
  // These screens are matched by the name of their runtime type, while the popups above are
  // matched by cast, which also accepts derived classes.
  for (std::string_view screen : kCoveringScreens) covers |= StoryScreens::IsClass(name, screen);
  if (covers) {
    GameManager::Instance().Notify<UIScript>(UIScript::kNOTIFY::Pause);
    SoundManager::Instance().PauseVoice();
  } else {
    GameManager::Instance().Notify<UIScript>(UIScript::kNOTIFY::Resume);
    SoundManager::Instance().ResumeVoice();
  }
}

// ---- log ----

void ScriptManager::AddLog(int charCode, const std::string& line) { m_ListOfLog.push_back({charCode, line}); }

// Gives 0 when no row is current.
float ScriptManager::CurrentSelectTimeLimit() const {
  const EPISODE_DATA* row = GetCurrentEpisodeData<EPISODE_DATA>();
  return row != nullptr ? row->SELECT.TIME_LIMIT : 0;
}

// ---- lookups ----

const DIRECTION_SEQ_DATA* ScriptManager::FindDirection(int index) const {
  const auto it = std::find_if(m_ListOfDirectionSeq.begin(), m_ListOfDirectionSeq.end(),
                               [&](const DIRECTION_SEQ_DATA& r) { return r.INDEX == index; });
  return it == m_ListOfDirectionSeq.end() ? nullptr : &*it;
}

const ENDING_SEQ_DATA* ScriptManager::FindEnding(int index) const {
  const auto it = std::find_if(m_ListOfEndingSeq.begin(), m_ListOfEndingSeq.end(),
                               [&](const ENDING_SEQ_DATA& r) { return r.INDEX == index; });
  return it == m_ListOfEndingSeq.end() ? nullptr : &*it;
}

const SELECT_DATA* ScriptManager::FindSelect(int selectIndex) const {
  const auto it = std::find_if(m_ListOfSelect.begin(), m_ListOfSelect.end(),
                               [&](const SELECT_DATA& r) { return r.SELECT_INDEX == selectIndex; });
  return it == m_ListOfSelect.end() ? nullptr : &*it;
}

const BASE_DIRECTION_SEQ_DATA* ScriptManager::GetDirectionData(int type, int index) const {
  // The kind selects the table first, so an INDEX that occurs in both tables still leads to the
  // right row.
  if (IsEnding(type)) return FindEnding(index);
  return FindDirection(index);
}

std::vector<const DIRECTION_SEQ_DATA*> ScriptManager::SideStorySeqList() const {
  std::vector<const DIRECTION_SEQ_DATA*> list;
  for (const DIRECTION_SEQ_DATA& row : m_ListOfDirectionSeq) {
    if (row.TYPE == StoryKind::kSideStory) list.push_back(&row);
  }
  return list;
}

int ScriptManager::GetStoryType(int index) const {
  if (index == 0) return StoryKind::kPrologue;
  // Despite its name, index is compared with SCEN_NUMBER and not with a row's INDEX.
  const bool main = std::any_of(m_ListOfDirectionSeq.begin(), m_ListOfDirectionSeq.end(),
                                [&](const DIRECTION_SEQ_DATA& r) { return r.SCEN_NUMBER == index; });
  return main ? StoryKind::kMainStory : 0;
}

int ScriptManager::GetMainStoryNum() const {
  const DIRECTION_SEQ_DATA* row =
      StoryTables::FirstOfScene(m_ListOfDirectionSeq, DataManager::Instance().UserData().ROUND.MAIN_INDEX);
  return row != nullptr ? row->SCEN_NUMBER : 0;
}

// Uses the same lookup as GetMainStoryNum, so the two numbers describe the same row and can be
// shown as a pair.
int ScriptManager::GetSubStoryNum() const {
  const DIRECTION_SEQ_DATA* row =
      StoryTables::FirstOfScene(m_ListOfDirectionSeq, DataManager::Instance().UserData().ROUND.MAIN_INDEX);
  return row != nullptr ? row->SUB_SCEN_NUMBER : 0;
}

}  // namespace Vantor
