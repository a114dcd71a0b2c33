/*
 * Runs the HTTP service: it sets up the store, keys, tokens and handlers, and answers requests
 * through a front door. A request passes two steps. Admit sees the head alone and can refuse it or
 * set the room for its body; Handle then gets the whole request and sends it to the identity,
 * function, content, web or offerwall code. Both find the route with the same Match, so the two
 * steps agree on what a request is. The identity, function and offerwall paths share one store.
 */
#include "server/service.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/log/log.h"
#include "platform/services/jwt.h"
#include "server/content_host.h"
#include "server/web_host.h"
#include "server/functions.h"
#include "server/identity.h"
#include "server/json_limits.h"
#include "server/proofs/offerwall_credits.h"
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

HttpResponse SendJson(int status, const nlohmann::json& body) {
  HttpResponse res;
  res.status = status;
  res.content_type = "application/json; charset=utf-8";
  // Outside text (a provider name, a path) may be bad UTF-8; it is sent replaced, never thrown on.
  res.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return res;
}

HttpResponse SendJson(const HttpReply& reply) { return SendJson(reply.status, reply.body); }

HttpResponse CallableError(const std::string& status, const std::string& message) {
  return SendJson(HttpStatusOf(status), {{"error", {{"status", status}, {"message", message}}}});
}

// Identity requests are small; they get less room than an update of the user data.
constexpr std::size_t kMaxIdentityBodyBytes = 64 * 1024;

constexpr std::string_view kAccountsPrefix = "/identitytoolkit.googleapis.com/v1/accounts:";
constexpr std::string_view kTokenPath = "/securetoken.googleapis.com/v1/token";
// Offerwall services call back here with each signed credit; the signature is their credential.
constexpr std::string_view kOfferwallPath = "/offerwall/credit";
constexpr std::size_t kMaxCreditBodyBytes = 8 * 1024;

// What a request is for. project and region are filled for functions alone, and name for functions
// and account methods; a default Route matches nothing.
struct Route {
  enum class Kind { kNone, kAccounts, kToken, kFunction, kContent, kWeb, kOfferwall } kind = Kind::kNone;
  std::string name;  // the accounts method or the function
  std::string project, region;
};

Route Match(const HttpRequest& req, bool has_content, bool has_web) {
  const auto& path = req.path;
  if (req.method == "POST") {
    if (path.rfind(kAccountsPrefix, 0) == 0) {
      const auto method = path.substr(kAccountsPrefix.size());
      if (!method.empty() &&
          std::all_of(method.begin(), method.end(), [](unsigned char c) { return std::isalpha(c) != 0; })) {
        return {Route::Kind::kAccounts, method, {}, {}};
      }
    }
    if (path == kTokenPath) return {Route::Kind::kToken, {}, {}, {}};
    if (path == kOfferwallPath) return {Route::Kind::kOfferwall, {}, {}, {}};
    // /{project}/{region}/{function}
    const auto a = path.find('/', 1);
    const auto b = a == std::string::npos ? a : path.find('/', a + 1);
    // Exactly three non-empty parts count. For "/p/r/f", a is 2 and b is 4, which gives project
    // "p", region "r" and function "f"; "/p/r/" and "/p/r/f/g" do not match.
    if (b != std::string::npos && a > 1 && b > a + 1 && b + 1 < path.size() &&
        path.find('/', b + 1) == std::string::npos) {
      return {Route::Kind::kFunction, path.substr(b + 1), path.substr(1, a - 1),
              path.substr(a + 1, b - a - 1)};
    }
  }
  // Content is tried before the web pages, so a path under /AOS/ goes to it when both are on.
  if ((req.method == "GET" || req.method == "HEAD") && has_content && path.rfind("/AOS/", 0) == 0) {
    return {Route::Kind::kContent, {}, {}, {}};
  }
  if ((req.method == "GET" || req.method == "HEAD") && has_web && IsWebPath(path)) {
    return {Route::Kind::kWeb, {}, {}, {}};
  }
  return {};
}

HttpResponse NotFound() {
  HttpResponse res;
  res.status = 404;
  res.content_type = "text/plain";
  res.body = "not found\n";
  return res;
}

