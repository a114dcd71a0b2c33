#pragma once
// Callable functions over the HTTPS callable protocol: POST {"data": …} with the caller's ID token
// as a bearer token; the answer is {"result": …} or {"error": {"status", "message"}}. Completions
// run on the main thread.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/net/http_client.h"

namespace engine {

struct CallableResult {
  bool ok = false;
  std::string status;  // empty on success; else the protocol's status name ("INTERNAL", ...)
  std::string message;
  std::string text;  // the result as text: a text result as it is, any other value as JSON
};

class CallableClient {
 public:
  static constexpr double kTimeoutSeconds = 70;

  // Hands over the current ID token (none when signed out); `force` asks for a fresh one.
  using TokenSource = std::function<void(bool force, std::function<void(std::optional<std::string>)>)>;

  // `functions_url` is the base of the functions: http://host:port/{project}/{region}.
  explicit CallableClient(std::string functions_url, TokenSource tokens = {}, HttpClient* http = nullptr);

  // `data` absent sends {"data": null}. An answer refused as UNAUTHENTICATED is tried once more
  // with a fresh token.
  void Call(const std::string& name, const std::optional<nlohmann::json>& data,
            std::function<void(CallableResult)> done);

  // The outcome of one HTTP answer, by the protocol's rules.
  static CallableResult Interpret(const HttpResponse& response);

 private:
  // Shared with calls in flight, so a call may outlive the client that started it.
  struct Shared {
    std::string url;
    TokenSource tokens;
    HttpClient* http;
  };
  static void Send(std::shared_ptr<const Shared> self, const std::string& name, const std::string& body,
                   std::optional<std::string> token, bool retried, std::function<void(CallableResult)> done);

  std::shared_ptr<const Shared> shared_;
};

}  // namespace engine
