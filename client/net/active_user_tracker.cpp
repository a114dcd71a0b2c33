/*
 * Reports the player's activity to the backend while the game runs. Update gathers frame time and
 * calls Check about once a second; Check decides whether a report is due and starts Report, a task
 * that waits over several frames for the answer. m_IsNetworkConnect stays set from start to end of
 * that task, so reports do not overlap. ACTIVE_DT moves on only after a success, which leaves a
 * failed report due at the next check.
 */
#include "client/net/active_user_tracker.h"

#include <cmath>
#include <memory>
#include <string>

#include "client/core/game_manager.h"
#include "client/data/data_manager.h"
#include "client/net/firebase_manager.h"
#include "client/net/network_manager.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/log/log.h"

namespace Vantor {

void ActiveUserTracker::Update() {
  m_Tick += engine::Time::deltaTime();
  if (m_Tick >= 1.0F) {
    // Subtracting keeps the remainder: at 1.25 the tick goes on from 0.25, and the next check is
    // due in 0.75 seconds.
    m_Tick -= 1.0F;
    Check();
  }
  // A frame slot in which nothing is wanted passes without a frame, so the next check has to ask
  // for one.
  engine::FrameDemand::In(1.0F - m_Tick);
}

std::int64_t ActiveUserTracker::Now() {
  const auto& server = DataManager::Instance().ServerData();
  return server.DT + static_cast<std::int64_t>(std::llround(GameManager::Instance().TickSeconds() * 1000.0));
}

void ActiveUserTracker::Check() {
  if (m_IsNetworkConnect) return;
  DataManager& dm = DataManager::Instance();
  if (!dm.HasServerData() || !dm.ServerData().ACTIVE_USER_TACKING || !dm.HasUserData()) return;
  const std::int64_t now = Now();
  if (now - dm.UserData().ACTIVE_DT < kREPORT_INTERVAL_MS) return;
  m_IsNetworkConnect = true;
  StartTask(Report(now));
}

engine::Task ActiveUserTracker::Report(std::int64_t now) {
  struct Outcome {
    bool finished = false;
    bool ok = false;
  };
  // Shared with the answer's callback, so it stays valid whichever of the two ends first.
  auto outcome = std::make_shared<Outcome>();
  auto functions = NetworkManager::Instance().FunctionsInstance();
  if (functions) {
    nlohmann::json envelope = {{"UUID", FirebaseManager::Instance().GetUUID()},
                               {"DT", std::to_string(DataManager::Instance().UserData().DT)},
                               {"PACKET", std::to_string(now)}};
    // The answer's content does not matter; an empty one still ends the wait.
    functions->Call(NetworkManager::kFUNC_UPDATE_ACTIVE_DT, envelope, [outcome](engine::CallableResult r) {
      if (!r.ok) engine::LogWarning("active-time report failed: {} {}", r.status, r.message);
      outcome->ok = r.ok;
      outcome->finished = true;
    });
  } else {
    outcome->finished = true;
  }
  std::function<bool()> done = [outcome] { return outcome->finished; };
  co_await engine::Until(done);
  m_IsNetworkConnect = false;
  if (outcome->ok) DataManager::Instance().UserData().ACTIVE_DT = now;
}

}  // namespace Vantor
