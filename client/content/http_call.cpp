/*
 * Joins the callback-driven HTTP client to code that polls: Start returns a shared HttpCall that a
 * task reads each frame, and HttpBundleFetch gives bundle requests the same client and the same
 * test for success.
 */
#include "client/content/http_call.h"

namespace Vantor {

std::string HttpCall::error() const {
  // Callers take an empty text as success, so a transport failure without a message of its own is
  // given one. Status 204 yields an empty text, 304 yields "HTTP 304".
  if (!response.transport_ok) return response.error.empty() ? "no answer" : response.error;
  if (response.status < 200 || response.status >= 300) return "HTTP " + std::to_string(response.status);
  return {};
}

std::shared_ptr<HttpCall> HttpCall::Start(engine::HttpRequest request) {
  auto call = std::make_shared<HttpCall>();
  std::weak_ptr<HttpCall> weak = call;
  request.on_progress = [weak](std::uint64_t received, std::uint64_t total) {
    // While the total is unknown the progress stays as it was, which also avoids a division by
    // zero; 512 of 2048 bytes gives 0.25.
    if (auto c = weak.lock(); c && total > 0) {
      c->progress = static_cast<float>(static_cast<double>(received) / static_cast<double>(total));
    }
  };
  engine::HttpClient::Shared().Send(std::move(request), [call](engine::HttpResponse answer) {
    call->response = std::move(answer);
    call->progress = 1;
    call->done = true;
  });
  return call;
}

}  // namespace Vantor

namespace Vantor {

engine::BundleFetch HttpBundleFetch() {
  return [](const std::string& url, std::function<void(std::uint64_t, std::uint64_t)> progress,
            std::function<void(engine::FetchResult)> done) {
    engine::HttpRequest request;
    request.url = url;
    request.timeout_seconds = 600;  // a whole bundle, on a slow line
    request.on_progress = std::move(progress);
    engine::HttpClient::Shared().Send(std::move(request), [done](engine::HttpResponse response) {
      HttpCall call;
      call.response = std::move(response);
      engine::FetchResult r;
      r.error = call.error();
      r.ok = r.error.empty();
      r.body = std::move(call.response.body);
      done(std::move(r));
    });
  };
}

}  // namespace Vantor
