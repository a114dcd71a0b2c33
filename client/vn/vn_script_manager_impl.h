/*
 * Steps through the loaded rows and presents one row as a chain of stages: background, then
 * character and cut scene, then talk, then choices. The background and talk stages pass the next
 * stage on as an end callback, so the chain may finish within UpdateData or many frames later.
 * m_Generation ties the chain to its row: presenting another row or resetting the data raises it,
 * and older callbacks then do nothing. Rows and choices are loaded before Play or PlayFollowing;
 * after that Update moves on by touch or auto play until a choice sets the Select state, which
 * waits for MoveToSelect.
 */
#pragma once
// Out-of-line members of VNScriptManager<TClass>; included by vn_script_manager.h only.

#include <algorithm>
#include <set>

#include "client/rules/row_walk.h"
#include "platform/app/frame_demand.h"

namespace Vantor {

template <class TClass>
template <class T1, class T2>
bool VNScriptManager<TClass>::SetEpisodeData(const std::vector<T1>& rows, const std::vector<T2>& scripts) {
  static_assert(std::is_base_of_v<VN_EPISODE_DATA, T1>);
  static_assert(std::is_base_of_v<VN_SCRIPT_DATA, T2>);
  ResetData();
  for (const T1& row : rows) {
    if (m_DicOfEpisodeData.contains(row.INDEX)) {
      engine::LogError("{}: the direction rows repeat INDEX {}; episode not loaded", ClassName<TClass>(), row.INDEX);
      ResetData();
      return false;
    }
    // Copied as T1, not as the base record, so that GetEpisodeData can cast the row back to the
    // subclass's type.
    m_DicOfEpisodeData.emplace(row.INDEX, std::make_unique<T1>(row));
  }
  for (const T2& line : scripts) {
    if (m_DicOfScriptData.contains(line.INDEX)) {
      engine::LogError("{}: the script lines repeat INDEX {}; episode not loaded", ClassName<TClass>(), line.INDEX);
      ResetData();
      return false;
    }
    // Stored by value as VN_SCRIPT_DATA, so any extra fields of T2 are dropped.
    m_DicOfScriptData.emplace(line.INDEX, line);
  }
  return true;
}

template <class TClass>
template <class T>
void VNScriptManager<TClass>::SetSelectData(const std::vector<T>& list) {
  static_assert(std::is_base_of_v<VN_SELECT_DATA, T>);
  m_ListOfSelectData.clear();
  m_ListOfSelectData.reserve(list.size());
  for (const T& choice : list) m_ListOfSelectData.push_back(std::make_shared<T>(choice));
}

template <class TClass>
template <class T, class Slot>
T* VNScriptManager<TClass>::Register(engine::Ref<Slot>& slot, std::string_view path, bool ignoreEmpty) {
  static_assert(std::is_base_of_v<Slot, T>);
  T* presenter = GameManager::Instance().template Push<T>(path);
  slot = presenter;
  if (presenter != nullptr) presenter->IgnoreEmptyData = ignoreEmpty;
  return presenter;
}

template <class TClass>
void VNScriptManager<TClass>::Play() {
  m_bEscapeScript = false;
  m_nIndex = 0;
  m_State = kSTATE::Talk;
  // From index 0 this asks for row 1. OnPlay runs after that first move, when the row may already
  // be on screen.
  MoveToNext();
  OnPlay();
}

template <class TClass>
template <class T>
void VNScriptManager<TClass>::PlayFollowing(int index) {
  static_assert(std::is_base_of_v<VN_EPISODE_DATA, T>);
  m_nIndex = Row(index) != nullptr ? index : 1;
  m_bEscapeScript = false;
  VN_EPISODE_DATA* target = Row(m_nIndex);
  if (target == nullptr) {
    // Neither the asked row nor row 1: nothing to resume, as Play of an empty episode.
    engine::LogError("{}: no row {} and no row 1 to resume from", ClassName<TClass>(), index);
    m_nIndex = 0;
    m_State = kSTATE::Talk;
    OnPlay();
    return;
  }
  m_State = target->SCRIPT_TYPE != 0 ? kSTATE::SelectTalk : kSTATE::Talk;
  auto accumulated = std::make_unique<T>();
  for (int k = 1; k <= m_nIndex; ++k) {
    const VN_EPISODE_DATA* row = Row(k);
    if (row == nullptr) continue;
    // Overwritten by each row found, so the value that remains is that of the row being resumed,
    // the last one in the loop.
    m_bEscapeScript = row->ESCAPE == 1;
    CheckFollowingData(*row, *accumulated);
  }
  // Kept in a member because the stage callbacks hold a plain pointer to the row and may run long
  // after this method returns.
  m_FollowingRow = std::move(accumulated);
  UpdateData(*m_FollowingRow);
  OnPlay();
}

template <class TClass>
bool VNScriptManager<TClass>::MoveToNext(int nextIndex, int scriptType) {
  RowWalk::Cursor cursor{m_nIndex, m_State == kSTATE::SelectTalk, m_bEscapeScript};
  VN_EPISODE_DATA* row = RowWalk::MoveTo([this](int k) { return Row(k); }, cursor, nextIndex, scriptType);
  // Written back before the hooks below, so they see the row just reached as the current one.
  m_nIndex = cursor.index;
  m_bEscapeScript = cursor.escaped;
  // A chosen branch that has ended goes back to the rows that every path plays.
  if (m_State == kSTATE::SelectTalk && !cursor.inBranch) m_State = kSTATE::Talk;
  if (row == nullptr) return false;
  // The skipped row has become the current index, so this goes on from the row after it, with
  // script type 0.
  if (!OnCheckCondition()) return MoveToNext();
  // The caller gets the same false as when no row is left, although m_nIndex now stands on the row
  // that stopped it.
  if (OnBreakCondition()) return false;
  UpdateData(*row);
  return true;
}

template <class TClass>
VNEndCallback VNScriptManager<TClass>::Continue(void (VNScriptManager::*stage)(VN_EPISODE_DATA&, unsigned),
                                                VN_EPISODE_DATA& row, unsigned generation) {
  engine::Ref<VNScriptManager> self(this);
  VN_EPISODE_DATA* target = &row;
  // A late callback of a row that is no longer presented (or of a stepper that is gone) does nothing.
  return [self, stage, target, generation] {
    VNScriptManager* s = self.get();
    // The generation is compared before the row is touched, since after a reset the pointer may
    // refer to a freed row.
    if (s != nullptr && s->m_Generation == generation) (s->*stage)(*target, generation);
  };
}

template <class TClass>
void VNScriptManager<TClass>::UpdateData(VN_EPISODE_DATA& row) {
  const unsigned generation = ++m_Generation;
  UpdateToNext();
  // UpdateToNext may itself present another row or clear the data; this row may then be gone and
  // must not be read.
  if (generation != m_Generation) return;
  PlayBGM(row.BGM);
  PlayEffect(row.SOUND);
  // Once, at the platform's default length, and only when the player allows vibration.
  if (row.VIB != 0) UtilManager::Instance().Vibrator(static_cast<long long>(row.VIB) * 1000);
  StageBackground(row, generation);
}

template <class TClass>
void VNScriptManager<TClass>::StageBackground(VN_EPISODE_DATA& row, unsigned generation) {
  UIBaseBackground* bg = m_Background.get();
  if (bg == nullptr) return StageStage(row, generation);
  if (bg->IgnoreEmptyData && row.BG.IsEmpty()) {
    bg->EnableDirection = false;
    bg->Hide();
    return StageStage(row, generation);
  }
  bg->EnableDirection = true;
  // The rest of the row waits until the background reports its end; a background that does not
  // call back holds up the talk and the choices.
  bg->UpdateUI(row.BG, Continue(&VNScriptManager::StageStage, row, generation));
}

template <class TClass>
void VNScriptManager<TClass>::StageStage(VN_EPISODE_DATA& row, unsigned generation) {
  // Character and cut scene get no end callback, so the talk starts without waiting for them. The
  // checks in between stop this row if a presenter has caused another one to be shown.
  if (UIBaseCharacter* ch = m_Character.get()) {
    if (ch->IgnoreEmptyData && row.CHARACTER.IsEmpty()) {
      ch->EnableDirection = false;
      ch->Hide();
    } else {
      ch->EnableDirection = true;
      ch->UpdateUI(row.CHARACTER);
    }
  }
  if (generation != m_Generation) return;
  if (UIBaseCutScene* cut = m_CutScene.get()) {
    if (cut->IgnoreEmptyData && row.CUT_SCENE.IsEmpty()) {
      cut->EnableDirection = false;
      cut->Hide();
    } else {
      cut->EnableDirection = true;
      cut->UpdateUI(row.CUT_SCENE);
    }
  }
  if (generation != m_Generation) return;
  StageTalk(row, generation);
  if (generation != m_Generation) return;
  if (UIBaseVNDebug* debug = m_Debug.get()) debug->UpdateUI(m_nIndex);
}

template <class TClass>
void VNScriptManager<TClass>::StageTalk(VN_EPISODE_DATA& row, unsigned generation) {
  // Looked up by the current index and not by row.INDEX, because the row may be the folded one
  // from PlayFollowing, whose fields are whatever CheckFollowingData put there.
  const std::string line = GetScript(m_nIndex);
  if (UIBaseTalkBox* talk = m_TalkBox.get()) {
    if (talk->IgnoreEmptyData && row.CHARACTER.IsEmpty() && line.empty()) {
      talk->Hide();
      // With no line to wait for, the choices follow directly.
      if (generation == m_Generation) StageChoices(row, generation);
      return;
    }
    row.TEXT.SCRIPT = line;
    talk->EnableDirection = true;
    talk->UpdateUI(row.CHARACTER, row.TEXT, Continue(&VNScriptManager::StageChoices, row, generation));
    return;
  }
  if (UIBaseScript* script = m_Script.get()) {
    row.TEXT.SCRIPT = line;
    script->EnableDirection = true;
    script->UpdateUI(row.CHARACTER, row.TEXT, Continue(&VNScriptManager::StageChoices, row, generation));
  }
}

template <class TClass>
void VNScriptManager<TClass>::StageChoices(VN_EPISODE_DATA& row, unsigned /*generation*/) {
  UpdateSelect(row.SELECT.SELECT_CODE);
}

template <class TClass>
void VNScriptManager<TClass>::UpdateSelect(int code) {
  UIBaseSelect* select = m_Select.get();
  if (select == nullptr || code == 0) return;
  VNSelectList matched;
  for (const auto& choice : m_ListOfSelectData) {
    if (choice->SELECT_CODE == code) matched.push_back(choice);
  }
  // Set before the presenter is called, so that a pick made from within UpdateUI can move the
  // state on to SelectTalk without being overwritten. While it is Select, Update ignores touches
  // and auto play.
  m_State = kSTATE::Select;
  select->EnableDirection = true;
  select->UpdateUI(code, matched);
}

template <class TClass>
bool VNScriptManager<TClass>::IsEnableDirection() const {
  const UIBaseCVNLayer* layers[] = {m_Background.get(), m_Character.get(), m_CutScene.get(),
                                    m_Select.get(),     m_TalkBox.get(),   m_Script.get()};
  return std::any_of(std::begin(layers), std::end(layers), [](const UIBaseCVNLayer* l) {
    // A layer that is hidden does not count even if its flag is still set, so it cannot block the
    // stepping.
    return l != nullptr && l->EnableDirection && l->gameObject().activeInHierarchy();
  });
}

template <class TClass>
void VNScriptManager<TClass>::FinishDirection() {
  UIBaseCVNLayer* layers[] = {m_Background.get(), m_Character.get(), m_CutScene.get(), m_TalkBox.get()};
  // Finishing the background can start the later stages at once. The flag is read when the loop
  // gets to a layer, so the character, cut scene and talk box started that way are finished by the
  // same touch.
  for (UIBaseCVNLayer* l : layers) {
    if (l != nullptr && l->EnableDirection) l->FinishDirection();
  }
}

template <class TClass>
std::string VNScriptManager<TClass>::GetScript(int index) const {
  const auto it = m_DicOfScriptData.find(index);
  return it == m_DicOfScriptData.end() ? std::string() : it->second.SCRIPT;
}

template <class TClass>
void VNScriptManager<TClass>::Hide() {
  UIBaseCVNLayer* layers[] = {m_Background.get(), m_Character.get(), m_CutScene.get(), m_Debug.get(),
                              m_Select.get(),     m_TalkBox.get(),   m_Script.get()};
  for (UIBaseCVNLayer* l : layers) {
    if (l != nullptr) l->Hide();
  }
}

template <class TClass>
void VNScriptManager<TClass>::ResetData() {
  // Raised before the rows are freed, so callbacks still held by presenters no longer match and
  // leave the old rows alone.
  ++m_Generation;
  m_DicOfEpisodeData.clear();
  m_DicOfScriptData.clear();
  m_FollowingRow.reset();
}

template <class TClass>
void VNScriptManager<TClass>::DisposeObject() {
  VtObject::DisposeObject();
  // Calls the OnChangedAuto hook through SetAuto, so it runs while the presenters and rows are
  // still in place.
  DisposeState();
  m_Background = nullptr;
  m_Character = nullptr;
  m_CutScene = nullptr;
  m_Debug = nullptr;
  m_Select = nullptr;
  m_TalkBox = nullptr;
  m_Script = nullptr;
  ResetData();
  m_ListOfSelectData.clear();
}

template <class TClass>
void VNScriptManager<TClass>::Update() {
  if (m_State != kSTATE::Talk && m_State != kSTATE::SelectTalk) return;
  if (m_Auto != kAUTO::None) {
    // Auto play watches the line and the directions every frame.
    engine::FrameDemand::NextFrame();
    if (OnTouchIgnore() || IsEnableDirection()) return;
    // Running out of rows here just ends auto play. The episode is finished by a later touch,
    // whose own move fails in the manual path below.
    if (!MoveToNext()) SetAuto(kAUTO::None);
    return;
  }
  if (!engine::Input::GetMouseButtonDown() && !engine::Input::GetLeftArrowDown()) return;
  if (OnTouchIgnore()) return;
  // The first touch completes what is still being shown; moving to the next row takes another
  // touch.
  if (IsEnableDirection()) {
    FinishDirection();
    return;
  }
  if (!MoveToNext()) FinishEpisode(false);
}

}  // namespace Vantor
