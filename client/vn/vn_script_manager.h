#pragma once
// VNScriptManager<TClass>: the stepper of one loaded episode. It holds the direction rows and the
// script lines, walks from row to row on a touch or in auto mode, follows the branch the player
// picked, can start from any row with every earlier row folded into one, and hands each row to its
// presenters. Game rules (progress, costs, endings) live in the subclass, through the hooks.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/game_manager.h"
#include "client/core/singleton.h"
#include "client/core/util_manager.h"
#include "client/vn/presenters.h"
#include "client/vn/vn_records.h"
#include "platform/app/input.h"
#include "platform/log/log.h"

namespace Vantor {


template <class TClass>
class VNScriptManager : public SingletonGameObject<TClass> {
 public:
  VT_MEMBER_ENUM(kSTATE, None, Talk, Select, SelectTalk)

  // ---- loading and set-up ----
  // Rows and lines by INDEX, in list order. A repeated INDEX in either list is an error: nothing is
  // loaded and false comes back.
  template <class T1, class T2>
  bool SetEpisodeData(const std::vector<T1>& rows, const std::vector<T2>& scripts);
  template <class T>
  void SetSelectData(const std::vector<T>& list);

  template <class T>
  T* OnBackgroundEvent(std::string_view path, bool ignoreEmpty) { return Register<T>(m_Background, path, ignoreEmpty); }
  template <class T>
  T* OnCharacterEvent(std::string_view path, bool ignoreEmpty) { return Register<T>(m_Character, path, ignoreEmpty); }
  template <class T>
  T* OnCutScene(std::string_view path, bool ignoreEmpty) { return Register<T>(m_CutScene, path, ignoreEmpty); }
  template <class T>
  T* OnTalkEvent(std::string_view path, bool ignoreEmpty) { return Register<T>(m_TalkBox, path, ignoreEmpty); }
  template <class T>
  T* OnScriptEvent(std::string_view path, bool ignoreEmpty) { return Register<T>(m_Script, path, ignoreEmpty); }
  template <class T>
  T* OnSelectEvent(std::string_view path, bool ignoreEmpty) { return Register<T>(m_Select, path, ignoreEmpty); }
  template <class T>
  T* OnDebug(std::string_view path) { return Register<T>(m_Debug, path, false); }

  // ---- stepping ----
  void Play();
  template <class T>
  void PlayFollowing(int index);
  bool MoveToNext() { return MoveToNext(m_nIndex + 1, 0); }
  bool MoveToNext(int nextIndex, int scriptType);
  bool MoveToSelect(int index, int scriptType) {
    m_State = kSTATE::SelectTalk;
    return MoveToNext(index, scriptType);
  }
  void UpdateData(VN_EPISODE_DATA& row);
  [[nodiscard]] bool IsEnableDirection() const;
  void FinishDirection();

  // ---- queries ----
  [[nodiscard]] std::string GetScript(int index) const;
  [[nodiscard]] int GetCurrentIndex() const { return m_nIndex; }
  template <class T>
  [[nodiscard]] T* GetCurrentEpisodeData() const { return GetEpisodeData<T>(m_nIndex); }
  template <class T>
  [[nodiscard]] T* GetEpisodeData(int index) const { return dynamic_cast<T*>(Row(index)); }
  [[nodiscard]] kSTATE State() const { return m_State; }
  [[nodiscard]] kAUTO Auto() const { return m_Auto; }
  void SetAuto(kAUTO value) {
    m_Auto = value;
    OnChangedAuto();
  }
  [[nodiscard]] const VNSelectList& SelectData() const { return m_ListOfSelectData; }
  [[nodiscard]] bool IsEscaped() const { return m_bEscapeScript; }

  // ---- end and clean-up ----
  void DisposeState() {
    SetAuto(kAUTO::None);
    m_nIndex = 0;
    m_State = kSTATE::None;
  }
  // Hides every presenter; the stepper's own object stays active.
  void Hide() override;
  // Forgets the state, the presenters, the rows, the lines and the choices.
  void DisposeObject() override;

