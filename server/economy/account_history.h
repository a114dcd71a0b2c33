#pragma once
// An account's history read from its transaction, only when a rule asks for it.

#include <optional>
#include <string>
#include <vector>

#include "server/economy/economy_rules.h"
#include "server/store.h"

namespace backend::economy {

class AccountHistory final : public History {
 public:
  AccountHistory(Transaction& t, std::string uid) : t_(t), uid_(std::move(uid)) {}
  const std::vector<LedgerRow>& Ledger() override {
    if (!ledger_) ledger_ = t_.ReadLedger(uid_);
    return *ledger_;
  }
  const std::vector<Json>& Log() override {
    if (!log_) log_ = t_.ReadLog(uid_);
    return *log_;
  }

 private:
  Transaction& t_;
  std::string uid_;
  std::optional<std::vector<LedgerRow>> ledger_;
  std::optional<std::vector<Json>> log_;
};

}  // namespace backend::economy
