/*
 * Handles Twitter log-in, tweets and a few direct API requests. Tweets go through the SDK's
 * session and composer, logging in first when there is no session. The API requests are GET
 * packets queued on the download manager, some with an OAuth 1 header signed from the stored
 * credentials. Initialization must come first, as it stores those credentials and builds the
 * request addresses.
 */
#include "client/bridges/vt_twitter.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "client/bridges/bridge_hooks.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/social_post.h"
#include "client/bridges/twitter_api_packet.h"
#include "client/content/download_manager.h"
#include "platform/log/log.h"
#include "platform/services/oauth1_signer.h"

namespace Vantor {
namespace {

// Ticks (100 ns) from 0001-01-01 to 1970-01-01, so the nonce has the platform clock's form.
constexpr std::int64_t kEpochTicks = 621355968000000000LL;

std::int64_t NowUtcMillis() {
  // A clock installed in the bridge hooks takes precedence over the system clock, which makes the
  // conversion time controllable.
  if (const auto& clock = BridgeHooks::Get().utcMillis) return clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string UtcText(std::int64_t millis) {
  // Whole seconds only, the rest is cut off: 1500 ms gives 1970-01-01T00:00:01Z.
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

void VtTwitter::Initialization(const std::string& url, const std::string& oauthToken,
                               const std::string& oauthTokenSecret, const std::string& oauthConsumerKey,
                               const std::string& oauthConsumerSecret, const std::string& appID) {
  m_sTwitterURL = url;
  m_sOAuthToken = oauthToken;
  m_sOAuthTokenSecret = oauthTokenSecret;
  m_sOAuthConsumerKey = oauthConsumerKey;
  m_sOAuthConsumerSecret = oauthConsumerSecret;
  m_sAppID = appID;
  // The hosts come from the social settings and are joined to fixed paths here, so a request made
  // before this has no complete address.
  const auto& social = BridgeServices::Instance().Social();
  kFOLLOWERS_IDS_API = social.TwitterApiHost + kFOLLOWERS_IDS_PATH;
  kCONVERSION_API = social.TwitterAdsApiHost + kCONVERSION_PATH;
  kCONVERSION_EVENT_API = social.TwitterAdsApiHost + kCONVERSION_EVENT_PATH;
}

void VtTwitter::Authenticate(BoolCallback successCallback) {
  auto& sdk = BridgeServices::Instance().Twitter();
  if (sdk.ActiveSession()) {
    successCallback(true);
    return;
  }
  sdk.LogIn([successCallback = std::move(successCallback)](bool ok, const std::string& /*error*/) {
    successCallback(ok);
  });
}

void VtTwitter::Tweet(std::shared_ptr<const engine::Image> texture, const std::string& message,
                      const std::vector<std::string>& tags, BoolCallback successCallback) {
  const auto path = NewTemporaryPicturePath();
  // If the picture cannot be written the path stays empty, and the tweet goes out with its text
  // and tags alone.
  std::string imagePath = WriteTemporaryPicture(texture, path) ? path.string() : std::string();
  // Wraps the caller's callback so that the temporary picture is deleted on success and failure
  // alike. It must not be deleted earlier, because the composer is given only its address. The
  // error code overloads keep a failed deletion from throwing.
  auto done = [imagePath, successCallback = std::move(successCallback)](bool ok) {
    std::error_code ec;
    if (!imagePath.empty() && std::filesystem::exists(imagePath, ec)) std::filesystem::remove(imagePath, ec);
    if (successCallback) successCallback(ok);
  };
  Send(std::move(done), imagePath, message, tags, false);
}

void VtTwitter::Send(std::function<void(bool)> done, std::string imagePath, std::string message,
                     std::vector<std::string> tags, bool retried) {
  auto& sdk = BridgeServices::Instance().Twitter();
  const auto& session = sdk.ActiveSession();
  if (!session) {
    // The flag limits the log-in to one attempt. Without a session the first call logs in and
    // calls Send again with retried set; if there is still no session, this line reports failure
    // instead of looping.
    if (retried) return done(false);
    Authenticate([done = std::move(done), imagePath, message, tags](bool ok) mutable {
      if (!ok) return done(false);
      VtTwitter::Instance().Send(std::move(done), imagePath, message, tags, true);
    });
    return;
  }
  const std::string imageUri = imagePath.empty() ? std::string() : "file://" + imagePath;
  sdk.Compose(*session, imageUri, message, tags,
              [done = std::move(done)](const engine::TwitterSimulator::ComposeResult& r) { done(r.ok); });
}

std::optional<VtTwitter::Session> VtTwitter::GetSession() const {
  return BridgeServices::Instance().Twitter().ActiveSession();
}

std::string VtTwitter::GetSessionID() const {
  const auto session = GetSession();
  return session ? session->userId : std::string();
}

void VtTwitter::OpenURL() { OpenExternalUrl(m_sTwitterURL); }

void VtTwitter::SignOut() {
  auto& sdk = BridgeServices::Instance().Twitter();
  if (sdk.ActiveSession()) sdk.LogOut();
}

// Takes the time as arguments instead of reading a clock, so the same inputs give the same nonce
// and timestamp. The method is fixed to GET, which matches the packets that Get queues.
std::string VtTwitter::Authorization(const std::string& url, std::int64_t ticks,
                                     std::int64_t timestamp) const {
  engine::oauth1::Credentials credentials{m_sOAuthConsumerKey, m_sOAuthConsumerSecret, m_sOAuthToken,
                                          m_sOAuthTokenSecret};
  engine::oauth1::RequestParams request;
  request.nonce = engine::oauth1::Base64(std::to_string(ticks));
  request.timestamp = std::to_string(timestamp);
  request.signatureMethod = kOAUTH_SIGNATURE_METHOD;
  request.version = kOAUTH_VERSION;
  return engine::oauth1::AuthorizationHeader("GET", url, credentials, request);
}

std::string VtTwitter::AuthorizationNow(const std::string& url) const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds divided by 100 give ticks, to which the offset is added: one second after 1970 is
  // 10000000 ticks, so the result is 621355968010000000.
  const std::int64_t ticks =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100 + kEpochTicks;
  // Rounds to the nearest second, unlike UtcText: 1.6 seconds gives 2.
  const std::int64_t seconds =
      static_cast<std::int64_t>(std::llround(std::chrono::duration<double>(now).count()));
  return Authorization(url, ticks, seconds);
}

std::string VtTwitter::ConversionQuery(const std::string& adid, std::int64_t utcMillis) const {
  using engine::oauth1::Escape;
  // The values are escaped because they go into a query; the time, for one, contains colons.
  return "?app_id=" + Escape(m_sAppID) + "&conversion_time=" + Escape(UtcText(utcMillis)) +
         "&conversion_type=INSTALL&hashed_device_id=" + Escape(adid) + "&os_type=ANDROID";
}

void VtTwitter::Get(const std::string& url, bool authorised, ApiCallback done) {
  auto packet = std::make_shared<TwitterApiPacket>(std::move(done));
  packet->SetPath(url);
  // The signature is made over the address passed in, so the query must already be attached;
  // changing the address afterwards would no longer match the header.
  if (authorised) packet->AddHeader("Authorization", AuthorizationNow(url));
  DownloadManager::Instance().AddPacket(std::move(packet));
}

void VtTwitter::FollowerIds(ApiCallback successCallback) {
  Get(kFOLLOWERS_IDS_API, true, std::move(successCallback));
}

void VtTwitter::ConversionEvent(const std::string& adid) {
  Conversion("ConversionEvent", kCONVERSION_API, true, adid);
}

// Sends the same query as ConversionEvent to the other address, without an Authorization header.
void VtTwitter::ConversionEvent2(const std::string& adid) {
  Conversion("ConversionEvent2", kCONVERSION_EVENT_API, false, adid);
}

void VtTwitter::Conversion(const char* label, const std::string& api, bool authorised,
                           const std::string& adid) {
  // The advertising id is the player's: the log says only whether one was given.
  engine::LogInfo("{} AD ID = {}", label,
                  adid.empty() ? "(none)" : "(" + std::to_string(adid.size()) + " characters)");
  // Without an id there is nothing to report, so no request is queued; the log line above still
  // records the call.
  if (adid.empty()) return;
  // The query is joined to the address before Get, so a signed request covers it. The result
  // handler captures nothing and only logs, so the caller is not told how the request ended.
  Get(api + ConversionQuery(adid, NowUtcMillis()), authorised,
      [](const std::string& error, const std::string& result) {
        if (!error.empty()) {
          engine::LogWarning("ConversionEvent Error = {}", error);
        } else {
          engine::LogInfo("ConversionEvent Result = {}", result);
        }
      });
}

}  // namespace Vantor
