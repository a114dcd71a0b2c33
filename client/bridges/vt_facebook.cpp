/*
 * Wraps the Facebook SDK for log-in, app events and picture posts. Log-in goes through the SDK,
 * initialising it first if needed, while a post logs in, writes the picture to a temporary file
 * and hands its path to the Android activity. The activity's answer comes back as a native message
 * and finishes the post from the stored callback and path, so there is room for one pending post.
 */
#include "client/bridges/vt_facebook.h"

#include "client/bridges/android_manager.h"
#include "client/bridges/bridge_hooks.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/social_post.h"
#include "platform/log/log.h"

namespace Fablemint {

void VtFacebook::InitializationFromSettings() {
  const auto& social = Vantor::BridgeServices::Instance().Social();
  Initialization(social.FacebookPageId, social.FacebookAppId, social.FacebookPageURL);
}

engine::FacebookSimulator& VtFacebook::Sdk() const { return Vantor::BridgeServices::Instance().Facebook(); }

bool VtFacebook::IsInitialized() const { return Sdk().IsInitialized(); }

void VtFacebook::Initialization(const std::string& facebookId, const std::string& appId,
                                const std::string& url) {
  m_FacebookID = facebookId;
  m_AppID = appId;
  m_FacebookPageURL = url;
  if (!Sdk().IsInitialized()) {
    // The reply looks the singleton up again instead of capturing this, so it does nothing if the
    // object has gone by then.
    Sdk().Init(appId, [] {
      if (VtFacebook* self = Existing(); self != nullptr && self->Sdk().IsInitialized())
        self->Sdk().ActivateApp();
    });
  }
}

void VtFacebook::Authenticate(BoolCallback callback) {
  if (Sdk().IsInitialized()) {
    // A token already held answers at once, without another log-in.
    if (!GetToken().empty()) {
      callback(true);
      return;
    }
    LogInStep(std::move(callback));
    return;
  }
  // The reference lets a late reply notice that this object is gone. The lambda is mutable so that
  // the captured callback can be moved on to LogInStep.
  engine::Ref<VtFacebook> self(this);
  Sdk().Init(m_AppID, [self, callback = std::move(callback)]() mutable {
    if (!self) return;
    self->LogInStep(std::move(callback));
  });
}

void VtFacebook::LogInStep(BoolCallback callback) {
  // Init's reply also leads here, so the state is tested again: a failed initialisation answers
  // false instead of starting a log-in.
  if (!Sdk().IsInitialized()) {
    callback(false);
    return;
  }
  Sdk().ActivateApp();
  Sdk().LogInWithReadPermissions(
      {"public_profile", "email"},
      [callback = std::move(callback)](const engine::FacebookSimulator::LoginResult& r) {
        if (!r.error.empty()) {
          engine::LogWarning("facebook: log-in failed");
          callback(false);
          return;
        }
        Vantor::AndroidManager::Instance().CallMethod("InitFacebook");
        callback(true);
      });
}

void VtFacebook::Authenticate(TokenCallback tokenCallback) {
  engine::Ref<VtFacebook> self(this);
  Authenticate(BoolCallback([self, tokenCallback = std::move(tokenCallback)](bool ok) {
    // Success alone is not enough: the object must still exist and hold a token, otherwise the
    // caller gets the empty text.
    tokenCallback(ok && self && self->HasToken() ? self->GetToken() : std::string());
  }));
}

void VtFacebook::Post(const std::string& /*message*/, const std::string& /*hashTag*/,
                      std::shared_ptr<const engine::Image> texture, PostCallback successCallback) {
  engine::Ref<VtFacebook> self(this);
  Authenticate(BoolCallback(
      [self, texture = std::move(texture), successCallback = std::move(successCallback)](bool ok) {
        if (!self) return;
        if (!ok) {
          if (successCallback) successCallback(kPOST_RESULT::Error);
          return;
        }
        // A post still pending loses its picture: only one post is remembered.
        Vantor::DeleteTemporaryPicture(self->m_TmpImagePath);
        // Callback and path are stored before the activity is called, because OnPostResult
        // finishes the post from these two fields and may run directly from the failure branch
        // below.
        self->m_PostCallback = successCallback;
        const auto path = Vantor::NewTemporaryPicturePath();
        self->m_TmpImagePath = path.string();
        Vantor::WriteTemporaryPicture(texture, path);
        // A share the activity cannot take would never report: it fails here instead.
        if (!Vantor::AndroidManager::Instance().TryCallMethod("ShareWithFacebook", {path.string()})) {
          self->OnPostResult("Error");
        }
      }));
}

void VtFacebook::OnPostResult(const std::string& result) {
  Vantor::FinishPost(m_TmpImagePath, m_PostCallback, result);
}

bool VtFacebook::OnNativeMessage(std::string_view method, const std::string& arg) {
  // Other method names are left unhandled, which the false return tells the dispatcher.
  if (method != "OnPostResult") return false;
  OnPostResult(arg);
  return true;
}

void VtFacebook::OpenURL() { Vantor::OpenExternalUrl(m_FacebookPageURL); }

void VtFacebook::SignOut() {
  if (Sdk().IsLoggedIn()) Sdk().LogOut();
}

bool VtFacebook::HasToken() const { return !Sdk().AccessToken().empty(); }

std::string VtFacebook::GetToken() const { return Sdk().AccessToken(); }

void VtFacebook::LogAppEvent(const std::string& eventName, float value) {
  // Events logged before the SDK is initialised are dropped, not queued; purchases follow the same
  // rule.
  if (Sdk().IsInitialized()) Sdk().LogAppEvent(eventName, value);
}

void VtFacebook::LogPurchaseEvent(float price, const std::string& currency) {
  if (Sdk().IsInitialized()) Sdk().LogPurchase(price, currency);
}

}  // namespace Fablemint