// Generated keys are stored with the data, so a restart keeps every issued token valid.
std::string SettingOrNew(Store& store, const char* name, std::size_t bytes) {
  std::string value;
  // A stored value is used as it is; a new one is made and stored in the same transaction as the
  // look-up.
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

// Construction order matters: the store comes first, LoadKeys needs it, the tokens need the
// signing key, and the front door comes last because its callbacks use the rest. The limiters read
// config_ since the parameter has been moved from. 30 signups per minute make a rate of 0.5 per
// second with a burst of 30.
Service::Service(ServerConfig config, Clock clock, std::unique_ptr<Store> store,
                 std::unique_ptr<ProviderVerifier> providers)
    : config_(std::move(config)),
      clock_(std::move(clock)),
      store_(std::move(store)),
      providers_(std::move(providers)),
      signups_(config_.signups_per_minute / 60.0, config_.signups_per_minute),
      calls_(config_.calls_per_second, 2 * config_.calls_per_second) {
  if (!store_ && IsDatabaseUrl(config_.db.string())) {
    throw std::runtime_error("this program opens SQLite files only; veridane-server opens PostgreSQL");
  }
  if (!store_) {
    store_ = std::make_unique<SqliteStore>(
        config_.db, config_.sync_full ? SqliteStore::Sync::kFull : SqliteStore::Sync::kNormal,
        std::chrono::seconds(std::max(0, config_.last_good_copy_seconds)));
  }
  // Fills the empty keys in config_, which Tokens, the test verifier and Functions are given
  // below.
  LoadKeys();
  tokens_ = std::make_unique<Tokens>(config_.signing_key, config_.project, clock_);
  // Without a handed-in verifier or test_providers this stays null, and IdentityService gets a
  // null pointer.
  if (!providers_ && config_.test_providers)
    providers_ = MakeTestAccountVerifier(config_.test_provider_key, clock_);
  identity_ = std::make_unique<IdentityService>(*store_, *tokens_, providers_.get());
  functions_ = std::make_unique<Functions>(*store_, config_, clock_);
  FrontDoorLimits limits;
  limits.max_header_bytes = config_.max_header_bytes;
  limits.max_header_fields = config_.max_header_fields;
  limits.max_body_bytes = config_.max_body_bytes;
  limits.header_timeout_ms = config_.header_timeout_seconds * 1000;
  limits.body_timeout_ms = config_.body_timeout_seconds * 1000;
  limits.keep_alive_ms = config_.keep_alive_seconds * 1000;
  limits.max_connections = config_.max_connections;
  limits.max_connections_per_address = config_.max_connections_per_address;
  limits.workers = std::max(1, config_.threads);
  // A quarter of the cores, from 1 to 4: 8 cores give 2, 64 give 4, and an unknown count, reported
  // as 0, gives 1.
  limits.io_threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 1, 4);
  FrontDoor::Log log;
  if (config_.access_log) {
    // The path only: query strings carry the API key.
    log = [](const HttpRequest& req, int status, std::uint64_t bytes) {
      engine::LogInfo("{} {} {} {}B", req.method, req.path, status, bytes);
    };
  }
  // Both callbacks hold this, so the service must stay at its address while the front door lives.
  http_ = std::make_unique<FrontDoor>(
      limits, [this](const HttpRequest& head) { return Admit(head); },
      [this](HttpRequest& req) { return Handle(req); }, std::move(log));
}

// The front door is stopped before the members its callbacks use are destroyed.
Service::~Service() { Stop(); }

// A configured key is used as it is and not stored; an empty one is taken from the store or made
// there.
void Service::LoadKeys() {
  if (config_.signing_key.empty()) config_.signing_key = SettingOrNew(*store_, "signing_key", 32);
  if (config_.api_key.empty()) config_.api_key = SettingOrNew(*store_, "api_key", 16);
  if (config_.test_provider_key.empty())
    config_.test_provider_key = SettingOrNew(*store_, "test_provider_key", 32);
}

std::string Service::baseUrl() const { return "http://" + config_.host + ":" + std::to_string(port_); }

std::string Service::functionsUrl() const { return baseUrl() + "/" + config_.project + "/" + config_.region; }

