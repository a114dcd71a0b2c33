#pragma once
// ScriptManager: the story director. It decides which direction plays next (a saved position, the
// main story of the round, an ending, a side story or an ending replay), loads its files into the
// stepper, records the player's progress in FOLLOWING / SIDE_FOLLOWING while it plays, pays for
// choices, offers hearts after a bad ending and closes each direction with its story request.
// It is the StoryDirector the story screens talk to; it installs itself while it exists.
//
//   if (!ScriptManager::Instance().PlayFollowingStory() && !ScriptManager::Instance().PlayMainStory() &&
//       !ScriptManager::Instance().PlayEnding()) { /* nothing to play: show the lobby again */ }

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/data/direction_records.h"
#include "client/data/story_kinds.h"
#include "client/vn/select_data.h"
#include "client/vn/story_director.h"
#include "client/vn/vn_script_manager.h"
#include "platform/ui/camera.h"

namespace Vantor {

struct FOLLOWING_DATA;
class StoryServices;

class ScriptManager : public VNScriptManager<ScriptManager>, public StoryDirector {
 public:
  // The TYPE of a direction row.
  enum class kTYPE : int {
    None = 0,
    Prologue = StoryKind::kPrologue,
    MainStory = StoryKind::kMainStory,
    SideStory = StoryKind::kSideStory,
    HiddenEnding = StoryKind::kHiddenEnding,
    HappyEnding = StoryKind::kHappyEnding,
    NormalEnding = StoryKind::kNormalEnding,
    BadEnding = StoryKind::kBadEnding,
  };
  // The NEED_TYPE of a DIRECTION_SEQ row.
  enum class kNEED_TYPE : int {
    MainStory = 1,
    NormalEnding = 2,
    CutScene = 3,
    Select = 4,
    Hidden = 5,
    Happy = 6
  };
  VT_MEMBER_ENUM(kNOTIFY, Pause, Resume, Reset)

  // The choice whose first pick in a first playthrough is reported to analytics.
  static constexpr int kFIRST_SELECT_INDEX = 101;
  // Local texts of the heart offer.
  static constexpr int kTEXT_USE_HEART = 51311;
  static constexpr int kTEXT_HEART_AMOUNT = 51312;
  static constexpr int kTEXT_BUY_HEART = 51313;
  // Ending names: this prefix, then the scene number in two digits.
  static constexpr int kTEXT_ENDING_NAME_PREFIX = 6232;

  // ---- lobby play button, side stories, case file ----
  bool PlayFollowingStory();
  bool PlayMainStory();
  bool PlayEnding();
  bool PlaySideStory(int index);
  bool EndingReplay(int index);
  // Shows the lobby layer again (the lobby lives in a layer above this one: reached by name).
  void ShowLobby();
  // Abandons play: screens hidden, nothing sent, the lobby shown.
  void Reset();
  [[nodiscard]] bool IsPlay() const override { return State() != kSTATE::None; }

  // ---- lobby episode label ----
  // 1 prologue (index 0), 2 main story (a row has that scene number), else 0 (ending).
  [[nodiscard]] int GetStoryType(int index) const;
  // Scene and sub-scene of the first row of the round's scene number; 0 when none.
  [[nodiscard]] int GetMainStoryNum() const;
  [[nodiscard]] int GetSubStoryNum() const;

  // ---- tables and queries ----
  [[nodiscard]] const std::vector<DIRECTION_SEQ_DATA>& DirectionSeqList() const {
    return m_ListOfDirectionSeq;
  }
  [[nodiscard]] const std::vector<ENDING_SEQ_DATA>& EndingSeqList() const { return m_ListOfEndingSeq; }
  [[nodiscard]] const std::vector<BAD_ENDING_DATA>& BadEndingList() const { return m_ListOfBadEnding; }
  // Every DIRECTION_SEQ row of kind SideStory.
  [[nodiscard]] std::vector<const DIRECTION_SEQ_DATA*> SideStorySeqList() const;
  // The row of that kind and INDEX (ENDING_SEQ for ending kinds, else DIRECTION_SEQ); none if absent.
  [[nodiscard]] const BASE_DIRECTION_SEQ_DATA* GetDirectionData(int type, int index) const;
  // The ending the main story ends with now, trying the kinds in order; none when none qualifies.
  [[nodiscard]] const ENDING_SEQ_DATA* GetEndingDirection(const std::vector<int>& types) const;
  [[nodiscard]] static bool IsEnding(int type) { return StoryKind::IsEnding(type); }
  [[nodiscard]] int GetEndingCount() const;
  [[nodiscard]] int GetBadEndingCount() const;
  [[nodiscard]] std::string GetEndingName(int sceneNumber) const;
  // Endings the player has collected (0: every kind; 5: completed side stories).
  [[nodiscard]] int GetCompleteEndingCount(int selectType) const;
  [[nodiscard]] const BASE_DIRECTION_SEQ_DATA* CurrentDirection() const { return m_CurrentDirectionSeqData; }
  [[nodiscard]] kTYPE Type() const { return m_Type; }
  [[nodiscard]] bool IsReplay() const { return m_bReplay; }
  [[nodiscard]] bool IsPaused() const { return m_bPause; }
  // An episode's finish (or give-up) request is in flight.
  [[nodiscard]] bool IsClosing() const { return m_bClosing; }

