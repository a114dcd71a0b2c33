/*
 * Posts a named function call as JSON and turns the answer into a CallableResult. Call builds the
 * body and asks the token source for a token, Send posts it, and Interpret judges the answer; an
 * UNAUTHENTICATED answer can lead back through the token source to Send once more. Pending
 * callbacks hold the shared state instead of the client, and `done` is moved along the path until
 * the final outcome is known.
 */
#include "platform/services/callable_client.h"

#include <memory>

namespace engine {
namespace {

// Supplies a status name when the answer's body gives none. 200 maps to the empty string, which
// stands for success, so callers must not use it to describe a failure.
std::string StatusForHttp(long code) {
  switch (code) {
    case 200:
      return "";
    case 400:
      return "INVALID_ARGUMENT";
    case 401:
      return "UNAUTHENTICATED";
    case 403:
      return "PERMISSION_DENIED";
    case 404:
      return "NOT_FOUND";
    case 409:
      return "ABORTED";
    case 429:
      return "RESOURCE_EXHAUSTED";
    case 499:
      return "CANCELLED";
    case 500:
      return "INTERNAL";
    case 501:
      return "UNIMPLEMENTED";
    case 503:
      return "UNAVAILABLE";
    case 504:
      return "DEADLINE_EXCEEDED";
    default:
      return "UNKNOWN";
  }
}

CallableResult Failure(std::string status, std::string message) {
  return {false, std::move(status), std::move(message), {}};
}

}  // namespace

CallableClient::CallableClient(std::string functions_url, TokenSource tokens, HttpClient* http) {
  while (!functions_url.empty() && functions_url.back() == '/') functions_url.pop_back();
  // The state is const once built, so calls in flight can share it freely. The HTTP client is held
  // as a plain pointer and is not owned.
  shared_ = std::make_shared<const Shared>(
      Shared{std::move(functions_url), std::move(tokens), http != nullptr ? http : &HttpClient::Shared()});
}

CallableResult CallableClient::Interpret(const HttpResponse& response) {
  if (!response.transport_ok) {
    // The first letter is left out so that "Timed out" and "timed out" both match, and likewise
    // "Timeout" and "timeout".
    const bool timed_out = response.error.find("imed out") != std::string::npos ||
                           response.error.find("imeout") != std::string::npos;
    return Failure(timed_out ? "DEADLINE_EXCEEDED" : "UNAVAILABLE", response.error);
  }
  // With false as the third argument a parse error gives a discarded value instead of an
  // exception.
  const auto body = nlohmann::json::parse(response.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    return Failure("INTERNAL", "the answer is not JSON");
  }
  // An error object fails the call whatever the HTTP status said.
  if (const auto e = body.find("error"); e != body.end() && !e->is_null()) {
    std::string status = e->is_object() ? e->value("status", "") : "";
    // An error sent with HTTP 200 and no status becomes "INTERNAL", because StatusForHttp(200)
    // would give the empty status of a success; with HTTP 503 it becomes "UNAVAILABLE".
    if (status.empty()) status = response.status == 200 ? "INTERNAL" : StatusForHttp(response.status);
    const std::string message = e->is_object() ? e->value("message", status) : status;
    return Failure(status, message);
  }
  if (response.status != 200)
    return Failure(StatusForHttp(response.status), "HTTP " + std::to_string(response.status));
  const auto result = body.find("result");
  if (result == body.end()) return Failure("INTERNAL", "the answer has no result");
  CallableResult ok;
  ok.ok = true;
  // A result of "abc" is handed on without its quotes, {"a":1} as that JSON text, and null as an
  // empty text that still counts as success.
  if (result->is_string()) {
    ok.text = result->get<std::string>();
  } else if (!result->is_null()) {
    ok.text = result->dump();
  }
  return ok;
}

void CallableClient::Call(const std::string& name, const std::optional<nlohmann::json>& data,
                          std::function<void(CallableResult)> done) {
  const std::string body = nlohmann::json{{"data", data.value_or(nullptr)}}.dump();
  if (!shared_->tokens) {
    // Passing `retried` as true rules out a second try, since there is no source to give a fresh
    // token.
    Send(shared_, name, body, std::nullopt, true, std::move(done));
    return;
  }
  shared_->tokens(
      false, [self = shared_, name, body, done = std::move(done)](std::optional<std::string> token) mutable {
        Send(self, name, body, std::move(token), false, std::move(done));
      });
}

void CallableClient::Send(std::shared_ptr<const Shared> self, const std::string& name,
                          const std::string& body, std::optional<std::string> token, bool retried,
                          std::function<void(CallableResult)> done) {
  HttpRequest request;
  request.method = "POST";
  request.url = self->url + "/" + name;
  request.headers.emplace_back("Content-Type", "application/json");
  if (token && !token->empty()) request.headers.emplace_back("Authorization", "Bearer " + *token);
  request.body = body;
  request.timeout_seconds = kTimeoutSeconds;
  const bool had_token = token && !token->empty();
  auto* http = self->http;
  http->Send(std::move(request), [self, name, body, had_token, retried,
                                  done = std::move(done)](HttpResponse response) mutable {
    auto result = Interpret(response);
    // A retry needs a token that was refused and a first attempt: a call sent without a token
    // fails at once, and the second Send passes `retried` as true, so the loop ends there.
    if (!result.ok && result.status == "UNAUTHENTICATED" && had_token && !retried && self->tokens) {
      // The token expired on the way or was revoked: once more with a fresh one.
      self->tokens(true,
                   [self, name, body, done = std::move(done)](std::optional<std::string> fresh) mutable {
                     if (!fresh) {
                       done(Failure("UNAUTHENTICATED", "signed out"));
                       return;
                     }
                     Send(self, name, body, std::move(fresh), true, std::move(done));
                   });
      return;
    }
    done(std::move(result));
  });
}

}  // namespace engine
