#pragma once
// StoryDirector: what the story screens ask of the story director (the ScriptManager). The director
// installs itself with Install() when it starts and removes itself when it goes; until then a
// screen that needs it logs and does nothing, so no pick is ever reported as taken when nobody
// took it.

#include <functional>
#include <string>
#include <vector>

#include "client/vn/select_data.h"
#include "client/vn/vn_records.h"

namespace Vantor {

// One line of the script log: who spoke and the line as it was shown.
struct SCRIPT_LOG_DATA {
  int CHAR_CODE = 0;
  std::string SCRIPT;
  VT_RECORD(SCRIPT_LOG_DATA, CHAR_CODE, SCRIPT)
};

class StoryDirector {
 public:
  virtual ~StoryDirector() = default;

  // ---- the stepper's state ----
  [[nodiscard]] virtual bool IsPlay() const = 0;  // the stepper's state is not None
  [[nodiscard]] virtual kAUTO GetAuto() const = 0;
  virtual void SetAuto(kAUTO value) = 0;
  [[nodiscard]] virtual std::string GetScript(int index) const = 0;
  // SELECT.TIME_LIMIT of the row being shown; 0 without one.
  [[nodiscard]] virtual float CurrentSelectTimeLimit() const = 0;
  [[nodiscard]] virtual bool IsSideStory() const = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;

  // ---- log, choices, leaving ----
  virtual void AddLog(int charCode, const std::string& line) = 0;
  [[nodiscard]] virtual const std::vector<SCRIPT_LOG_DATA>& Log() const = 0;
  virtual void AddSelect(const SELECT_DATA& choice) = 0;
  virtual void SelectIndex(int indexButton, int dirIndex) = 0;
  // Whether a HIDDEN choice may be offered now.
  [[nodiscard]] virtual bool IsHiddenSelectOpen(const SELECT_DATA& choice) const = 0;
  // Image choices in the choice table, and whether a choice code is one of them.
  [[nodiscard]] virtual int GetImageSelectCount() const = 0;
  [[nodiscard]] virtual bool IsImageSelect(int selectIndex) const = 0;
  virtual void FinishEpisode(bool giveUp) = 0;
  virtual void SkipPrologue() = 0;

  // The installed director, or none.
  static StoryDirector* Current();
  static void Install(StoryDirector* director);
  static void Uninstall(StoryDirector* director);  // only when it is the one installed
  // Current(), or none with a warning naming what needed it.
  static StoryDirector* Require(const char* what);
};

}  // namespace Vantor
