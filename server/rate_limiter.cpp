/*
 * Grants or refuses requests per address with token buckets. Allow refills a bucket for the time
 * since its last use, then takes one token. Prune runs inside Allow, under the mutex that guards
 * the map.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <chrono>

namespace backend {
namespace {

// Past this many addresses, those whose buckets have refilled are forgotten.
constexpr std::size_t kPruneAbove = 4096;

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// With a burst below 1 a bucket could never hold a whole token, so 1 is the least.
RateLimiter::RateLimiter(double per_second, double burst, std::function<std::int64_t()> now_ms)
    : per_ms_(per_second / 1000.0),
      burst_(std::max(1.0, burst)),
      now_ms_(now_ms ? std::move(now_ms) : std::function<std::int64_t()>(SteadyMs)) {}

bool RateLimiter::Allow(const std::string& address) {
  if (per_ms_ <= 0) return true;
  const auto now = now_ms_();
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kPruneAbove) Prune(now);
  auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  auto& b = it->second;
  // At 2 per second, an empty bucket holds 1 token after 500 ms; a refused call keeps its
  // fraction.
  b.tokens = std::min(burst_, b.tokens + static_cast<double>(now - b.at_ms) * per_ms_);
  b.at_ms = now;
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

void RateLimiter::Prune(std::int64_t now) {
  // A full bucket equals a new one, so dropping it changes no answer.
  std::erase_if(buckets_, [&](const auto& entry) {
    return entry.second.tokens + static_cast<double>(now - entry.second.at_ms) * per_ms_ >= burst_;
  });
}

}  // namespace backend
