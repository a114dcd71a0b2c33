/*
 * Replays an account's ledger rows over the starting counts and compares the outcome with the
 * counts it holds. Each row is checked against the running count first, so a broken chain is
 * reported at the row where it breaks, and the stored totals are compared only once the chain
 * holds. The check over the whole store applies this to one account after another and stops at the
 * first mismatch.
 */
#include "server/economy/ledger_check.h"

#include <map>
#include <utility>

#include "server/economy/count_changes.h"

namespace backend::economy {
namespace {

using CountKey = std::pair<std::string, long long>;

// Amounts are added, so calling it on a filled map accumulates. Keys that are not canonical codes
// are left out of the check, and a value that is not a whole number counts as 0.
void AddCounts(std::map<CountKey, long long>& into, const Json& data) {
  for (const char* map : kCountMaps) {
    const auto it = data.find(map);
    if (it == data.end() || !it->is_object()) continue;
    for (const auto& [key, value] : it->items()) {
      const auto code = CanonicalCode(key);
      if (!code) continue;
      into[{map, *code}] += IntOf(value).value_or(0);
    }
  }
}

}  // namespace

std::optional<LedgerMismatch> CheckAccountLedger(const std::string& uid, const Json& data,
                                                 const Json& starting, const std::vector<LedgerRow>& rows) {
  std::map<CountKey, long long> expected;
  AddCounts(expected, starting);
  for (const auto& row : rows) {
    // A count missing from the starting data begins at 0. The rows must come in the order they
    // were written: from 5, a row of -2 must leave 3 and a following +4 must leave 7.
    auto& count = expected[{row.key, row.item}];
    count += row.change;
    if (count != row.balance) {
      // Here the mismatch carries the row's balance as the stored figure, not the count the
      // account holds now.
      return LedgerMismatch{uid,
                            row.key,
                            row.item,
                            row.balance,
                            count,
                            "a row of request " + row.request_id + " (" + row.tag + ") leaves " +
                                std::to_string(row.balance) + " where the rows before it make " +
                                std::to_string(count)};
    }
  }
  std::map<CountKey, long long> stored;
  AddCounts(stored, data);
  // Adds every count that is held but explained by nothing, expected at 0, so that the loop below
  // sees it. Entries already there keep their value.
  for (const auto& [key, count] : stored) expected.try_emplace(key, 0);
  for (const auto& [key, count] : expected) {
    const auto it = stored.find(key);
    // A count absent from the data equals 0, so an item spent down to nothing may have no key.
    const long long held = it == stored.end() ? 0 : it->second;
    if (held != count) {
      return LedgerMismatch{uid,
                            key.first,
                            key.second,
                            held,
                            count,
                            key.first + "." + std::to_string(key.second) + " holds " + std::to_string(held) +
                                ", the starting grant and the ledger make " + std::to_string(count)};
    }
  }
  return std::nullopt;
}

std::optional<LedgerMismatch> CheckAllLedgers(Transaction& t, const Json& starting, std::size_t* accounts) {
  const auto uids = t.ListAccounts();
  // Set before the checks run, so it is the number of accounts listed even when a mismatch ends
  // the loop early.
  if (accounts != nullptr) *accounts = uids.size();
  for (const auto& uid : uids) {
    const auto account = t.LoadAccount(uid);
    if (!account) continue;
    if (auto bad = CheckAccountLedger(uid, account->data, starting, t.ReadLedger(uid))) return bad;
  }
  return std::nullopt;
}

std::string FormatLedgerRow(const LedgerRow& row) {
  // Empty ids and tags are written as a dash to keep every column filled, and gains get a plus
  // sign to match the minus of spends.
  return std::to_string(row.server_ms) + "\t" + (row.request_id.empty() ? "-" : row.request_id) + "\t" +
         (row.tag.empty() ? "-" : row.tag) + "\t" + row.key + "\t" + std::to_string(row.item) + "\t" +
         (row.change > 0 ? "+" : "") + std::to_string(row.change) + "\t" + std::to_string(row.balance);
}

}  // namespace backend::economy
