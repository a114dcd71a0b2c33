#include "server/embedded.h"

#include <cstdlib>

#include "platform/log/log.h"
#include "server/service.h"
#include "server/sqlite_backup.h"
#include "server/sqlite_health.h"

namespace backend {

ServerConfig EmbeddedConfig(const engine::EmbeddedBackendOptions& options) {
  ServerConfig config;
  config.threads = 16;
  config.access_log = false;
  if (const char* file = std::getenv(kBackendConfigVariable); file != nullptr && *file != '\0') {
    // A bad file leaves the defaults whole rather than half overlaid.
    ServerConfig loaded = config;
    try {
      LoadConfigFile(file, loaded);
      config = std::move(loaded);
    } catch (const std::exception& e) {
      engine::LogError("embedded backend: the settings in {} ({}) are not used: {}", file,
                       kBackendConfigVariable, e.what());
    }
  }
  if (const char* faults = std::getenv(kBackendFaultsVariable); faults != nullptr && *faults != '\0') {
    std::string error;
    if (const auto parsed = FaultSettings::Parse(faults, error)) {
      config.faults = *parsed;
    } else {
      engine::LogError("embedded backend: the faults \"{}\" ({}) are not used: {}", faults,
                       kBackendFaultsVariable, error);
    }
  }
  // Where the embedded service lives is the game's to say.
  config.host = "127.0.0.1";
  config.port = 0;
  config.db = options.data_dir / "backend.db";
  config.content = options.content_dir;
  // The desktop services' keys, unless the settings file names the keys of other services.
  if (config.store_public_key.empty()) config.store_public_key = options.store_public_key;
  if (config.ad_public_key.empty()) config.ad_public_key = options.ad_public_key;
  if (config.offerwall_public_key.empty()) config.offerwall_public_key = options.offerwall_public_key;
  // No idle connection is kept: a fresh loopback connection per request costs next to nothing,
  // and no request can meet a connection just as the service closes it.
  config.keep_alive_seconds = 0;
  // The game is its only client; its own requests are never throttled.
  config.signups_per_minute = 0;
  config.calls_per_second = 0;
  return config;
}

namespace {

class EmbeddedService final : public engine::EmbeddedBackend {
 public:
  std::optional<engine::BackendEndpoints> Start(const engine::EmbeddedBackendOptions& options,
                                                engine::EmbeddedStartError& error) override {
    Stop();
    error = {};
    const ServerConfig config = EmbeddedConfig(options);
    try {
      std::filesystem::create_directories(options.data_dir);
      // Only a file found damaged before is given up: the player has seen why and chosen.
      if (options.recovery == engine::EmbeddedRecovery::kRestoreLastGood) RestoreLastGood(config.db);
      if (options.recovery == engine::EmbeddedRecovery::kStartOver) SetAsideDamagedDatabase(config.db);
      service_ = std::make_unique<Service>(config, options.clock ? options.clock : Clock(SystemNowMs));
    } catch (const DatabaseRefused& e) {
      engine::LogError("embedded backend: {}", e.what());
      error.kind = e.kind() == DatabaseRefused::Kind::kDamaged
                       ? engine::EmbeddedStartError::Kind::kDamaged
                       : engine::EmbeddedStartError::Kind::kUnreadable;
      error.message = e.what();
      error.file = e.file();
      error.last_good_ms = LastGoodTime(config.db);
      return std::nullopt;
    } catch (const std::exception& e) {
      error.message = e.what();
      return std::nullopt;
    }
    if (!service_->Start()) {
      error.message = "cannot listen on a loopback port";
      service_.reset();
      return std::nullopt;
    }
    const auto base = service_->baseUrl();
    return engine::BackendEndpoints{service_->functionsUrl(),
                                    base + "/identitytoolkit.googleapis.com/v1",
                                    base + "/securetoken.googleapis.com/v1",
                                    base + "/",
                                    service_->apiKey(),
                                    service_->testProviderKey(),
                                    base + "/offerwall/credit"};
  }

  void Stop() override { service_.reset(); }
  ~EmbeddedService() override { Stop(); }

 private:
  std::unique_ptr<Service> service_;
};

}  // namespace

std::unique_ptr<engine::EmbeddedBackend> MakeEmbeddedBackend() { return std::make_unique<EmbeddedService>(); }

}  // namespace backend