  // ---- playing ----
  void PlayDirection(int index);
  // False when the direction's files did not load (or repeat a row index): the player is told and
  // taken back to the lobby, and nothing is played or recorded.
  bool PrepareData(const BASE_DIRECTION_SEQ_DATA& data);
  void PlayGame(bool linkStory, int index);
  void SaveFollowingData(std::function<void()> callback, std::function<void()> failure = {});
  void AddCompleteStory(int index);
  void DisposeUI();
  void SkipPrologue() override { DisposeUI(); }
  void ShowInterstitialAd(std::function<void()> callback);
  [[nodiscard]] bool IsShowInterstitialAd() const;

  // ---- choices, bad endings, hearts ----
  void AddSelect(const SELECT_DATA& data) override;
  void SelectIndex(int moveIndex, int dirIndex) override;
  void AddBadEnding(int badIndex, int scriptIndex);
  void SetNextDirectionIndex(int dirIndex);
  [[nodiscard]] bool IsImageSelect(int selectIndex) const override;
  [[nodiscard]] int GetImageSelectCount() const override;
  [[nodiscard]] bool IsHiddenSelectOpen(const SELECT_DATA& choice) const override;
  void ShowBadEndingResult();
  void OnConfirmUseHeart();
  void OnCancelUseHeart();
  void OnConfirmBuyHeart(int result);
  void SelectImgPurchaseAnalytics(int selectIndex);
  void SelectImgChoiceAnalytics(int selectIndex);
  void SelectNormalPurchaseAnalytics(int selectIndex);
  void SelectNormalChoiceAnalytics(int selectIndex);

  // ---- the log ----
  void AddLog(int charCode, const std::string& line) override;
  [[nodiscard]] const std::vector<SCRIPT_LOG_DATA>& Log() const override { return m_ListOfLog; }
  [[nodiscard]] const std::vector<SCRIPT_LOG_DATA>& GetLog() const { return m_ListOfLog; }

  // ---- StoryDirector ----
  [[nodiscard]] kAUTO GetAuto() const override { return Auto(); }
  void SetAuto(kAUTO value) override { VNScriptManager::SetAuto(value); }
  [[nodiscard]] std::string GetScript(int index) const override { return VNScriptManager::GetScript(index); }
  [[nodiscard]] float CurrentSelectTimeLimit() const override;
  [[nodiscard]] bool IsSideStory() const override { return m_Type == kTYPE::SideStory; }
  void Pause() override { m_bPause = true; }
  void Resume() override { m_bPause = false; }
  void FinishEpisode(bool giveUp) override;

  // ---- object and stepper hooks ----
  ScriptManager();
  ~ScriptManager() override;
  // Once per object, when it is made (so Instance() is ready at once); a second call does nothing.
  void Awake() override { Initialization(); }
  void Initialization() override;
  void DisposeObject() override;
  void Notify(const NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(NotifyCode(code)); }
  void CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& dst) override;
  void PlayBGM(const std::string& fileName) override;
  void PlayEffect(const std::string& fileName) override;
  void UpdateToNext() override;
  bool OnTouchIgnore() override;
  bool OnCheckCondition() override { return true; }
  bool OnBreakCondition() override { return false; }
  void OnPlay() override;
  void OnChangedAuto() override;

 private:
  // The following record meant: SIDE_FOLLOWING in a side story, else FOLLOWING.
  FOLLOWING_DATA& Following();
  [[nodiscard]] const DIRECTION_SEQ_DATA* FindDirection(int index) const;
  [[nodiscard]] const ENDING_SEQ_DATA* FindEnding(int index) const;
  [[nodiscard]] const SELECT_DATA* FindSelect(int selectIndex) const;
  // Left-open content faults: logs, leaves the script and shows the lobby; nothing is sent.
  void AbandonToLobby(const std::string& why);
  // A finish, save or ending request failed: the touches answer again, so the next one retries.
  void OnClosingFailed();
  // The direction did not load: an error popup over the lobby; the round stays as it was.
  void FailToLoad(const BASE_DIRECTION_SEQ_DATA& data);
  void OnChangeTopLayer(VtLayer* top);
  void PushHeartOffer(int textCode, int itemCode, int amount, std::function<void(int)> result);
  void ReplayAfterHearts();
  void AfterFade();
  void ReportChoice(const char* event, int selectIndex);

  bool m_bPause = false;
  // Set while a request that closes the episode runs; kept apart from m_bPause, which the log, the
  // name input and the give-up question clear when they close.
  bool m_bClosing = false;
  std::vector<DIRECTION_SEQ_DATA> m_ListOfDirectionSeq;
  std::vector<ENDING_SEQ_DATA> m_ListOfEndingSeq;
  std::vector<BAD_ENDING_DATA> m_ListOfBadEnding;
  std::vector<SELECT_DATA> m_ListOfSelect;
  // Points into the lists above, which do not change while the director lives.
  const BASE_DIRECTION_SEQ_DATA* m_CurrentDirectionSeqData = nullptr;
  kTYPE m_Type = kTYPE::None;
  std::vector<SCRIPT_LOG_DATA> m_ListOfLog;
  engine::Ref<engine::UICamera> m_Camera;
  bool m_bReplay = false;
  int m_TopLayerListener = 0;
  std::unique_ptr<StoryServices> m_Services;
  bool m_bReady = false;
};

}  // namespace Vantor
