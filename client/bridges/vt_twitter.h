#pragma once
// VtTwitter: the Twitter log-in (for sign-in and linking), tweets with a picture, the maker's
// profile page, sign-out, and three requests to the REST and Ads APIs signed with OAuth 1.0a
// (HMAC-SHA1). The tokens and secrets are settings handed in at start-up; they go into the
// signature only and never reach the log.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/singleton.h"
#include "platform/services/social_simulator.h"

namespace engine {
class Image;
}

namespace Vantor {

class VtTwitter : public SingletonObject<VtTwitter> {
 public:
  static constexpr const char* kOAUTH_VERSION = "1.0";
  static constexpr const char* kOAUTH_SIGNATURE_METHOD = "HMAC-SHA1";
  static constexpr const char* kFOLLOWERS_IDS_PATH = "/1.1/followers/ids.json";
  static constexpr const char* kCONVERSION_PATH = "/3/conversion_attribution";
  static constexpr const char* kCONVERSION_EVENT_PATH = "/3/conversion_event";
  // The three endpoint addresses: the API hosts (settings, HTTPS) and the paths above.
  static inline std::string kFOLLOWERS_IDS_API;
  static inline std::string kCONVERSION_API;
  static inline std::string kCONVERSION_EVENT_API;

  using Session = engine::TwitterSimulator::Session;
  using BoolCallback = std::function<void(bool)>;
  using ApiCallback = std::function<void(const std::string& error, const std::string& result)>;

  void Initialization(const std::string& url, const std::string& oauthToken,
                      const std::string& oauthTokenSecret, const std::string& oauthConsumerKey,
                      const std::string& oauthConsumerSecret, const std::string& appID);

  void Authenticate(BoolCallback successCallback);
  void Tweet(std::shared_ptr<const engine::Image> texture, const std::string& message,
             const std::vector<std::string>& tags, BoolCallback successCallback);
  [[nodiscard]] std::optional<Session> GetSession() const;
  [[nodiscard]] std::string GetSessionID() const;
  void OpenURL();
  void SignOut();

  void FollowerIds(ApiCallback successCallback);
  void ConversionEvent(const std::string& adid);
  void ConversionEvent2(const std::string& adid);

  // The "Authorization" header of a GET of `url` with the nonce made from `ticks` (100-ns units)
  // and the timestamp in whole seconds.
  [[nodiscard]] std::string Authorization(const std::string& url, std::int64_t ticks,
                                          std::int64_t timestamp) const;
  // The query of a conversion request at `utcMillis`.
  [[nodiscard]] std::string ConversionQuery(const std::string& adid, std::int64_t utcMillis) const;

 private:
  friend class SingletonObject<VtTwitter>;
  VtTwitter() = default;

  void Send(std::function<void(bool)> done, std::string imagePath, std::string message,
            std::vector<std::string> tags, bool retried);
  void Get(const std::string& url, bool authorised, ApiCallback done);
  void Conversion(const char* label, const std::string& api, bool authorised, const std::string& adid);
  [[nodiscard]] std::string AuthorizationNow(const std::string& url) const;

  std::string m_sTwitterURL;
  std::string m_sOAuthToken;
  std::string m_sOAuthTokenSecret;
  std::string m_sOAuthConsumerKey;
  std::string m_sOAuthConsumerSecret;
  std::string m_sAppID;
};

}  // namespace Vantor
