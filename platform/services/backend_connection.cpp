/*
 * Fills one set of endpoints, either by composing addresses under a deployment's base URL or by
 * starting an embedded backend and taking over the endpoints it returns. Open first closes
 * whatever an earlier call left, so one connection can be opened again with other settings. After
 * a failed Open no backend is held and the endpoints are empty.
 */
#include "platform/services/backend_connection.h"

#include "platform/log/log.h"

namespace engine {
namespace {

// All trailing slashes go, so that joining with "/" yields exactly one; a string of nothing but
// slashes becomes empty.
std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

BackendConnection::~BackendConnection() { Close(); }

bool BackendConnection::Open(const BackendSettings& settings, std::string& error) {
  Close();
  failure_ = {};
  if (!settings.backend_url.empty()) {
    const auto base = WithoutTrailingSlash(settings.backend_url);
    endpoints_.functions_url = base + "/" + settings.project + "/" + settings.region;
    endpoints_.identity_url = base + "/identitytoolkit.googleapis.com/v1";
    endpoints_.token_url = base + "/securetoken.googleapis.com/v1";
    endpoints_.content_url =
        settings.content_url.empty() ? base + "/" : WithoutTrailingSlash(settings.content_url) + "/";
    endpoints_.api_key = settings.api_key;
    // A deployment's test accounts are its own business: only a key it shares enables them.
    endpoints_.test_account_key = settings.test_account_key;
    endpoints_.offerwall_url = base + "/offerwall/credit";
    return true;
  }
  embedded_ = MakeEmbeddedBackend();
  if (!embedded_) {
    error = "no backend address is set and this program has no embedded backend";
    failure_.message = error;
    return false;
  }
  auto started = embedded_->Start({settings.data_dir, settings.content_dir, settings.recovery,
                                   settings.store_public_key, settings.ad_public_key,
                                   settings.offerwall_public_key, settings.embedded_clock},
                                  failure_);
  if (!started) {
    error = failure_.message;
    embedded_.reset();
    return false;
  }
  endpoints_ = std::move(*started);
  // A content address of its own replaces just this endpoint; the others still point at the
  // embedded backend.
  if (!settings.content_url.empty())
    endpoints_.content_url = WithoutTrailingSlash(settings.content_url) + "/";
  LogInfo("embedded backend at {}", endpoints_.content_url);
  return true;
}

// failure_ stays as it is, so failure() still answers after a close.
void BackendConnection::Close() {
  if (embedded_) embedded_->Stop();
  embedded_.reset();
  endpoints_ = {};
}

}  // namespace engine
