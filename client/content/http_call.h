#pragma once
// One HTTP request that a step-wise task polls once a frame: the client's completion fills it on
// the main thread, and a task that is stopped early leaves it to be dropped.

#include <memory>
#include <string>

#include "platform/net/http_client.h"

namespace Vantor {

struct HttpCall {
  bool done = false;
  float progress = 0;
  engine::HttpResponse response;

  // The error text of a finished call: the transport failure, or "HTTP <status>" for an answer
  // that is not a success; empty for a success.
  [[nodiscard]] std::string error() const;

  static std::shared_ptr<HttpCall> Start(engine::HttpRequest request);
};

}  // namespace Vantor

#include "platform/bundles/bundle_request.h"

namespace Vantor {

// Bundle files fetched with the shared HTTP client.
engine::BundleFetch HttpBundleFetch();

}  // namespace Vantor
