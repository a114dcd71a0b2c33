/*
 * Supplies the built-in defaults and overlays a JSON settings file on them. LoadConfigFile copies
 * plain settings through Take and gives the address, paths, faults and nested objects handling of
 * their own. Problems it detects are thrown as a runtime_error naming the file or the setting.
 * Settings are applied one by one, so a throw part-way leaves the earlier ones in `config`.
 */
#include "server/config.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace backend {

std::int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

nlohmann::json ServerConfig::DefaultServerData() {
  return {
      {"PLATFORM",
       {{"AOS",
         {{"ESSENTIAL_VERSION", 1},
          {"REVIEW_VERSION", 0},
          {"URL", ""},
          {"VERSION", nlohmann::json::array()}}}}},
      {"NOTICE", nlohmann::json::object()},
      {"ENABLE_TUTORIAL", true},
      {"EPISODE_BUG_FIX", false},
      {"ACTIVE_USER_TACKING", true},
  };
}

nlohmann::ordered_json ServerConfig::DefaultNewUser() {
  // ordered_json keeps the members in the order written here, where plain json would sort them by
  // name.
  return nlohmann::ordered_json::parse(R"({
    "LOBBY_CHAR_INDEX": 1, "LOBBY_CHAR_CLOTH_INDEX": 0, "NICK": "",
    "ITEM": {"1000": 5, "1001": 3, "2000": 30},
    "ROUND": {"MAIN_INDEX": 0},
    "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0},
    "RENEWAL": 1
  })");
}

namespace {

// Copies one setting when present, so a missing one keeps its earlier value. The library's type
// exception is replaced by one that names the setting.
template <class T>
void Take(const nlohmann::json& j, const char* name, T& out) {
  const auto it = j.find(name);
  if (it == j.end()) return;
  try {
    out = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(std::string("setting \"") + name + "\" has the wrong type");
  }
}

// The announcements of the server data, by language; a field of the wrong type is named.
nlohmann::json CheckedNotices(const nlohmann::json& notices) {
  // Builds the exception without throwing it; the `throw` stays at each check. A bad ORDER_BY_ASC
  // in the first English notice is reported at English[0].ORDER_BY_ASC.
  const auto bad = [](const std::string& where, const char* what) {
    return std::runtime_error("setting \"notices\": " + where + " " + what);
  };
  if (!notices.is_object()) throw bad("", "is not an object of languages");
  for (const auto& [language, list] : notices.items()) {
    if (!list.is_array()) throw bad(language, "is not a list of notices");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& notice = list[i];
      const std::string at = language + "[" + std::to_string(i) + "]";
      if (!notice.is_object()) throw bad(at, "is not an object");
      for (const char* text : {"AOS_URL", "IOS_URL", "PLATFORM", "IMAGE_PATH"}) {
        // The contains test must come first: operator[] on a const object is undefined for a
        // missing key. Absent fields are allowed.
        if (notice.contains(text) && !notice[text].is_string()) throw bad(at + "." + text, "is not a text");
      }
      for (const char* number : {"STDT", "EDDT", "ORDER_BY_ASC"}) {
        if (notice.contains(number) && !notice[number].is_number_integer()) {
          throw bad(at + "." + number, "is not a whole number");
        }
      }
    }
  }
  return notices;
}

}  // namespace

