/*
 * Passes calls by name, with string arguments, to the platform activity and brings its later
 * answers back to the caller. Outgoing calls go through Invoke, which turns a missing activity
 * into a failed result. A call that wants an answer parks its callback in one of two slots, one
 * for booleans and one for strings, and OnNativeMessage empties the matching slot when the
 * activity reports back. Initialization has to run first, as it supplies the activity.
 */
#include "client/bridges/android_manager.h"

#include "client/bridges/bridge_services.h"
#include "platform/app/app.h"
#include "platform/log/log.h"

namespace Vantor {

void AndroidManager::Initialization() { m_JavaObject = &BridgeServices::Instance().Activity(); }

// Callbacks still waiting are dropped without being called, so their callers get no answer after
// this.
void AndroidManager::DisposeObject() {
  m_JavaObject = nullptr;
  m_ResultBoolean = nullptr;
  m_ResultString = nullptr;
  SingletonGameObject<AndroidManager>::DisposeObject();
}

engine::ActivityCall AndroidManager::Invoke(const std::string& methodName,
                                            const std::vector<std::string>& args) {
  // This failure is returned without a log line; only a call the activity itself rejects is
  // logged.
  if (m_JavaObject == nullptr) return {false, "no activity", {}};
  engine::ActivityCall call = m_JavaObject->Call(methodName, args);
  if (!call.ok) engine::LogWarning("activity {}: {}", methodName, call.error);
  return call;
}

void AndroidManager::CallMethod(const std::string& methodName) { Invoke(methodName, {}); }

void AndroidManager::CallMethod(const std::string& methodName, const std::vector<std::string>& args) {
  Invoke(methodName, args);
}

bool AndroidManager::TryCallMethod(const std::string& methodName, const std::vector<std::string>& args) {
  return Invoke(methodName, args).ok;
}

template <class Callback, class Value>
void AndroidManager::CallWithAnswer(Callback& slot, Callback callback, const std::string& methodName,
                                    const std::vector<std::string>& args, Value failed) {
  // Stored before the call, so an answer that arrives while Invoke is still running finds its
  // callback.
  slot = std::move(callback);
  if (Invoke(methodName, args).ok) return;
  // The slot is emptied before the callback runs, so it is called once and may itself start a new
  // call.
  if (auto pending = std::exchange(slot, nullptr)) pending(failed);
}

void AndroidManager::CallMethod(const std::string& methodName, BoolCallback callback) {
  CallWithAnswer(m_ResultBoolean, std::move(callback), methodName, {}, false);
}

void AndroidManager::CallMethod(const std::string& methodName, StringCallback callback) {
  CallWithAnswer(m_ResultString, std::move(callback), methodName, {}, std::string());
}

void AndroidManager::CallMethod(const std::string& methodName, const std::string& obj,
                                BoolCallback callback) {
  CallWithAnswer(m_ResultBoolean, std::move(callback), methodName, {obj}, false);
}

void AndroidManager::CallMethod(const std::string& methodName, const std::string& obj,
                                StringCallback callback) {
  CallWithAnswer(m_ResultString, std::move(callback), methodName, {obj}, std::string());
}

void AndroidManager::ReceiveBooleanCallback(const std::string& result) {
  // Emptied first, for the same reason as in CallWithAnswer; an answer nobody waits for is
  // ignored.
  auto pending = std::exchange(m_ResultBoolean, nullptr);
  // Only the exact text "true" counts: "True" or "1" gives false.
  if (pending) pending(result == "true");
}

void AndroidManager::ReceiveStringCallback(const std::string& result) {
  auto pending = std::exchange(m_ResultString, nullptr);
  if (pending) pending(result);
}

bool AndroidManager::OnNativeMessage(std::string_view method, const std::string& arg) {
  if (method == "ReceiveBooleanCallback") {
    ReceiveBooleanCallback(arg);
    return true;
  }
  if (method == "ReceiveStringCallback") {
    ReceiveStringCallback(arg);
    return true;
  }
  // False means the name is unknown here; a known name gives true even when no callback was
  // waiting.
  return false;
}

void AndroidManager::RegistLocalPush(int uid, const std::string& title, const std::string& content,
                                     long long addSec) {
  // Numbers travel as decimal text in this order: uid 7 and addSec 3600 become "7", title,
  // content, "3600".
  Invoke("RegistLocalPush", {std::to_string(uid), title, content, std::to_string(addSec)});
}

void AndroidManager::UnregistLocalPush(int uid) { Invoke("UnregistLocalPush", {std::to_string(uid)}); }

bool AndroidManager::IsInstalled(const std::string& bundleID) {
  const engine::ActivityCall intent = Invoke("getLaunchIntentForPackage", {bundleID});
  // A call that succeeds with an empty value means there is no launch intent, so the package
  // counts as not installed.
  return intent.ok && !intent.value.empty();
}

void AndroidManager::Quit() {
  if (!Invoke("quit", {}).ok) {
    // Without an activity the app still ends, as the player asked.
    if (engine::App* app = engine::App::Current()) app->Quit();
  }
}

}  // namespace Vantor
