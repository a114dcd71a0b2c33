#pragma once
// The backend's settings: where it listens and keeps its data, which content it serves, and the
// server data it hands out. Read from a JSON file (--config); command-line options win over it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "server/faults.h"

namespace backend {

// Epoch milliseconds; tests set their own.
using Clock = std::function<std::int64_t()>;
std::int64_t SystemNowMs();

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  // A SQLite file, or a PostgreSQL database as postgresql://USER@HOST/DB (veridane-server only).
  std::filesystem::path db = "veridane.db";
  std::filesystem::path content;  // holds AOS/{version}/...; empty: no content host
  std::filesystem::path web;      // the browser build served under /play/; empty: none
  std::string project = "veridane-local";
  std::string region = "us-central1";
  // Empty keys are generated on first start and stored with the data.
  std::string api_key;
  std::string signing_key;
  std::string test_provider_key;
  // The public halves (PEM) of the keys that sign the app store's receipts, the ad network's
  // reward proofs and the offerwall services' credits. Without one, no purchase, ad reward or
  // offerwall credit can be proven and none is granted.
  std::string store_public_key;
  std::string ad_public_key;
  std::string offerwall_public_key;
  // Desktop sign-in through test accounts; a deployment verifies real provider tokens instead.
  bool test_providers = true;
  std::size_t max_body_bytes = 256 * 1024;
  // An update that would grow an account's stored data beyond this is refused.
  std::size_t max_account_bytes = 1024 * 1024;
  int threads = 16;            // workers that run requests (connections need no thread each)
  int keep_alive_seconds = 2;  // an idle connection is closed after this (0: after each answer)
  // What one client may hold or send. Header and body each have this long to arrive.
  int header_timeout_seconds = 10;
  int body_timeout_seconds = 30;
  std::size_t max_header_bytes = 16 * 1024;
  std::size_t max_header_fields = 100;
  std::size_t max_connections = 10000;
  std::size_t max_connections_per_address = 64;
  // Per client address; 0 sets no limit. Calls are identity requests and callable functions.
  double signups_per_minute = 30;
  double calls_per_second = 20;
  bool sync_full = false;  // flush to the disk on every commit (survives power loss too)
  // How often a last good copy of the database is made beside it while it changes (and at the
  // end); 0 keeps none.
  int last_good_copy_seconds = 300;
  bool access_log = true;
  // Failures on purpose, for tests ("fail=0.2,lose=0.1,seed=7", aimed with
  // "only=onUpdateUserData,first=4"); none by default.
  FaultSettings faults;
  // "PLATFORM", "NOTICE" and the flags of the server-data answer. A settings file's "notices"
  // (the announcements by language, {"English": [{"IMAGE_PATH": ..., "ORDER_BY_ASC": 1, ...}]})
  // becomes its "NOTICE", each notice checked as the file loads.
  nlohmann::json server_data = DefaultServerData();
  // The user data of a new account.
  nlohmann::ordered_json new_user = DefaultNewUser();

  static nlohmann::json DefaultServerData();
  static nlohmann::ordered_json DefaultNewUser();
};

// Overlays the settings in `file` on `config`. Throws std::runtime_error naming the bad setting.
void LoadConfigFile(const std::filesystem::path& file, ServerConfig& config);

// True when the `db` setting names a PostgreSQL database (postgresql://...) rather than a file.
bool IsDatabaseUrl(const std::string& db);

// Parses "HOST:PORT"; false when it is not that form.
bool ParseListen(const std::string& text, std::string& host, int& port);

}  // namespace backend
