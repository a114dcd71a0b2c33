#pragma once
// VtFacebook: the Facebook log-in (for sign-in and linking), picture posts through the platform
// activity, the maker's page, sign-out and app events. The activity reports a post's outcome by
// calling OnPostResult on this object's scene object.

#include <functional>
#include <memory>
#include <string>

#include "client/bridges/native_message.h"
#include "client/core/enum_names.h"
#include "client/core/singleton.h"

namespace engine {
class FacebookSimulator;
class Image;
}  // namespace engine

namespace Fablemint {

class VtFacebook : public Vantor::SingletonGameObject<VtFacebook>, public Vantor::NativeMessageReceiver {
 public:
  VT_MEMBER_ENUM(kPOST_RESULT, Success, Cancel, Error)

  using TokenCallback = std::function<void(const std::string&)>;
  using BoolCallback = std::function<void(bool)>;
  using PostCallback = std::function<void(kPOST_RESULT)>;

  using VtObject::Initialization;
  [[nodiscard]] bool IsInitialized() const;
  void Initialization(const std::string& facebookId, const std::string& appId, const std::string& url);
  // The page and app ids and the page address from the social settings.
  void InitializationFromSettings();

  // The current access token afterwards, or the empty text (also for a cancelled log-in).
  void Authenticate(TokenCallback tokenCallback);
  // True when a logged-in player with a token exists afterwards.
  void Authenticate(BoolCallback callback);

  // Only the picture reaches the share; the message and hashtag are not forwarded.
  void Post(const std::string& message, const std::string& hashTag,
            std::shared_ptr<const engine::Image> texture, PostCallback successCallback);
  void OnPostResult(const std::string& result);

  void OpenURL();
  void SignOut();
  [[nodiscard]] bool HasToken() const;
  [[nodiscard]] std::string GetToken() const;

  void LogAppEvent(const std::string& eventName, float value);
  template <Vantor::NamedEnum E>
  void LogAppEvent(E eventName, float value) {
    LogAppEvent(std::string(Vantor::EnumName(eventName)), value);
  }
  void LogPurchaseEvent(float price, const std::string& currency);

  bool OnNativeMessage(std::string_view method, const std::string& arg) override;
  [[nodiscard]] const std::string& TemporaryImagePath() const { return m_TmpImagePath; }

 private:
  engine::FacebookSimulator& Sdk() const;
  void LogInStep(BoolCallback callback);

  std::string m_FacebookID;
  std::string m_AppID;
  std::string m_FacebookPageURL;
  PostCallback m_PostCallback;
  std::string m_TmpImagePath;
};

}  // namespace Fablemint
