/*
 * Forwards reminders to the notification store and polls it for those that are due. Initialization
 * fetches the store; until then scheduling and cancelling only log an error and Update does
 * nothing. Update counts down a one-second timer and asks for a frame when it next runs out.
 */
#include "client/bridges/local_push_manager.h"

#include "client/bridges/bridge_services.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/log/log.h"

namespace Vantor {

void LocalPushManager::Initialization(const std::string& packageName) {
  auto& services = BridgeServices::Instance();
  currentActivity = &services.Activity();
  pluginObject = services.Notifications();
  m_PackageName = packageName;
  // Zero makes the first Update deliver at once, which covers reminders that came due while the
  // app was closed.
  m_fDeliverIn = 0;
}

void LocalPushManager::LocalPushSetting(const std::string& localPushName, const std::string& localPushText,
                                        std::int32_t localPushId, std::int32_t localPushSecond) {
  if (pluginObject == nullptr) {
    engine::LogError("LocalPushManager: the plug-in is not initialised; notification {} not scheduled",
                     localPushId);
    return;
  }
  pluginObject->Schedule(localPushId, localPushName, localPushText, localPushSecond);
}

void LocalPushManager::LocalPushCancel(std::int32_t localPushId) {
  if (pluginObject == nullptr) {
    engine::LogError("LocalPushManager: the plug-in is not initialised; notification {} not cancelled",
                     localPushId);
    return;
  }
  pluginObject->Cancel(localPushId);
}

void LocalPushManager::Update() {
  if (pluginObject == nullptr) return;
  m_fDeliverIn -= engine::Time::deltaTime();
  if (m_fDeliverIn <= 0) {
    // Set afresh rather than added to, so a frame of five seconds causes one delivery, not five.
    m_fDeliverIn = 1.0;
    pluginObject->DeliverDue();
  }
  // Requests the frame for the next check, so delivery doesn't depend on something else causing
  // one.
  engine::FrameDemand::In(m_fDeliverIn);
}

}  // namespace Vantor
