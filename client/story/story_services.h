#pragma once
// StoryServices: what the story screens need from the layers above them, served by the request
// channel (purchases, skips, nicknames, the image-choice tutorial), the ad facade, analytics
// (through the director, which knows the current direction and row) and achievements.

#include "client/vn/vn_services.h"

namespace Vantor {

class ScriptManager;

class StoryServices : public VNServices {
 public:
  explicit StoryServices(ScriptManager& director) : m_Director(director) {}

  void RequestBuySelect(int selectIndex, int itemCode, int qty, Done done, Done failed) override;
  void RequestSkip(int sceneNumber, Done done, Done failed) override;
  void RequestNickname(const std::string& nick, bool firstInput, Done done, Done failed) override;
  void RequestImageChoiceTutorial() override;
  void ShowRewardedAd(std::function<void(kAD_RESULT)> result) override;
  void PlayTimeAttackTutorial() override;
  void ReportChoiceEvent(const std::string& name, const SELECT_DATA& choice) override;
  void ReportAchievement(const std::string& name) override;
  void PopItemPopup() override;

 private:
  ScriptManager& m_Director;
};

}  // namespace Vantor
