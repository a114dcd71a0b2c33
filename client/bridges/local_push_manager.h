#pragma once
// LocalPushManager: passes reminders to the local-notification plug-in, which shows a notification
// with a title and text after a number of seconds and cancels one by id. On the desktop the
// plug-in is the notification store of platform/services; due notifications are shown once a
// second while the app runs, and at the next start for those that came due meanwhile.

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/singleton.h"
#include "platform/services/activity_simulator.h"
#include "platform/services/local_notifications_store.h"

namespace Vantor {

class LocalPushManager : public SingletonGameObject<LocalPushManager> {
 public:
  static constexpr const char* kPLUGIN_CLASS = "com.fablemint.localpushplugin.LocalPush";

  using VtObject::Initialization;
  void Initialization(const std::string& packageName);
  void LocalPushSetting(const std::string& localPushName, const std::string& localPushText,
                        std::int32_t localPushId, std::int32_t localPushSecond);
  void LocalPushCancel(std::int32_t localPushId);
  // Does nothing: the plug-in stays for the run.
  void DisposeObject() override {}

  [[nodiscard]] bool IsInitialized() const { return pluginObject != nullptr; }
  void Update() override;

 private:
  engine::DesktopActivity* currentActivity = nullptr;
  std::shared_ptr<engine::LocalNotificationStore> pluginObject;
  std::string m_PackageName;
  double m_fDeliverIn = 0;
};

}  // namespace Vantor
