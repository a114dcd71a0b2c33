/*
 * Stands in for the real screens so that VNScriptManager can be stepped without art or animation.
 * The talk box and the background pass their end callback to a Deferred, which lowers
 * EnableDirection and then runs the callback; the character lowers its flag directly. The choice
 * presenter leaves its flag alone, so a test has to lower it before stepping on.
 */
#pragma once
// Presenters and a stepper for tests: presenters record what reaches them and finish at once or
// when told; the stepper records its hooks.

#include <string>
#include <vector>

#include "client/vn/vn_script_manager.h"

namespace Vantor::testing {

// Shared by the presenters whose end callback may wait.
class Deferred {
 public:
  // The callback is stored before Complete runs, because Complete takes it from pending_.
  void Hold(VNEndCallback end, UIBaseCVNLayer& layer, bool instant) {
    pending_ = std::move(end);
    if (instant) Complete(layer);
  }
  // The flag falls before the callback runs, so the callback already sees a finished direction.
  // pending_ is emptied first as well: if the callback leads to another Hold on this object, the
  // new callback is kept instead of being wiped afterwards. A second call with nothing pending
  // just lowers the flag.
  void Complete(UIBaseCVNLayer& layer) {
    layer.EnableDirection = false;
    if (!pending_) return;
    auto end = std::move(pending_);
    pending_ = nullptr;
    end();
  }

 private:
  VNEndCallback pending_;
};

class FakeTalkBox : public UIBaseTalkBox {
 public:
  void UpdateUI(const VN_CHARACTER_DATA& /*c*/, const VN_TALKBOX_DATA& text, VNEndCallback end) override {
    lines.push_back(text.SCRIPT);
    deferred.Hold(std::move(end), *this, instant);
  }
  void FinishDirection() override {
    ++finished;
    deferred.Complete(*this);
  }
  // Set to false, a line stays unfinished until FinishDirection, which is how tests imitate text
  // that is still being typed.
  bool instant = true;
  int finished = 0;
  std::vector<std::string> lines;
  Deferred deferred;
};

class FakeBackground : public UIBaseBackground {
 public:
  void UpdateUI(const VN_BG_DATA& data, VNEndCallback end) override {
    images.push_back(data.BG_IMG);
    deferred.Hold(std::move(end), *this, true);
  }
  void FinishDirection() override { deferred.Complete(*this); }
  std::vector<std::string> images;
  Deferred deferred;
};

class FakeCharacter : public UIBaseCharacter {
 public:
  void UpdateUI(const VN_CHARACTER_DATA& data) override {
    codes.push_back(data.CHAR_CODE);
    EnableDirection = false;
  }
  void FinishDirection() override { EnableDirection = false; }
  std::vector<int> codes;
};

class FakeSelect : public UIBaseSelect {
 public:
  void UpdateUI(int selectCode, const VNSelectList& choices) override {
    code = selectCode;
    offered = choices;
  }
  void FinishDirection() override {}
  int code = 0;
  VNSelectList offered;
};

class TestStepper : public VNScriptManager<TestStepper> {
 public:
  // Later rows win for every part they set, as a resume shows the stage of the saved row.
  void CheckFollowingData(const VN_EPISODE_DATA& row, VN_EPISODE_DATA& acc) override {
    folded.push_back(row.INDEX);
    if (!row.BG.IsEmpty()) acc.BG = row.BG;
    if (!row.CHARACTER.IsEmpty()) acc.CHARACTER = row.CHARACTER;
    if (!row.BGM.empty()) acc.BGM = row.BGM;
    // Index and type are copied even from otherwise empty rows, so the result ends up carrying
    // those of the last row folded.
    acc.INDEX = row.INDEX;
    acc.SCRIPT_TYPE = row.SCRIPT_TYPE;
  }
  void FinishEpisode(bool giveUp) override { finishes.push_back(giveUp); }
  void PlayBGM(const std::string& fileName) override { music.push_back(fileName); }
  void PlayEffect(const std::string& fileName) override { effects.push_back(fileName); }
  void UpdateToNext() override { ++presented; }
  void OnPlay() override { ++plays; }
  void OnChangedAuto() override { autoChanges.push_back(Auto()); }

  std::vector<int> folded;
  std::vector<bool> finishes;
  std::vector<std::string> music, effects;
  std::vector<kAUTO> autoChanges;
  int presented = 0;
  int plays = 0;
};

}  // namespace Vantor::testing
