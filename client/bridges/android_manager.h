#pragma once
// AndroidManager: the bridge to the app's own platform activity. Methods are called by name; the
// activity answers calls that wait for a result later, by calling ReceiveBooleanCallback or
// ReceiveStringCallback on this object's scene object. On the desktop the activity is the
// simulator of platform/services.

#include <functional>
#include <string>
#include <vector>

#include "client/bridges/native_message.h"
#include "client/core/singleton.h"
#include "platform/services/activity_simulator.h"

namespace Vantor {

class AndroidManager : public SingletonGameObject<AndroidManager>, public NativeMessageReceiver {
 public:
  using BoolCallback = std::function<void(bool)>;
  using StringCallback = std::function<void(const std::string&)>;

  // Takes the current activity; without one the bridge stays empty and every call fails softly.
  void Initialization() override;
  // Forgets the activity and both pending callbacks; the singleton goes with it.
  void DisposeObject() override;

  void CallMethod(const std::string& methodName);
  void CallMethod(const std::string& methodName, const std::vector<std::string>& args);
  // The same, telling whether the activity took the call (a share must report when it did not).
  bool TryCallMethod(const std::string& methodName, const std::vector<std::string>& args);
  void CallMethod(const std::string& methodName, BoolCallback callback);
  void CallMethod(const std::string& methodName, StringCallback callback);
  void CallMethod(const std::string& methodName, const std::string& obj, BoolCallback callback);
  void CallMethod(const std::string& methodName, const std::string& obj, StringCallback callback);

  void ReceiveBooleanCallback(const std::string& result);
  void ReceiveStringCallback(const std::string& result);

  void RegistLocalPush(int uid, const std::string& title, const std::string& content, long long addSec);
  void UnregistLocalPush(int uid);
  [[nodiscard]] bool IsInstalled(const std::string& bundleID);
  // Ends the app.
  void Quit();

  [[nodiscard]] bool HasActivity() const { return m_JavaObject != nullptr; }
  bool OnNativeMessage(std::string_view method, const std::string& arg) override;

 private:
  // The call's outcome; a call without an activity fails.
  engine::ActivityCall Invoke(const std::string& methodName, const std::vector<std::string>& args);
  // Keeps the callback as the pending one; a call that fails answers `failed` at once.
  template <class Callback, class Value>
  void CallWithAnswer(Callback& slot, Callback callback, const std::string& methodName,
                      const std::vector<std::string>& args, Value failed);

  engine::DesktopActivity* m_JavaObject = nullptr;
  BoolCallback m_ResultBoolean;
  StringCallback m_ResultString;
};

}  // namespace Vantor