// Decides from the head, before the body is read. An unset refusal lets the request go on, with
// body_limit as the room for its body.
Admission Service::Admit(const HttpRequest& head) {
  Admission a;
  const auto route = Match(head, !config_.content.empty(), !config_.web.empty());
  const auto& address = head.remote_address;
  switch (route.kind) {
    case Route::Kind::kNone:
      a.refusal = NotFound();
      return a;
    case Route::Kind::kContent:
    case Route::Kind::kWeb:
      return a;
    case Route::Kind::kAccounts:
    case Route::Kind::kToken: {
      const auto key = head.query.find("key");
      // The key is tested first, so a request with a wrong one spends no token.
      if (key == head.query.end() || key->second != config_.api_key) {
        a.refusal = SendJson(
            IdentityError(400, "API_KEY_INVALID", "API key not valid. Please pass a valid API key."));
      } else if (!calls_.Allow(address) || (route.name == "signUp" && !signups_.Allow(address))) {
        // A sign-up has to pass both limiters; when the call limit refuses, the sign-up token is
        // not taken.
        a.refusal = SendJson(IdentityError(400, "TOO_MANY_ATTEMPTS_TRY_LATER"));
      }
      a.body_limit = std::min(config_.max_body_bytes, kMaxIdentityBodyBytes);
      return a;
    }
    case Route::Kind::kOfferwall:
      a.body_limit = kMaxCreditBodyBytes;
      if (!calls_.Allow(address)) {
        a.refusal = SendJson(429, {{"status", "refused"}, {"message", "too many calls; try again shortly"}});
      } else if (head.Header("content-type").rfind("application/json", 0) != 0) {
        a.refusal = SendJson(400, {{"status", "refused"}, {"message", "the body must be application/json"}});
      }
      return a;
    case Route::Kind::kFunction:
      break;
  }
  a.body_limit = config_.max_body_bytes;
  // The order decides what costs a token: a wrong project or region is refused for nothing, while
  // a wrong content type, an unknown function or a bad ID token has already used up a call.
  if (route.project != config_.project || route.region != config_.region) {
    a.refusal = CallableError("NOT_FOUND", "no such function");
  } else if (!calls_.Allow(address)) {
    a.refusal = CallableError("RESOURCE_EXHAUSTED", "too many calls; try again shortly");
  } else if (head.Header("content-type").rfind("application/json", 0) != 0) {
    a.refusal = CallableError("INVALID_ARGUMENT", "the body must be application/json");
  } else if (Functions::AccessOf(route.name) == Functions::Access::kNone) {
    a.refusal = CallableError("NOT_FOUND", "no function " + route.name);
  } else if (head.HasHeader("authorization") ||
             Functions::AccessOf(route.name) == Functions::Access::kSignedIn) {
    // The token is checked before a byte of the body is read.
    const auto header = head.Header("authorization");
    // An open function gets here as well when the header is present, so a bad token is refused
    // rather than treated as no sign-in. The claims are dropped afterwards; Function verifies the
    // token again for its own.
    Tokens::Claims claims;
    if (header.empty()) {
      a.refusal = CallableError("UNAUTHENTICATED", "the call needs a valid ID token");
    } else if (header.rfind("Bearer ", 0) != 0) {
      a.refusal = CallableError("UNAUTHENTICATED", "not a bearer token");
    } else {
      // 7 is the length of "Bearer ".
      switch (tokens_->Verify(header.substr(7), claims)) {
        case Tokens::Check::kOk:
          break;
        case Tokens::Check::kExpired:
          a.refusal = CallableError("UNAUTHENTICATED", "the ID token has expired");
          break;
        case Tokens::Check::kBad:
          a.refusal = CallableError("UNAUTHENTICATED", "the ID token is not valid");
          break;
      }
    }
  }
  return a;
}

HttpResponse Service::Handle(HttpRequest& req) {
  const auto route = Match(req, !config_.content.empty(), !config_.web.empty());
  // A standard exception from a handler becomes a plain 500 for the client, and its reason goes to
  // the log.
  try {
    switch (route.kind) {
      case Route::Kind::kAccounts:
        return Identity(req, route.name);
      case Route::Kind::kToken:
        return Refresh(req);
      case Route::Kind::kFunction:
        return Function(req, route.name);
      case Route::Kind::kContent:
        return ServeContent(config_.content, req);
      case Route::Kind::kOfferwall: {
        const auto kept = proofs::ReceiveOfferwallCredit(req.body, config_.offerwall_public_key, *store_, clock_());
        if (kept.status != 200) engine::LogInfo("offerwall credit refused ({}): {}", kept.status, kept.message);
        return SendJson(kept.status, {{"status", kept.status == 200 ? "kept" : "refused"}, {"message", kept.message}});
      }
      case Route::Kind::kWeb:
        // The page's built-in files are the newest version, the one the server data names: a
        // first start copies them and then finds every bundle of that version in its cache.
        return ServeWeb(config_.web,
                        {config_.api_key, config_.project, config_.region, functions_->BundleVersion()}, req);
      case Route::Kind::kNone:
        break;
    }
  } catch (const std::exception& e) {
    engine::LogError("{} {} failed: {}", req.method, req.path, e.what());
    return CallableError("INTERNAL", "INTERNAL");
  }
  return NotFound();
}