void LoadConfigFile(const std::filesystem::path& file, ServerConfig& config) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // With exceptions turned off, malformed text yields a discarded value, so one check covers both
  // bad JSON and a wrong top-level type.
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
  std::string listen;
  Take(j, "listen", listen);
  if (!listen.empty() && !ParseListen(listen, config.host, config.port)) {
    throw std::runtime_error("setting \"listen\" is not HOST:PORT");
  }
  // Read into strings first, so an absent or empty setting keeps the path already in `config`.
  std::string db, content, web;
  Take(j, "db", db);
  Take(j, "content", content);
  Take(j, "web", web);
  // Relative paths in the file are relative to the file.
  const auto base = file.parent_path();
  if (!db.empty())
    config.db = std::filesystem::path(db).is_absolute() ? std::filesystem::path(db) : base / db;
  if (!content.empty())
    config.content =
        std::filesystem::path(content).is_absolute() ? std::filesystem::path(content) : base / content;
  if (!web.empty()) config.web = std::filesystem::path(web).is_absolute() ? std::filesystem::path(web) : base / web;
  Take(j, "project", config.project);
  Take(j, "region", config.region);
  Take(j, "api_key", config.api_key);
  Take(j, "signing_key", config.signing_key);
  Take(j, "test_provider_key", config.test_provider_key);
  Take(j, "offerwall_public_key", config.offerwall_public_key);
  Take(j, "test_providers", config.test_providers);
  Take(j, "store_public_key", config.store_public_key);
  Take(j, "ad_public_key", config.ad_public_key);
  Take(j, "max_body_bytes", config.max_body_bytes);
  Take(j, "max_account_bytes", config.max_account_bytes);
  Take(j, "threads", config.threads);
  Take(j, "keep_alive_seconds", config.keep_alive_seconds);
  Take(j, "header_timeout_seconds", config.header_timeout_seconds);
  Take(j, "body_timeout_seconds", config.body_timeout_seconds);
  Take(j, "max_header_bytes", config.max_header_bytes);
  Take(j, "max_header_fields", config.max_header_fields);
  Take(j, "max_connections", config.max_connections);
  Take(j, "max_connections_per_address", config.max_connections_per_address);
  Take(j, "signups_per_minute", config.signups_per_minute);
  Take(j, "calls_per_second", config.calls_per_second);
  Take(j, "sync_full", config.sync_full);
  Take(j, "last_good_copy_seconds", config.last_good_copy_seconds);
  Take(j, "access_log", config.access_log);
  if (const auto faults = j.find("faults"); faults != j.end()) {
    std::string error;
    // A value that is not a string skips the parser and leaves `error` empty, which selects "not a
    // text" in the message.
    const auto parsed = faults->is_string() ? FaultSettings::Parse(faults->get<std::string>(), error) : std::nullopt;
    if (!parsed) throw std::runtime_error("setting \"faults\" is not a fault list: " + (error.empty() ? "not a text" : error));
    config.faults = *parsed;
  }
  if (const auto sd = j.find("server_data"); sd != j.end()) {
    if (!sd->is_object()) throw std::runtime_error("setting \"server_data\" is not an object");
    // Merges by top-level key: a given "PLATFORM" replaces the whole default one, while keys not
    // given keep their defaults.
    for (const auto& [k, v] : sd->items()) config.server_data[k] = v;
  }
  if (const auto notices = j.find("notices"); notices != j.end()) {
    // Comes after server_data, so these notices win over a "NOTICE" given there.
    config.server_data["NOTICE"] = CheckedNotices(*notices);
  }
  if (const auto nu = j.find("new_user"); nu != j.end()) {
    if (!nu->is_object()) throw std::runtime_error("setting \"new_user\" is not an object");
    // Replaces the default as a whole, with no merging. The text round trip converts to
    // ordered_json; the members arrive sorted by name, since `j` is plain json.
    config.new_user = nlohmann::ordered_json::parse(nu->dump());
  }
}

bool IsDatabaseUrl(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

bool ParseListen(const std::string& text, std::string& host, int& port) {
  // The last colon splits host from port, so a host may hold colons itself.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  try {
    std::size_t used = 0;
    const int p = std::stoi(text.substr(colon + 1), &used);
    // "localhost:80x" is refused because stoi stops after 2 of the 3 characters. An empty or
    // overlarge number makes stoi throw, and the outputs are written only once all checks pass.
    if (used != text.size() - colon - 1 || p < 0 || p > 65535) return false;
    host = text.substr(0, colon);
    port = p;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace backend
