/*
 * Runs the service's callable functions against the store. A call first meets the configured
 * faults, then the test of its name and caller, and a signed-in call then holds its user's lock
 * while one store transaction does the work. The transaction lambdas hand results out through
 * captured variables, returning true once the account is saved and false when nothing is to be
 * stored. onGetAllV2 issues a session stamp that both update functions demand back, so a client
 * has to fetch its data before it can change it.
 */
#include "server/functions.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/log/log.h"
#include "server/economy/account_history.h"
#include "server/economy/content_tables.h"
#include "server/economy/renewal.h"
#include "server/economy/user_json.h"
#include "server/error_codes.h"
#include "server/json_limits.h"
#include "server/packet.h"
#include "server/proofs/ad_rewards.h"
#include "server/proofs/offerwall_credits.h"
#include "server/proofs/purchases.h"

namespace backend {
namespace {

// The non-empty status is what makes this a protocol error. Refusals with a numeric code go
// through ErrorAnswer instead and count as successful calls.
CallOutcome Fail(std::string status, std::string message) {
  return {std::move(status), std::move(message), {}};
}
CallOutcome Answer(const Json& value) { return {{}, {}, value.dump()}; }
// The status stays empty, so the client finds the refusal in the answer's text: code 7 gives
// {"ERROR":7}.
CallOutcome ErrorAnswer(int code) { return Answer(Json{{"ERROR", code}}); }

// A stamp is a time as the user data writes times.
std::optional<std::int64_t> ParseStamp(const nlohmann::json& v) {
  // Objects and arrays cannot be a time and are turned away here; TimeOf judges the remaining
  // kinds of value.
  if (v.is_object() || v.is_array()) return std::nullopt;
  return economy::TimeOf(Json(v));
}

// The ranges are compared by hand, so the locale has no say and bytes outside ASCII are refused.
// The caller must handle a missing id itself, since an empty one fails here.
bool IsRequestId(const nlohmann::json& v) {
  if (!v.is_string()) return false;
  const auto& s = v.get_ref<const std::string&>();
  if (s.empty() || s.size() > 64) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
}

// The envelope's user must be the token's user.
std::optional<CallOutcome> CheckCaller(const nlohmann::json& data, const Tokens::Claims& auth) {
  // The order of these tests matters: `data` is const, and operator[] on a const object must not
  // be asked for a missing key.
  if (!data.is_object() || !data.contains("UUID") || !data["UUID"].is_string()) {
    return Fail("INVALID_ARGUMENT", "the call names no UUID");
  }
  // Past this point the code uses the token's uid, not the envelope's UUID, to find the account.
  if (data["UUID"].get<std::string>() != auth.uid) {
    return Fail("PERMISSION_DENIED", "the token belongs to another user");
  }
  return std::nullopt;
}

}  // namespace

// `store` and `config` are kept as references and must outlive this object. A missing key does not
// stop the server; it only warns.
Functions::Functions(Store& store, const ServerConfig& config, Clock clock)
    : store_(store), config_(config), clock_(std::move(clock)), tables_(config.content), faults_(config.faults) {
  if (faults_.Any()) engine::LogWarning("faults on purpose: {}", config.faults.ToString());
  if (config.store_public_key.empty())
    engine::LogWarning("no store_public_key is set: no purchase can be proven, and none is granted");
  if (config.ad_public_key.empty())
    engine::LogWarning("no ad_public_key is set: no rewarded video can be proven, and none is rewarded");
  if (config.offerwall_public_key.empty())
    engine::LogWarning("no offerwall_public_key is set: no offerwall credit can be proven, and no claim is paid");
}

CallOutcome Functions::Call(const std::string& name, const nlohmann::json& data, const Tokens::Claims* auth) {
  const Faults::Plan plan = faults_.Next(name);
  // Sleeps on the calling thread before Dispatch takes the user's lock, so the delay does not hold
  // up that user's other calls.
  if (plan.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(plan.delay_ms));
  switch (plan.kind) {
    case Faults::Kind::kNone:
      return Dispatch(name, data, auth);
    case Faults::Kind::kInternal:
      return Fail("INTERNAL", "failed on purpose");
    case Faults::Kind::kUnavailable:
      return Fail("UNAVAILABLE", "unavailable on purpose");
    case Faults::Kind::kDeadline:
      return Fail("DEADLINE_EXCEEDED", "timed out on purpose");
    case Faults::Kind::kLose:
      break;
  }
  // Applied and stored, then the answer goes missing on the way back.
  (void)Dispatch(name, data, auth);
  // The change is stored although the client sees a failure. A retry of onUpdateUserData with the
  // same REQUEST_ID then gets the kept answer instead of being applied twice.
  return Fail("UNAVAILABLE", "the answer was lost on purpose");
}

// A name added here as signed-in also needs its own branch in Dispatch, whose last line passes
// whatever name is left to UpdateActiveDt.
Functions::Access Functions::AccessOf(const std::string& name) {
  if (name == "onGetServerDataV2") return Access::kOpen;
  if (name == "onGetAllV2" || name == "onUpdateUserData" || name == "onUpdateActiveDT")
    return Access::kSignedIn;
  return Access::kNone;
}

CallOutcome Functions::Dispatch(const std::string& name, const nlohmann::json& data,
                                const Tokens::Claims* auth) {
  const auto access = AccessOf(name);
  if (access == Access::kNone) return Fail("NOT_FOUND", "no function " + name);
  if (access == Access::kOpen) return ServerData();
  if (auth == nullptr) return Fail("UNAUTHENTICATED", "the call needs a valid ID token");
  if (auto refused = CheckCaller(data, *auth)) return *refused;
  // Held until the function returns, so calls of one user run one after another. It comes after
  // CheckCaller, so a refused call does not wait for it.
  const auto one_at_a_time = accounts_.Lock(auth->uid);
  if (name == "onGetAllV2") return GetAll(data, *auth);
  if (name == "onUpdateUserData") return UpdateUserData(data, *auth);
  return UpdateActiveDt(data, *auth);
}

int Functions::BundleVersion() const { return economy::ContentLibrary::NewestVersion(config_.content); }

CallOutcome Functions::ServerData() {
  // Going through text gives this call its own copy to edit, so the shared configuration stays as
  // it was loaded.
  Json answer = Json::parse(config_.server_data.dump());
  answer["PLATFORM"]["AOS"]["BUNDLE_VERSION"] = BundleVersion();
  answer["DT"] = clock_();
  return Answer(answer);
}

CallOutcome Functions::GetAll(const nlohmann::json&, const Tokens::Claims& auth) {
  const auto tables = tables_.Current();
  Json answer;
  store_.Transact([&](Transaction& t) {
    auto account = t.LoadAccount(auth.uid);
    if (!account) {
      // A first get-all creates the account from the configured starting data. It exists only in
      // memory until SaveAccount below.
      account = Account{auth.uid, 0, false, config_.new_user};
    }
    // Tested before the renewal and the new stamp, so a flagged account gets neither.
    if (account->flagged) {
      answer = Json{{"ERROR", kErrorAbuse}};
      return false;
    }
    // An account of the old story rules is renewed here, with its refund, once.
    if (tables && economy::RenewLegacyAccount(account->data, *tables, clock_())) {
      // The renewal has edited account->data in place, and SaveAccount below stores it together
      // with the new stamp. Without content tables it waits for a later get-all.
      engine::LogInfo("account {} renewed to the new story rules", auth.uid);
    }
    // A new session on every get-all; an older device's stamp stops matching.
    account->session_dt = std::max(clock_(), account->session_dt + 1);
    t.SaveAccount(*account);
    answer = account->data;
    // The client sends this stamp back with its updates. It rises even when the clock lags: with
    // 1000 stored and the clock at 990, it becomes 1001.
    answer["DT"] = account->session_dt;
    return true;
  });
  return Answer(answer);
}

// The envelope and packet are checked before the transaction. Inside it come the flag, the stamp,
// the request id, the proofs, the rules and the size, in that order, and only an update that
// passes them all is saved.
CallOutcome Functions::UpdateUserData(const nlohmann::json& data, const Tokens::Claims& auth) {
  const auto stamp = data.contains("DT") ? ParseStamp(data["DT"]) : std::nullopt;
  if (!stamp) return Fail("INVALID_ARGUMENT", "the call carries no session stamp");
  if (!data.contains("PACKET") || !data["PACKET"].is_string()) return ErrorAnswer(kErrorMalformedPacket);
  const auto& text = data["PACKET"].get_ref<const std::string&>();
  // Tested on the raw text before a tree is built, because later steps such as dump() recurse once
  // per level and deep nesting would use up the stack.
  if (!NestingWithin(text)) return ErrorAnswer(kErrorMalformedPacket);
  // With false as the third argument a syntax error yields a discarded value instead of an
  // exception.
  Json packet = Json::parse(text, nullptr, false);
  if (packet.is_discarded() || !packet.is_object()) return ErrorAnswer(kErrorMalformedPacket);
  // The client makes one id per request and keeps it across its retries.
  std::string request_id;
  // The id is optional. Without one, no earlier answer is looked up and none is kept.
  if (const auto id = data.find("REQUEST_ID"); id != data.end()) {
    if (!IsRequestId(*id)) return Fail("INVALID_ARGUMENT", "the request id is not 1 to 64 letters and digits");
    request_id = id->get<std::string>();
  }

  // Holding this shared pointer keeps one set of tables alive and unchanged for the whole update.
  const auto tables = tables_.Current();
  // Purchases, ad rewards and offerwall claims are taken out of the packet or spent once proven:
  // each run works on a copy.
  const bool proven_parts =
      proofs::HasPurchasePart(packet) || proofs::ClaimsAdReward(packet) || proofs::ClaimsOfferwall(packet);
  // The lookup may stay an empty function, which would throw if called, because TakeProvenParts
  // runs only under the same `proven_parts` condition.
  const ShopLookup shops = proven_parts ? ShopTables(tables) : ShopLookup();

  Json answer;
  std::optional<std::string> repeated;
  store_.Transact([&](Transaction& t) {
    auto account = t.LoadAccount(auth.uid);
    if (!account) {
      answer = Json{{"ERROR", kErrorDuplicateAccess}};  // no session was ever opened
      return false;
    }
    if (account->flagged) {
      answer = Json{{"ERROR", kErrorAbuse}};
      return false;
    }
    // This comes before the request id, so a retry is refused once another get-all has opened a
    // newer session, even if its first try was applied.
    if (*stamp != account->session_dt) {
      answer = Json{{"ERROR", kErrorDuplicateAccess}};
      return false;
    }
    if (!request_id.empty()) {
      repeated = t.FindAnswer(auth.uid, request_id);
      if (repeated) {
        engine::LogInfo("request {} of {} was applied before; answered again", request_id, auth.uid);
        return false;
      }
    }
    // Stays empty when nothing needs proof, which spares the copy; ApplyPacket then reads the
    // packet itself.
    std::optional<Json> own;
    Proven proven;
    if (proven_parts) {
      own = packet;
      // Proofs are spent through the same transaction as the update, so a refusal further down
      // must return false to leave them unspent.
      if (auto refused = TakeProvenParts(*own, *account, shops, t, proven)) {
        answer = Json{{"ERROR", *refused}};
        return false;
      }
    }
    economy::AccountHistory history(t, auth.uid);
    const std::int64_t now = clock_();
    const economy::RuleContext rules{tables.get(), now, &history, proven.offerwall_clovers};
    // Edits account->data in place. On an error the half-changed account is dropped simply by not
    // saving it.
    auto result = ApplyPacket(account->data, own ? *own : packet, rules);
    if (result.error != 0) {
      engine::LogInfo("update of {} refused ({}): {}", auth.uid, result.error, result.detail);
      answer = Json{{"ERROR", result.error}};
      return false;
    }
    // One free account must not grow without bound and slow every request that reads it.
    if (account->data.dump().size() > config_.max_account_bytes) {
      // Measured as text after the packet was applied, so the update that crosses the limit is the
      // one refused; exactly the limit still passes.
      engine::LogInfo("update of {} refused: the account would outgrow {} bytes", auth.uid,
                      config_.max_account_bytes);
      answer = Json{{"ERROR", kErrorAccountTooLarge}};
      return false;
    }
    if (result.log) {
      // The entry is filed under its own DT when that reads as a time, otherwise under the
      // server's clock.
      const auto dt =
          result.log->contains("DT") ? ParseStamp((*result.log)["DT"]).value_or(clock_()) : clock_();
      t.AppendLog(auth.uid, dt, (*result.log)["TAG"].get<std::string>(), *result.log);
    }
    if (!result.ledger.empty()) {
      // Rows of one update share its request id, tag and time, which ties them together.
      std::vector<LedgerRow> rows;
      rows.reserve(result.ledger.size());
      for (const auto& change : result.ledger) {
        rows.push_back({auth.uid, request_id, result.ledger_tag, change.key, change.item, change.change,
                        change.balance, now});
      }
      t.AppendLedger(rows);
    }
    t.SaveAccount(*account);
    answer = std::move(result.answer);
    // Only the keys come from the purchases; the values are read again because ApplyPacket ran
    // later. A key raised to 150 by a purchase and lowered to 120 by the packet goes out as 120.
    for (const auto& [key, value] : proven.answer.items()) answer[key] = account->data[key];
    // Kept in the transaction that saves the account, so the two cannot come apart. Refusals are
    // not kept, and a retry of one is judged afresh.
    if (!request_id.empty()) t.KeepAnswer(auth.uid, request_id, answer.dump(), kAnswerWindow);
    return true;
  });
  // The kept text goes out as stored; `answer` was not filled on this path.
  if (repeated) return {{}, {}, std::move(*repeated)};
  return Answer(answer);
}

Functions::ShopLookup Functions::ShopTables(const std::shared_ptr<const economy::ContentTables>& tables) {
  // Capturing the shared pointer by value keeps the tables, and the rows handed out, alive as long
  // as the lookup. Without tables no product is found.
  return [tables](int product) { return tables ? tables->ShopByProduct(product) : nullptr; };
}

std::optional<int> Functions::TakeProvenParts(Json& packet, Account& account, const ShopLookup& shops,
                                              Transaction& t, Proven& proven) const {
  const std::int64_t now = clock_();
  const auto refuse = [&](int error, const std::string& detail) {
    engine::LogInfo("update of {} refused ({}): {}", account.uid, error, detail);
    return error;
  };
  if (proofs::ClaimsAdReward(packet)) {
    const auto ad = proofs::TakeAdReward(packet, account.data, account.uid, config_.ad_public_key, now, t);
    if (ad.error != 0) return refuse(ad.error, ad.detail);
  }
  if (proofs::HasPurchasePart(packet)) {
    const proofs::PurchaseContext context{account.uid, config_.store_public_key, shops, now};
    auto bought = proofs::TakePurchases(packet, account.data, context, t);
    if (bought.error != 0) return refuse(bought.error, bought.detail);
    proven.answer = std::move(bought.answer);
  }
  if (proofs::ClaimsOfferwall(packet)) {
    const auto claim = proofs::ClaimOfferwall(packet, account.uid, now, t);
    if (claim.error != 0) return refuse(claim.error, claim.detail);
    // The clovers are not added to the account here; they reach ApplyPacket through the rule
    // context.
    proven.offerwall_clovers = claim.clovers;
  }
  return std::nullopt;
}

CallOutcome Functions::UpdateActiveDt(const nlohmann::json& data, const Tokens::Claims& auth) {
  const auto stamp = data.contains("DT") ? ParseStamp(data["DT"]) : std::nullopt;
  // PACKET is itself a time here, not JSON text as in UpdateUserData.
  const auto active = data.contains("PACKET") ? ParseStamp(data["PACKET"]) : std::nullopt;
  if (!stamp || !active) return Fail("INVALID_ARGUMENT", "the call needs DT and an active time");
  Json answer;
  store_.Transact([&](Transaction& t) {
    auto account = t.LoadAccount(auth.uid);
    if (account && account->flagged) {
      answer = Json{{"ERROR", kErrorAbuse}};
      return false;
    }
    // A missing account slips past the flag test above and is refused here, before its stamp would
    // be read.
    if (!account || *stamp != account->session_dt) {
      answer = Json{{"ERROR", kErrorDuplicateAccess}};
      return false;
    }
    account->data["ACTIVE_DT"] = *active;
    t.SaveAccount(*account);
    answer = Json{{"ACTIVE_DT", *active}};
    return true;
  });
  return Answer(answer);
}

}  // namespace backend
