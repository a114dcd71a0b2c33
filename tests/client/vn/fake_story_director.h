/*
 * Lets a test steer the presenters and read back their calls without a running story or backend.
 * Fields set by the test answer the director's queries, while commands are counted or appended to
 * lists in call order. Both fakes install themselves when built and uninstall when destroyed, so
 * they must outlive the screens' use of them. Service requests that take a done and a failed
 * callback pass through Hold, and the test then ends the latest one with Accept or Reject.
 */
#pragma once
// A story director and story services for the presenter tests: they record what the screens ask
// and complete a request only when the test says so.

#include <functional>
#include <string>
#include <vector>

#include "client/vn/story_director.h"
#include "client/vn/vn_services.h"

namespace Vantor::testing {

class FakeStoryDirector : public StoryDirector {
 public:
  FakeStoryDirector() { Install(this); }
  ~FakeStoryDirector() override { Uninstall(this); }
  // A copy would never have installed itself, yet its destructor would still call Uninstall.
  FakeStoryDirector(const FakeStoryDirector&) = delete;
  FakeStoryDirector& operator=(const FakeStoryDirector&) = delete;

  bool IsPlay() const override { return playing; }
  kAUTO GetAuto() const override { return autoMode; }
  void SetAuto(kAUTO value) override { autoMode = value; }
  std::string GetScript(int index) const override { return "line " + std::to_string(index); }
  float CurrentSelectTimeLimit() const override { return timeLimit; }
  bool IsSideStory() const override { return sideStory; }
  // Pauses and resumes are only counted; IsPlay keeps answering from the field the test sets.
  void Pause() override { ++pauses; }
  void Resume() override { ++resumes; }
  void AddLog(int charCode, const std::string& line) override { log.push_back({charCode, line}); }
  const std::vector<SCRIPT_LOG_DATA>& Log() const override { return log; }
  void AddSelect(const SELECT_DATA& choice) override { added.push_back(choice.SELECT_INDEX); }
  void SelectIndex(int indexButton, int dirIndex) override { selected.push_back({indexButton, dirIndex}); }
  bool IsHiddenSelectOpen(const SELECT_DATA& /*choice*/) const override { return hiddenOpen; }
  int GetImageSelectCount() const override { return imageSelectCount; }
  // The index alone decides the kind: 899 is a text choice, 900 an image choice.
  bool IsImageSelect(int selectIndex) const override { return selectIndex >= 900; }
  // One entry per call, so the size tells how often an episode was finished and the value whether
  // it was given up.
  void FinishEpisode(bool giveUp) override { finishes.push_back(giveUp); }
  void SkipPrologue() override { ++skips; }

  bool playing = true;
  kAUTO autoMode = kAUTO::None;
  float timeLimit = 0;
  bool sideStory = false;
  bool hiddenOpen = false;
  int imageSelectCount = 0;
  int pauses = 0, resumes = 0, skips = 0;
  std::vector<SCRIPT_LOG_DATA> log;
  std::vector<int> added;
  std::vector<std::pair<int, int>> selected;
  std::vector<bool> finishes;
};

class FakeServices : public VNServices {
 public:
  FakeServices() { Install(this); }
  ~FakeServices() override { Uninstall(this); }
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  void RequestBuySelect(int selectIndex, int itemCode, int qty, Done done, Done failed) override {
    // Each call becomes one line, such as "buy 101 1001 10" for choice, item and quantity, so a
    // test can compare calls and their order as text.
    calls.push_back("buy " + std::to_string(selectIndex) + " " + std::to_string(itemCode) + " " + std::to_string(qty));
    Hold(std::move(done), std::move(failed));
  }
  void RequestSkip(int sceneNumber, Done done, Done failed) override {
    calls.push_back("skip " + std::to_string(sceneNumber));
    Hold(std::move(done), std::move(failed));
  }
  void RequestNickname(const std::string& nick, bool firstInput, Done done, Done failed) override {
    calls.push_back("nick " + nick + (firstInput ? " first" : " rename"));
    Hold(std::move(done), std::move(failed));
  }
  void RequestImageChoiceTutorial() override { calls.push_back("image tutorial"); }
  void ShowRewardedAd(std::function<void(kAD_RESULT)> result) override {
    calls.push_back("ad");
    // Held apart from the pending pair, so Accept and Reject leave it alone and the test calls it
    // with the result it wants.
    adResult = std::move(result);
  }
  void PlayTimeAttackTutorial() override { calls.push_back("time attack tutorial"); }
  void ReportChoiceEvent(const std::string& name, const SELECT_DATA& choice) override {
    calls.push_back(name + " " + std::to_string(choice.SELECT_INDEX));
  }
  void ReportAchievement(const std::string& name) override { calls.push_back("achievement " + name); }
  void PopItemPopup() override { calls.push_back("pop item popup"); }

  // Completes the last request as accepted.
  void Accept() {
    // The callback is moved out and both slots are cleared before it runs, because it may send
    // another request, whose callbacks would otherwise be wiped. With nothing held, the call does
    // nothing.
    auto done = std::move(pending);
    pending = nullptr;
    pendingFailure = nullptr;
    if (done) done();
  }
  // Completes the last request as failed (the backend was not reached, or refused it).
  void Reject() {
    auto failed = std::move(pendingFailure);
    pending = nullptr;
    pendingFailure = nullptr;
    if (failed) failed();
  }

  std::vector<std::string> calls;
  Done pending;
  Done pendingFailure;
  std::function<void(kAD_RESULT)> adResult;

 private:
  // Only one request is held: a new one replaces both callbacks of the one before, which then
  // never run.
  void Hold(Done done, Done failed) {
    pending = std::move(done);
    pendingFailure = std::move(failed);
  }
};

}  // namespace Vantor::testing
