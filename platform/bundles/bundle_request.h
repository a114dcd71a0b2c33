#pragma once
// One bundle asked for by (name, hash), polled once a frame until done. From the content server,
// a cached version is loaded without touching the network; otherwise the file is fetched, checked
// against its hash (and its CRC-32 when one is given), kept in the cache and loaded. From the
// built-in file folder, the file is checked the same way and kept in the cache under its key.
// The checks and file work run on a worker; the fetch itself is the caller's HTTP layer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/bundles/bundle_cache.h"

namespace engine {

struct FetchResult {
  bool ok = false;     // an answer with status 200 came
  std::string error;   // why not, when !ok
  std::string body;
};
// Starts a GET of `url`; `progress` (bytes so far, expected total or 0) and `done` are called later
// on the main thread, `done` exactly once.
using BundleFetch = std::function<void(const std::string& url, std::function<void(std::uint64_t, std::uint64_t)> progress,
                                       std::function<void(FetchResult)> done)>;

class BundleRequest {
 public:
  static std::unique_ptr<BundleRequest> FromServer(BundleCache& cache, const BundleFetch& fetch, const std::string& url,
                                                   const std::string& name, const BundleHash& hash,
                                                   std::uint32_t crc = 0);
  static std::unique_ptr<BundleRequest> FromFile(BundleCache& cache, const std::filesystem::path& file,
                                                 const std::string& name, const BundleHash& hash);
  ~BundleRequest();
  BundleRequest(const BundleRequest&) = delete;
  BundleRequest& operator=(const BundleRequest&) = delete;

  [[nodiscard]] bool isDone() const;
  [[nodiscard]] float progress() const;
  // Empty unless the request failed; then bundle() is none.
  [[nodiscard]] const std::string& error() const;
  [[nodiscard]] std::shared_ptr<Bundle> bundle() const;
  [[nodiscard]] bool usedNetwork() const;
  [[nodiscard]] const std::string& name() const;

  struct State;

 private:
  explicit BundleRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace engine
