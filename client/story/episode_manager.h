#pragma once
// EpisodeManager: plays one character episode in the chat view. It steps by itself, a row a
// second once a line has been shown, and stands still while a finger is held on the screen or a
// popup, a fade or the shop covers it. It sends no request: buying is the episode list's business.
// The chat view and its reply choices live in the hub's layer, which hands them over through
// Screens before the first episode plays.

#include <functional>
#include <optional>
#include <vector>

#include "client/core/enum_names.h"
#include "client/core/hook_list.h"
#include "client/data/content_records.h"
#include "client/vn/select_data.h"
#include "client/vn/vn_script_manager.h"

namespace Vantor {

class EpisodeManager : public VNScriptManager<EpisodeManager> {
 public:
  // The chat view's codes, sent by its class name.
  VT_MEMBER_ENUM(kSCRIPT_NOTIFY, ShowSelect, HideSelect, End, Pause, Resume, UpdatePosition)

  struct Screens {
    // Push (once) and hand back the chat view and the reply-choice layer.
    std::function<UIBaseScript*()> script;
    std::function<UIBaseSelect*()> select;
  };
  static Screens& GetScreens();

  float kAUTO_DELAY = 1;

  void Awake() override { Initialization(); }
  void Initialization() override;
  void DisposeObject() override;

  void PlayGame(const EPISODE_SEQ_DATA& data);
  // After a reply: on into the branch of the row that asked.
  void SelectIndex(int moveIndex, int dirIndex);
  void DisposeUI();

  [[nodiscard]] const std::optional<EPISODE_SEQ_DATA>& CurrentData() const { return m_CurrentData; }
  [[nodiscard]] float RemainTime() const { return m_RemainTime; }
  [[nodiscard]] bool IsPaused() const { return m_bPause; }

  void Update() override;

  // ---- stepper hooks ----
  void CheckFollowingData(const VN_EPISODE_DATA& /*src*/, VN_EPISODE_DATA& /*dst*/) override {}
  void FinishEpisode(bool /*giveUp*/) override { DisposeUI(); }
  void PlayBGM(const std::string& fileName) override;
  void PlayEffect(const std::string& fileName) override;
  void UpdateToNext() override;
  bool OnCheckCondition() override { return true; }
  bool OnBreakCondition() override { return false; }
  void OnPlay() override;

 private:
  void OnChangeTopLayer(VtLayer* top);
  void NotifyScript(kSCRIPT_NOTIFY code);

  std::optional<EPISODE_SEQ_DATA> m_CurrentData;
  float m_RemainTime = 0;
  std::vector<SELECT_DATA> m_ListOfSelect;
  int m_TopLayerListener = 0;
  bool m_bReady = false;
  bool m_bPause = false;
};

void ForEachHook(const EpisodeManager::Screens& screens, const HookVisitor& visit);

}  // namespace Vantor
