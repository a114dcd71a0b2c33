#pragma once
// The backend the client starts in-process when no backend address is set: a service on a free
// loopback port with its data and keys in the data folder. The client knows only this interface;
// the program that links the service registers a factory, and a test can register another.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// What to do with a database that was found damaged at the last start; the player chooses.
enum class EmbeddedRecovery { kNone, kRestoreLastGood, kStartOver };

struct EmbeddedBackendOptions {
  std::filesystem::path data_dir;     // the database and its keys live here
  std::filesystem::path content_dir;  // the folder holding AOS/{version}/; empty: none served
  EmbeddedRecovery recovery = EmbeddedRecovery::kNone;
  // The public keys of the desktop store's receipts, the desktop ads' reward proofs and the
  // desktop offerwalls' credits (PEM), from those services' settings; a settings file given to the
  // backend may name others.
  std::string store_public_key{};
  std::string ad_public_key{};
  std::string offerwall_public_key{};
  // The clock the service judges time by (epoch milliseconds), as the game counts time; empty:
  // the system clock.
  std::function<std::int64_t()> clock = nullptr;
};

// Why the backend did not start.
struct EmbeddedStartError {
  // kDamaged: its data file is damaged and was left as it is; kUnreadable: the file could not be
  // read now (it may next time); kOther: anything else (no port, no folder).
  enum class Kind { kOther, kDamaged, kUnreadable };
  Kind kind = Kind::kOther;
  std::string message;
  std::filesystem::path file;                // the data file, for kDamaged and kUnreadable
  std::optional<std::int64_t> last_good_ms;  // when its last good copy was made, if there is one
};

// Where the running backend answers.
struct BackendEndpoints {
  std::string functions_url;  // http://127.0.0.1:port/{project}/{region}
  std::string identity_url;   // http://127.0.0.1:port/identitytoolkit.googleapis.com/v1
  std::string token_url;      // http://127.0.0.1:port/securetoken.googleapis.com/v1
  std::string content_url;    // http://127.0.0.1:port/ (the content folders hang below)
  std::string api_key;
  std::string test_account_key;  // signs the desktop's test-account provider tokens
  std::string offerwall_url = {};  // where offerwall services deliver their signed credits
};

class EmbeddedBackend {
 public:
  virtual ~EmbeddedBackend() = default;
  // Starts serving (after the recovery the options ask for); none with `error` set when it cannot.
  virtual std::optional<BackendEndpoints> Start(const EmbeddedBackendOptions& options,
                                                EmbeddedStartError& error) = 0;
  virtual void Stop() = 0;
};

using EmbeddedBackendFactory = std::function<std::unique_ptr<EmbeddedBackend>()>;

void SetEmbeddedBackendFactory(EmbeddedBackendFactory factory);
// A new backend from the registered factory; none when no factory is registered.
std::unique_ptr<EmbeddedBackend> MakeEmbeddedBackend();

}  // namespace engine