HttpResponse Service::Identity(const HttpRequest& req, const std::string& method) {
  // The nesting is checked on the raw text before the parser builds a tree from it, which keeps a
  // small body of many brackets from going deep.
  if (!NestingWithin(req.body)) return SendJson(IdentityError(400, "INVALID_JSON", "nested too deep"));
  const auto body = nlohmann::json::parse(req.body, nullptr, false);
  return SendJson(identity_->Accounts(method, body.is_discarded() ? nlohmann::json() : body));
}

HttpResponse Service::Refresh(const HttpRequest& req) {
  // Takes the fields from JSON or from a form. JSON that is broken, too deep or not an object adds
  // none, and values that are not text are skipped.
  std::map<std::string, std::string> fields;
  if (req.Header("content-type").rfind("application/json", 0) == 0) {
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
  for (const auto& [k, v] : req.query) {
    // The body wins over the query, which fills the gaps; the API key is left out, as it is no
    // field of the refresh.
    if (k != "key" && !fields.contains(k)) fields[k] = v;
  }
  return SendJson(identity_->Refresh(fields));
}

HttpResponse Service::Function(const HttpRequest& req, const std::string& name) {
  // Too deep and unparsable both end as a discarded value, and so share the one refusal. "data"
  // has to be there but may be null.
  const auto body = NestingWithin(req.body) ? nlohmann::json::parse(req.body, nullptr, false)
                                            : nlohmann::json(nlohmann::json::value_t::discarded);
  if (body.is_discarded() || !body.is_object() || !body.contains("data")) {
    return CallableError("INVALID_ARGUMENT", "the body must be {\"data\": ...}");
  }
  // Admitted requests carry a valid bearer token or none.
  Tokens::Claims claims;
  // Null stands for a call without a sign-in.
  const Tokens::Claims* auth = nullptr;
  const auto header = req.Header("authorization");
  if (header.rfind("Bearer ", 0) == 0) {
    // Verified again because Admit kept no claims, and the token can expire while the body
    // arrives.
    switch (tokens_->Verify(header.substr(7), claims)) {
      case Tokens::Check::kOk:
        auth = &claims;
        break;
      case Tokens::Check::kExpired:
        return CallableError("UNAUTHENTICATED", "the ID token has expired");
      case Tokens::Check::kBad:
        return CallableError("UNAUTHENTICATED", "the ID token is not valid");
    }
  }
  CallOutcome outcome;
  try {
    outcome = functions_->Call(name, body["data"], auth);
  } catch (const std::exception& e) {
    // Caught here rather than in Handle so that the log names the function.
    engine::LogError("function {} failed: {}", name, e.what());
    return CallableError("INTERNAL", "INTERNAL");
  }
  if (!outcome.status.empty()) return CallableError(outcome.status, outcome.message);
  return SendJson(200, {{"result", outcome.text}});
}

bool Service::Bind() {
  std::string error;
  if (!http_->Bind(config_.host, config_.port, error)) {
    engine::LogError("cannot listen on {}:{}: {}", config_.host, config_.port, error);
    return false;
  }
  // The port is read back from the front door, so the URLs name the one it reports.
  port_ = http_->port();
  return true;
}

bool Service::Start() {
  if (!Bind()) return false;
  http_->Start();
  return true;
}

// Blocks in Wait after a successful start; false means that listening failed.
bool Service::Run() {
  if (!Start()) return false;
  http_->Wait();
  return true;
}

// Can be called twice, by the owner and then by the destructor, so the front door's own Stop has
// to bear a repeat.
void Service::Stop() {
  if (http_) http_->Stop();
}

}  // namespace backend
