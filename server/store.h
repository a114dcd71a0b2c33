#pragma once
// The backend's storage behind one interface, so a networked database can take SQLite's place for
// a deployment that outgrows one machine. Every request runs inside one transaction: what the
// callback reads and writes is committed together or not at all.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace backend {

using Json = nlohmann::ordered_json;

struct Account {
  std::string uid;
  std::int64_t session_dt = 0;  // the stamp of the session that get-all opened last
  bool flagged = false;         // abuse: every call answers with the abuse code
  Json data = Json::object();   // the user data, without its session stamp
};

// One accepted change of a count: the ledger an account's counts are checked against.
struct LedgerRow {
  std::string uid;
  std::string request_id;  // empty when the request named none
  std::string tag;         // the log entry's tag; empty for a change without one
  std::string key;         // the count map: "ITEM", "CONSUME_ITEM" or "INTIMACY"
  long long item = 0;      // the item or character code in it
  long long change = 0;
  long long balance = 0;  // the count after the change
  std::int64_t server_ms = 0;
};

struct ProviderLink {
  std::string provider;      // "google.com", "facebook.com", ...
  std::string federated_id;  // the account's id at that provider
  std::string email;
  std::string display_name;
};

struct IdentityUser {
  std::string uid;
  std::int64_t created_ms = 0;
  std::int64_t last_login_ms = 0;
  std::vector<ProviderLink> links;
};

class Transaction {
 public:
  virtual ~Transaction() = default;

  virtual std::optional<Account> LoadAccount(const std::string& uid) = 0;
  virtual void SaveAccount(const Account& account) = 0;  // inserts or replaces
  virtual void SetFlagged(const std::string& uid, bool flagged) = 0;
  // Append-only history of an account's log entries.
  virtual void AppendLog(const std::string& uid, std::int64_t dt, const std::string& tag,
                         const Json& entry) = 0;
  virtual std::vector<Json> ReadLog(const std::string& uid) = 0;
  // The ledger, in the order its rows were written; one request's rows are appended together.
  virtual void AppendLedger(const std::vector<LedgerRow>& rows) = 0;
  virtual std::vector<LedgerRow> ReadLedger(const std::string& uid) = 0;
  // Every account's user id, in order.
  virtual std::vector<std::string> ListAccounts() = 0;
  // Records one accepted purchase of an account. A store transaction is recorded once per
  // account: false (and nothing stored) when the account recorded `transaction_id` before. An
  // empty transaction id (a grant without a store, as a page visit) is always recorded, and
  // counted by CountPurchases.
  virtual bool RecordPurchase(const std::string& uid, const std::string& product,
                              const std::string& transaction_id, std::int64_t purchase_dt,
                              const std::string& payload) = 0;
  // How many purchases of `product` the account has recorded.
  virtual int CountPurchases(const std::string& uid, const std::string& product) = 0;
  // Whether the account recorded that store transaction of `product`.
  virtual bool OwnsPurchase(const std::string& uid, const std::string& product,
                            const std::string& transaction_id) = 0;
  // Spends a proof from an outside service (`source`: "store", "restore", "ad", ...) for good:
  // false (and nothing stored) when that proof id of that source was spent before, by anyone.
  virtual bool UseProof(const std::string& source, const std::string& proof_id, const std::string& uid,
                        std::int64_t dt) = 0;

  // The offerwall ledger of an account: each credit an offerwall service delivered (a positive
  // amount) and each claim of the game that spent credits (negative), by an id unique among all
  // entries. False (and nothing stored) when `entry_id` is known.
  virtual bool AddOfferwallEntry(const std::string& entry_id, const std::string& uid, const std::string& network,
                                 std::int64_t amount, std::int64_t dt) = 0;
  // What the account's credits hold beyond its claims.
  virtual std::int64_t OfferwallHeld(const std::string& uid) = 0;

  // The answer kept for an account's request id, so a repeated delivery is answered again without
  // being applied again; the latest `window` answers of each account are kept, and older ones are
  // dropped (in batches, so a few more may stay for a while).
  virtual std::optional<std::string> FindAnswer(const std::string& uid, const std::string& request_id) = 0;
  virtual void KeepAnswer(const std::string& uid, const std::string& request_id, const std::string& answer,
                          int window) = 0;

  virtual std::optional<IdentityUser> LoadUser(const std::string& uid) = 0;
  virtual void CreateUser(const std::string& uid, std::int64_t now_ms) = 0;
  virtual void TouchUser(const std::string& uid, std::int64_t now_ms) = 0;
  // The user a provider account is linked to.
  virtual std::optional<std::string> FindLink(const std::string& provider,
                                              const std::string& federated_id) = 0;
  virtual void AddLink(const std::string& uid, const ProviderLink& link) = 0;
  // Refresh tokens are kept as hashes only.
  virtual void PutRefreshToken(const std::string& token_hash, const std::string& uid,
                               const std::string& provider, std::int64_t now_ms) = 0;
  struct RefreshGrant {
    std::string uid;
    std::string provider;
    std::int64_t signed_in_ms = 0;  // when the sign-in that issued it happened
  };
  virtual std::optional<RefreshGrant> FindRefreshToken(const std::string& token_hash) = 0;

  // Small named values kept with the data (generated keys).
  virtual std::optional<std::string> GetSetting(const std::string& name) = 0;
  virtual void PutSetting(const std::string& name, const std::string& value) = 0;
};

class Store {
 public:
  virtual ~Store() = default;
  // Runs `work` in one transaction. It commits when `work` returns true and rolls back when it
  // returns false or throws (the exception is passed on). Returns whether it committed.
  // `work` may run more than once, when a concurrent transaction changed what it read; each run
  // must take its inputs afresh and leave its results only in what it assigns.
  virtual bool Transact(const std::function<bool(Transaction&)>& work) = 0;
};

}  // namespace backend
