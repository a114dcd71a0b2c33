#pragma once
// Calls for one account run one at a time, so they never undo each other's reads in the store
// (where the loser would run again) and a busy account waits for itself only. Accounts share one
// of many locks by hash, so the table stays small.

#include <array>
#include <functional>
#include <mutex>
#include <string>

namespace backend {

class AccountLocks {
 public:
  std::unique_lock<std::mutex> Lock(const std::string& uid) {
    return std::unique_lock(stripes_[std::hash<std::string>()(uid) % stripes_.size()]);
  }

 private:
  std::array<std::mutex, 4096> stripes_;
};

}  // namespace backend
