/*
 * Schedules and cancels a fixed set of reminders through LocalPushManager. Initialization prepares
 * the plug-in and clears what an earlier run left scheduled. AddLocalPush then reads the push
 * setting, the texts, the player's nickname and the remaining investigation time as they are at
 * that moment.
 */
#include "client/bridges/push_manager.h"

#include <cmath>

#include "client/bridges/bridge_hooks.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/local_push_manager.h"
#include "client/core/text_manager.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"

namespace Vantor {
namespace {

struct Reminder {
  int id;
  int text;
  std::int64_t delay;
};

// Delays are in seconds: 5 days is 5 * 86400 = 432000, and 30 days is 2592000, well within the 32
// bits that are passed on.
constexpr Reminder kREMINDERS[] = {
    {PushManager::kID_LAST_CONNECTION_5_DAYS, 51034, 5LL * PushManager::kDAY_SECOND},
    {PushManager::kID_LAST_CONNECTION_10_DAYS, 51035, 10LL * PushManager::kDAY_SECOND},
    {PushManager::kID_LAST_CONNECTION_15_DAYS, 51036, 15LL * PushManager::kDAY_SECOND},
    {PushManager::kID_LAST_CONNECTION_30_DAYS, 51037, 30LL * PushManager::kDAY_SECOND},
};
// First of four consecutive texts; the draw of 0 to 3, both included, picks 51038 to 51041.
constexpr int kINVESTIGATION_TEXT = 51038;

}  // namespace

void PushManager::Initialization() {
  LocalPushManager::Instance().Initialization(BridgeServices::Instance().Social().PackageName);
  RemoveLocalPush();
}

void PushManager::RemoveLocalPush() {
  auto& plugin = LocalPushManager::Instance();
  for (const int id : {kID_LAST_CONNECTION_5_DAYS, kID_LAST_CONNECTION_10_DAYS, kID_LAST_CONNECTION_15_DAYS,
                       kID_LAST_CONNECTION_30_DAYS, kID_INVESTIGATION}) {
    plugin.LocalPushCancel(id);
  }
}

void PushManager::AddLocalPush() {
  if (!DataManager::Instance().ConfigData().PUSH) return;
  auto& texts = TextManager::Instance();
  for (const Reminder& r : kREMINDERS) AddLocalPush(r.id, texts.GetBundleText(r.text), r.delay);

  const auto& remain = BridgeHooks::Get().investigationRemainSeconds;
  const double seconds = remain ? remain() : NetworkManager::Instance().GetInvestigationRemainTime();
  // Written as a negation so that a NaN is turned away along with zero and negative times.
  if (!(seconds > 0)) return;
  std::uniform_int_distribution<int> draw(0, 3);
  std::string text = texts.GetBundleText(kINVESTIGATION_TEXT + draw(m_Random));
  const std::string& nick = DataManager::Instance().UserData().NICK;
  // The search resumes after the inserted nickname, so a nickname that itself contains "{0}" isn't
  // expanded again and the loop ends.
  for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + nick.size())) {
    text.replace(at, 3, nick);
  }
  // Fractions are dropped: 90.7 seconds schedules 90.
  AddLocalPush(kID_INVESTIGATION, text, static_cast<std::int64_t>(std::floor(seconds)));
}

void PushManager::AddLocalPush(int id, const std::string& message, std::int64_t time) {
  LocalPushManager::Instance().LocalPushSetting(kTITLE, message, id, static_cast<std::int32_t>(time));
}

}  // namespace Vantor
