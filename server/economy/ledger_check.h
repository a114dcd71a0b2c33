#pragma once
// The ledger's promise: every account's counts are its starting grant plus its ledger rows, and
// each row's balance is the count it left.

#include <optional>
#include <string>
#include <vector>

#include "server/economy/user_json.h"
#include "server/store.h"

namespace backend::economy {

struct LedgerMismatch {
  std::string uid;
  std::string key;  // the count map
  long long item = 0;
  long long stored = 0;    // the count the account holds
  long long expected = 0;  // the starting grant plus the ledger
  std::string why;         // one line for the operator
};

// The first count of `data` that the starting grant and the rows do not explain.
std::optional<LedgerMismatch> CheckAccountLedger(const std::string& uid, const Json& data,
                                                 const Json& starting, const std::vector<LedgerRow>& rows);

// The first account of the store whose counts do not match its ledger.
std::optional<LedgerMismatch> CheckAllLedgers(Transaction& t, const Json& starting,
                                              std::size_t* accounts = nullptr);

// One line per row: server time, request id, tag, key, item, change, balance.
std::string FormatLedgerRow(const LedgerRow& row);

}  // namespace backend::economy
