#include "server/service.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/log/log.h"
#include "platform/services/jwt.h"
#include "server/content_host.h"
#include "server/functions.h"
#include "server/identity.h"
#include "server/json_limits.h"
#include "server/providers.h"
#include "server/sqlite_store.h"
#include "server/tokens.h"

namespace backend {
namespace {

int HttpStatusOf(const std::string& status) {
  static const std::map<std::string, int> codes = {{"INVALID_ARGUMENT", 400},   {"FAILED_PRECONDITION", 400},
                                                   {"OUT_OF_RANGE", 400},       {"UNAUTHENTICATED", 401},
                                                   {"PERMISSION_DENIED", 403},  {"NOT_FOUND", 404},
                                                   {"ALREADY_EXISTS", 409},     {"ABORTED", 409},
                                                   {"RESOURCE_EXHAUSTED", 429}, {"CANCELLED", 499},
                                                   {"INTERNAL", 500},           {"UNKNOWN", 500},
                                                   {"DATA_LOSS", 500},          {"UNIMPLEMENTED", 501},
                                                   {"UNAVAILABLE", 503},        {"DEADLINE_EXCEEDED", 504}};
  const auto it = codes.find(status);
  return it == codes.end() ? 500 : it->second;
}

void SendJson(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  // Outside text (a provider name, a path) may be bad UTF-8; it is sent replaced, never thrown on.
  res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json; charset=utf-8");
}

void CallableError(httplib::Response& res, const std::string& status, const std::string& message) {
  SendJson(res, HttpStatusOf(status), {{"error", {{"status", status}, {"message", message}}}});
}

// Generated keys are stored with the data, so a restart keeps every issued token valid.
std::string SettingOrNew(Store& store, const char* name, std::size_t bytes) {
  std::string value;
  store.Transact([&](Transaction& t) {
    if (auto v = t.GetSetting(name)) {
      value = *v;
      return false;
    }
    value = engine::jwt::RandomHex(bytes);
    t.PutSetting(name, value);
    return true;
  });
  return value;
}

}  // namespace

Service::Service(ServerConfig config, Clock clock, std::unique_ptr<Store> store,
                 std::unique_ptr<ProviderVerifier> providers)
    : config_(std::move(config)),
      clock_(std::move(clock)),
      store_(std::move(store)),
      providers_(std::move(providers)) {
  if (!store_) {
    store_ = std::make_unique<SqliteStore>(
        config_.db, config_.sync_full ? SqliteStore::Sync::kFull : SqliteStore::Sync::kNormal);
  }
  LoadKeys();
  tokens_ = std::make_unique<Tokens>(config_.signing_key, config_.project, clock_);
  if (!providers_ && config_.test_providers)
    providers_ = MakeTestAccountVerifier(config_.test_provider_key, clock_);
  identity_ = std::make_unique<IdentityService>(*store_, *tokens_, providers_.get());
  functions_ = std::make_unique<Functions>(*store_, config_, clock_);
  http_ = std::make_unique<httplib::Server>();
  Routes();
}

Service::~Service() { Stop(); }

void Service::LoadKeys() {
  if (config_.signing_key.empty()) config_.signing_key = SettingOrNew(*store_, "signing_key", 32);
  if (config_.api_key.empty()) config_.api_key = SettingOrNew(*store_, "api_key", 16);
  if (config_.test_provider_key.empty())
    config_.test_provider_key = SettingOrNew(*store_, "test_provider_key", 32);
}

std::string Service::baseUrl() const { return "http://" + config_.host + ":" + std::to_string(port_); }

std::string Service::functionsUrl() const { return baseUrl() + "/" + config_.project + "/" + config_.region; }

void Service::Routes() {
  auto& http = *http_;
  const int threads = std::max(4, config_.threads);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_payload_max_length(config_.max_body_bytes);
  http.set_tcp_nodelay(true);
  http.set_keep_alive_max_count(100000);
  http.set_keep_alive_timeout(config_.keep_alive_seconds);
  if (config_.access_log) {
    // The path only: query strings carry the API key.
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      engine::LogInfo("{} {} {} {}B", req.method, req.path, res.status, res.body.size());
    });
  }

  const auto key_ok = [this](const httplib::Request& req) {
    return req.has_param("key") && req.get_param_value("key") == config_.api_key;
  };

  http.Post(R"(/identitytoolkit\.googleapis\.com/v1/accounts:([A-Za-z]+))",
            [this, key_ok](const httplib::Request& req, httplib::Response& res) {
              if (!key_ok(req)) {
                const auto e =
                    IdentityError(400, "API_KEY_INVALID", "API key not valid. Please pass a valid API key.");
                return SendJson(res, e.status, e.body);
              }
              if (!NestingWithin(req.body)) {
                const auto e = IdentityError(400, "INVALID_JSON", "nested too deep");
                return SendJson(res, e.status, e.body);
              }
              const auto body = nlohmann::json::parse(req.body, nullptr, false);
              const auto reply =
                  identity_->Accounts(req.matches[1], body.is_discarded() ? nlohmann::json() : body);
              SendJson(res, reply.status, reply.body);
            });

  http.Post(R"(/securetoken\.googleapis\.com/v1/token)", [this, key_ok](const httplib::Request& req,
                                                                        httplib::Response& res) {
    if (!key_ok(req)) {
      const auto e = IdentityError(400, "API_KEY_INVALID", "API key not valid. Please pass a valid API key.");
      return SendJson(res, e.status, e.body);
    }
    std::map<std::string, std::string> fields;
    const auto type = req.get_header_value("Content-Type");
    if (type.rfind("application/json", 0) == 0) {
      const auto body =
          NestingWithin(req.body) ? nlohmann::json::parse(req.body, nullptr, false) : nlohmann::json();
      if (body.is_object()) {
        for (const auto& [k, v] : body.items()) {
          if (v.is_string()) fields[k] = v.get<std::string>();
        }
      }
    } else {
      fields = ParseForm(req.body);
    }
    for (const auto& [k, v] : req.params) {
      if (k != "key" && !fields.contains(k)) fields[k] = v;
    }
    const auto reply = identity_->Refresh(fields);
    SendJson(res, reply.status, reply.body);
  });

  http.Post(R"(/([^/]+)/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.matches[1] != config_.project || req.matches[2] != config_.region) {
      return CallableError(res, "NOT_FOUND", "no such function");
    }
    if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
      return CallableError(res, "INVALID_ARGUMENT", "the body must be application/json");
    }
    const auto body = NestingWithin(req.body) ? nlohmann::json::parse(req.body, nullptr, false)
                                              : nlohmann::json(nlohmann::json::value_t::discarded);
    if (body.is_discarded() || !body.is_object() || !body.contains("data")) {
      return CallableError(res, "INVALID_ARGUMENT", "the body must be {\"data\": ...}");
    }
    Tokens::Claims claims;
    const Tokens::Claims* auth = nullptr;
    if (req.has_header("Authorization")) {
      const auto header = req.get_header_value("Authorization");
      if (header.rfind("Bearer ", 0) != 0) return CallableError(res, "UNAUTHENTICATED", "not a bearer token");
      switch (tokens_->Verify(header.substr(7), claims)) {
        case Tokens::Check::kOk:
          auth = &claims;
          break;
        case Tokens::Check::kExpired:
          return CallableError(res, "UNAUTHENTICATED", "the ID token has expired");
        case Tokens::Check::kBad:
          return CallableError(res, "UNAUTHENTICATED", "the ID token is not valid");
      }
    }
    CallOutcome outcome;
    try {
      outcome = functions_->Call(req.matches[3], body["data"], auth);
    } catch (const std::exception& e) {
      engine::LogError("function {} failed: {}", std::string(req.matches[3]), e.what());
      return CallableError(res, "INTERNAL", "INTERNAL");
    }
    if (!outcome.status.empty()) return CallableError(res, outcome.status, outcome.message);
    SendJson(res, 200, {{"result", outcome.text}});
  });

  if (!config_.content.empty()) {
    const auto root = config_.content;
    http.Get(R"(/AOS/.*)",
             [root](const httplib::Request& req, httplib::Response& res) { ServeContent(root, req, res); });
  }
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    CallableError(res, "INTERNAL", "INTERNAL");
  });
}

bool Service::Bind() {
  if (config_.port == 0) {
    port_ = http_->bind_to_any_port(config_.host);
    return port_ > 0;
  }
  if (!http_->bind_to_port(config_.host, config_.port)) return false;
  port_ = config_.port;
  return true;
}

bool Service::Start() {
  if (!Bind()) return false;
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, ended] {
    http_->listen_after_bind();
    ended->store(true);
  });
  while (!http_->is_running() && !ended->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (ended->load() && !http_->is_running()) {
    thread_.join();
    return false;
  }
  return true;
}

bool Service::Run() {
  if (!Bind()) return false;
  return http_->listen_after_bind();
}

void Service::Stop() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace backend
