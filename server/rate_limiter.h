#pragma once
// How often one client address may do something: a bucket per address that refills at `per_second`
// up to `burst`, one token per request. A rate of 0 sets no limit.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class RateLimiter {
 public:
  // `now_ms` is a monotonic clock; the default is the system's.
  RateLimiter(double per_second, double burst, std::function<std::int64_t()> now_ms = {});

  // Takes a token for `address`; false when its bucket is empty.
  bool Allow(const std::string& address);

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t at_ms = 0;
  };
  void Prune(std::int64_t now);

  double per_ms_;
  double burst_;
  std::function<std::int64_t()> now_ms_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace backend
