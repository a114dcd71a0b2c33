/*
 * Drives an episode from its files to its end on a timer. Initialization loads the choices and
 * takes the views from Screens; PlayGame loads the rows and starts them; Update then counts
 * m_RemainTime down and moves on a row each time it runs out. When a move fails, FinishEpisode
 * leads to DisposeUI, which undoes what PlayGame and OnPlay switched on. Changes of the top layer
 * set m_bPause, which freezes the countdown, and views are told of state changes by notification.
 */
#include "client/rules/row_walk.h"
#include "client/story/episode_manager.h"

#include "client/bridges/app_lovin_manager.h"
#include "client/core/game_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/type_name.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_fade.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/table_loader.h"
#include "client/story/story_screens.h"
#include "client/story/story_tables.h"
#include "platform/app/frame_demand.h"
#include "platform/app/input.h"
#include "platform/app/time.h"
#include "platform/log/log.h"

namespace Vantor {

EpisodeManager::Screens& EpisodeManager::GetScreens() {
  static Screens screens;
  return screens;
}

void ForEachHook(const EpisodeManager::Screens& h, const HookVisitor& visit) {
  // Breaks the build when a hook is added to Screens without being visited below.
  static_assert(HookCount(sizeof(EpisodeManager::Screens)) == 2, "list every hook of EpisodeManager::Screens here");
  visit({"EpisodeManager.Screens.script", bool(h.script)});
  visit({"EpisodeManager.Screens.select", bool(h.select)});
}

void EpisodeManager::Initialization() {
  // Awake also comes through here; a second run would register another top layer listener and lose
  // the first one's id.
  if (m_bReady) return;
  m_bReady = true;
  engine::Ref<EpisodeManager> self(this);
  m_TopLayerListener = GameManager::Instance().AddChangeTopLayerEvent([self](VtLayer* top) {
    if (self) self->OnChangeTopLayer(top);
  });
  m_ListOfSelect = TableLoader::ParseToBundleData<SELECT_DATA>(TableLoader::kScripts, "Scripts/SELECT",
                                                               TableLoader::kJson);
  SetSelectData(m_ListOfSelect);
  const Screens& screens = GetScreens();
  if (screens.script) m_Script = screens.script();
  if (screens.select) m_Select = screens.select();
  if (!m_Script) engine::LogError("episodes: no chat view to show them in");
  if (m_Script) m_Script->IgnoreEmptyData = true;
  if (m_Select) m_Select->IgnoreEmptyData = true;
  Hide();
}

void EpisodeManager::DisposeObject() {
  m_bReady = false;
  // Teardown may come after GameManager has gone, so it is asked for only while it exists.
  if (GameManager::HasInstance()) GameManager::Instance().RemoveChangeTopLayerEvent(m_TopLayerListener);
  m_TopLayerListener = 0;
  VNScriptManager::DisposeObject();
  m_ListOfSelect.clear();
  m_CurrentData.reset();
  m_bPause = false;
}

void EpisodeManager::PlayGame(const EPISODE_SEQ_DATA& data) {
  GameManager::Instance().Notify(GameManager::kNOTIFY::PauseSoundEventOnTouch);
  SoundManager::Instance().StopBGM();
  SoundManager::Instance().StopVoice();
  m_RemainTime = kAUTO_DELAY;
  BASE_DIRECTION_SEQ_DATA files;
  files.INDEX = data.INDEX;
  files.DIRECTION_FILE = data.DIRECTION_FILE;
  files.SCRIPT_FILE = data.SCRIPT_FILE;
  std::vector<EPISODE_DATA> rows;
  std::vector<VN_SCRIPT_DATA> lines;
  // Rows are handed over only if the files loaded. Either failure leaves through DisposeUI like a
  // finished episode, so the touch sounds paused above are resumed and the view receives End.
  if (!StoryTables::LoadDirection(files, rows, lines) || !SetEpisodeData(rows, lines)) {
    engine::LogError("episodes: episode {} cannot be read ({}, {})", data.INDEX, data.DIRECTION_FILE,
                     data.SCRIPT_FILE);
    m_CurrentData = data;
    DisposeUI();
    return;
  }
  m_CurrentData = data;
  Play();
}

void EpisodeManager::SelectIndex(int moveIndex, int /*dirIndex*/) {
  // The lookup lets RowWalk read this episode's rows, and the step it returns names the row to go
  // to and its script type.
  const auto step = RowWalk::AfterChoice([this](int k) { return GetEpisodeData<EPISODE_DATA>(k); }, moveIndex);
  // The row after a reply gets a full delay, whatever was left of the old one.
  m_RemainTime = kAUTO_DELAY;
  if (!MoveToSelect(step.next, step.scriptType)) FinishEpisode(false);
}

void EpisodeManager::DisposeUI() {
  GameManager::Instance().Notify(GameManager::kNOTIFY::ResumeSoundEventOnTouch);
  Fablemint::AppLovinManager::Instance().HideBanner();
  DisposeState();
  m_CurrentData.reset();
  NotifyScript(kSCRIPT_NOTIFY::End);
}

void EpisodeManager::Update() {
  if (State() != kSTATE::Talk && State() != kSTATE::SelectTalk) return;
  // Returning before the subtraction freezes the countdown, so it goes on from the same value once
  // the hold, cover or running direction ends.
  if (m_bPause || engine::Input::GetMouseButton() || IsEnableDirection()) return;
  m_RemainTime -= engine::Time::deltaTime();
  // Zero still waits: with a delay of 1 and frames of 0.25 s, the fourth frame reaches 0 and the
  // fifth moves on.
  if (m_RemainTime >= 0) {
    // Asks for a frame when the countdown is due, as nothing else may need drawing until then.
    engine::FrameDemand::In(m_RemainTime);
    return;
  }
  m_RemainTime = kAUTO_DELAY;
  if (!MoveToNext()) FinishEpisode(false);
}

void EpisodeManager::PlayBGM(const std::string& fileName) {
  // The file name "1" is a command to stop the music; an empty name leaves the current track
  // playing.
  if (fileName == "1") {
    SoundManager::Instance().StopBGM();
  } else if (!fileName.empty()) {
    SoundManager::Instance().PlayBGM(kBUNDLE::BGM, fileName);
  }
}

void EpisodeManager::PlayEffect(const std::string& fileName) {
  if (fileName.empty()) return;
  // Cuts off the previous effect, so two rows' effects do not overlap.
  SoundManager::Instance().StopEffect();
  SoundManager::Instance().PlayEffect(kBUNDLE::Effect, fileName);
}

void EpisodeManager::UpdateToNext() { SoundManager::Instance().PauseVoice(); }

void EpisodeManager::OnPlay() {
  // Owning the ad removal item keeps the banner away; DisposeUI hides the banner in either case.
  if (DataManager::Instance().GetItemCount(Constants::kITEM_REMOVE_AD) == 0) {
    Fablemint::AppLovinManager::Instance().ShowBanner();
  }
}

void EpisodeManager::OnChangeTopLayer(VtLayer* top) {
  if (State() == kSTATE::None || top == nullptr) return;
  const std::string name = FullTypeName(typeid(*top));
  // The shop is recognised by its class name, the other two by type. Any other layer on top counts
  // as uncovered and resumes the episode.
  const bool covers = dynamic_cast<UIBasePopup*>(top) != nullptr || dynamic_cast<UIFade*>(top) != nullptr ||
                      StoryScreens::IsClass(name, "UIShop");
  m_bPause = covers;
  if (covers) {
    NotifyScript(kSCRIPT_NOTIFY::Pause);
    SoundManager::Instance().PauseVoice();
  } else {
    NotifyScript(kSCRIPT_NOTIFY::Resume);
    SoundManager::Instance().ResumeVoice();
  }
}

void EpisodeManager::NotifyScript(kSCRIPT_NOTIFY code) {
  const std::string name = StoryScreens::RegisteredName("UIEpisodeScript");
  // With no class registered under that name the code is dropped.
  if (!name.empty()) GameManager::Instance().Notify(name, NotifyCode(code));
}

}  // namespace Vantor