  void Update() override;

  // ---- hooks, in slot order ----
  // Folds one earlier row into the accumulated row during PlayFollowing.
  virtual void CheckFollowingData(const VN_EPISODE_DATA& row, VN_EPISODE_DATA& accumulated) = 0;
  // Stepping ran past the last row (false), or the player gave up (true).
  virtual void FinishEpisode(bool giveUp) = 0;
  // Called for every row, also with empty text.
  virtual void PlayBGM(const std::string& fileName) = 0;
  virtual void PlayEffect(const std::string& fileName) = 0;
  // First thing when a row is presented, before anything changes on screen.
  virtual void UpdateToNext() = 0;
  // True: ignore this frame's touch and auto advance.
  virtual bool OnTouchIgnore() { return false; }
  // False: skip the row just reached and try the next one.
  virtual bool OnCheckCondition() { return true; }
  // True: stop at the row just reached without presenting it.
  virtual bool OnBreakCondition() { return false; }
  virtual void OnPlay() {}
  virtual void OnChangedAuto() {}

 protected:
  [[nodiscard]] VN_EPISODE_DATA* Row(int index) const {
    const auto it = m_DicOfEpisodeData.find(index);
    return it == m_DicOfEpisodeData.end() ? nullptr : it->second.get();
  }
  [[nodiscard]] UIBaseBackground* Background() const { return m_Background.get(); }
  [[nodiscard]] UIBaseCharacter* Character() const { return m_Character.get(); }
  [[nodiscard]] UIBaseCutScene* CutScene() const { return m_CutScene.get(); }
  [[nodiscard]] UIBaseTalkBox* TalkBox() const { return m_TalkBox.get(); }
  [[nodiscard]] UIBaseScript* Script() const { return m_Script.get(); }
  [[nodiscard]] UIBaseSelect* Select() const { return m_Select.get(); }
  [[nodiscard]] UIBaseVNDebug* Debug() const { return m_Debug.get(); }

  std::map<int, std::unique_ptr<VN_EPISODE_DATA>> m_DicOfEpisodeData;
  std::map<int, VN_SCRIPT_DATA> m_DicOfScriptData;
  VNSelectList m_ListOfSelectData;
  engine::Ref<UIBaseBackground> m_Background;
  engine::Ref<UIBaseCharacter> m_Character;
  engine::Ref<UIBaseCutScene> m_CutScene;
  engine::Ref<UIBaseVNDebug> m_Debug;
  engine::Ref<UIBaseSelect> m_Select;
  engine::Ref<UIBaseTalkBox> m_TalkBox;
  engine::Ref<UIBaseScript> m_Script;
  bool m_bEscapeScript = false;
  int m_nIndex = 0;
  kSTATE m_State = kSTATE::None;
  kAUTO m_Auto = kAUTO::None;

 private:
  template <class T, class Slot>
  T* Register(engine::Ref<Slot>& slot, std::string_view path, bool ignoreEmpty);
  // The stages of one row; each continues only while the same row is still being presented.
  void StageBackground(VN_EPISODE_DATA& row, unsigned generation);
  void StageStage(VN_EPISODE_DATA& row, unsigned generation);
  void StageTalk(VN_EPISODE_DATA& row, unsigned generation);
  void StageChoices(VN_EPISODE_DATA& row, unsigned generation);
  void UpdateSelect(int code);
  VNEndCallback Continue(void (VNScriptManager::*stage)(VN_EPISODE_DATA&, unsigned), VN_EPISODE_DATA& row,
                         unsigned generation);
  void ResetData();

  std::unique_ptr<VN_EPISODE_DATA> m_FollowingRow;  // the folded row PlayFollowing presents
  unsigned m_Generation = 0;                          // bumps with every presented row and reset
};

}  // namespace Vantor

#include "client/vn/vn_script_manager_impl.h"
