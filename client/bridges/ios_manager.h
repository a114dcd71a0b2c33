#pragma once
// iOSManager: the bridge for iOS. Requests keep their callback as the pending one; the platform's
// answers deliver to it and clear it. On this platform nothing is sent: IsInstalled answers no and
// the Game Center id is empty.

#include <functional>
#include <memory>
#include <string>

#include "client/core/singleton.h"

namespace engine {
class Image;
}

namespace Vantor {

class iOSManager : public SingletonGameObject<iOSManager> {
 public:
  using TextCallback = std::function<void(const std::string&)>;
  using ResultCallback = std::function<void(bool)>;

  void Initialization() override {}
  void DisposeObject() override;

  void ReqSignInWithGoogle(TextCallback callback) { m_SignInCallback = std::move(callback); }
  void ReqSignOutWithGoogle() {}
  void ResSignInWithGoogle(const std::string& token);
  void ReqSignInWithGameCenter(TextCallback callback) { m_SignInCallback = std::move(callback); }
  void ReqSignOutWithGameCenter() {}
  [[nodiscard]] std::string ReqGetGameCenterUID() const { return {}; }
  void ResGameCenter(const std::string& uuid);
  void RegistLocalPush(int /*uid*/, const std::string& /*title*/, const std::string& /*content*/,
                       long long /*addSec*/) {}
  void UnregistLocalPush(int /*uid*/) {}
  void ReqShareWithFacebook(ResultCallback resultCallback, const std::string& /*message*/,
                            const std::string& /*hashTag*/,
                            const std::shared_ptr<const engine::Image>& /*texture*/) {
    m_ResultCallback = std::move(resultCallback);
  }
  void ReqShareWithInstagram(ResultCallback resultCallback,
                             const std::shared_ptr<const engine::Image>& /*texture*/) {
    m_ResultCallback = std::move(resultCallback);
  }
  [[nodiscard]] bool IsInstalled(const std::string& /*packageName*/) const { return false; }
  // True for the pending share exactly when `error` is empty.
  void ReceiveResult(const std::string& error);
  void AppTrackingSetting() {}

 private:
  TextCallback m_SignInCallback;
  ResultCallback m_ResultCallback;
};

}  // namespace Vantor
