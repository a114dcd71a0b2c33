/*
 * Keeps the clovers that outside offers pay and lets an account claim them. ReceiveOfferwallCredit
 * checks a signed credit and adds it as a positive entry, and ClaimOfferwall adds a negative entry
 * for what the game takes. Both write to the same entries of the store. ClaimsOfferwall must have
 * returned true before ClaimOfferwall, which reads LOG without checking it.
 */
#include "server/proofs/offerwall_credits.h"

#include "platform/log/log.h"
#include "platform/services/jwt.h"
#include "platform/services/signed_record.h"
#include "server/error_codes.h"

namespace backend::proofs {
namespace {

constexpr const char* kOfferwallTag = "Offerwall";
constexpr long long kClover = 2000;
// More than any offer pays; a credit beyond it is a fault of the service, not a reward.
constexpr long long kMaxCredit = 100'000;

std::optional<long long> WholeOf(const Json& v) {
  // The unsigned case comes first because is_number_integer is true for unsigned values too. The
  // bound is tested before the cast: 100000 passes, 100001 gives none, and a huge value cannot
  // wrap to a negative one.
  if (v.is_number_unsigned()) {
    const auto u = v.get<unsigned long long>();
    return u <= static_cast<unsigned long long>(kMaxCredit) ? std::optional<long long>(static_cast<long long>(u))
                                                             : std::nullopt;
  }
  if (v.is_number_integer()) return v.get<long long>();
  return std::nullopt;
}

std::string TextOf(const Json& body, const char* key) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

CreditAnswer ReceiveOfferwallCredit(std::string_view record, std::string_view public_key_pem, Store& store,
                                    std::int64_t now_ms) {
  if (public_key_pem.empty()) return {400, "no offerwall key is set: no credit can be proven"};
  const auto signed_body = engine::signed_record::Verify(record, public_key_pem);
  if (!signed_body) return {400, "the credit is not signed by the offerwall"};
  const Json body = Json::parse(signed_body->dump());
  const std::string id = TextOf(body, "id");
  const std::string account = TextOf(body, "account");
  const std::string network = TextOf(body, "network");
  const auto amount = body.contains("amount") ? WholeOf(body["amount"]) : std::nullopt;
  // WholeOf lets negative numbers through, so the lower bound is tested here.
  if (id.empty() || account.empty() || network.empty() || !amount || *amount <= 0 || *amount > kMaxCredit)
    return {400, "the credit lacks its id, account, network or a whole amount from 1 to 100000"};
  CreditAnswer answer;
  store.Transact([&](Transaction& t) {
    if (!t.LoadAccount(account)) {
      answer = {404, "no such account"};
      return false;
    }
    // The network prefix keeps equal ids of two networks apart. A key that is there already makes
    // this false and still answers 200, so the service sees its repeat as delivered.
    if (!t.AddOfferwallEntry(network + ":" + id, account, network, *amount, now_ms)) {
      answer = {200, "the credit was kept before"};
      return false;
    }
    answer = {200, "kept"};
    return true;
  });
  if (answer.status == 200) engine::LogInfo("offerwall {}: credit {} for {} ({})", network, id, account, answer.message);
  return answer;
}

bool ClaimsOfferwall(const Json& packet) {
  const auto log = packet.find("LOG");
  return log != packet.end() && log->is_object() && log->value("TAG", Json()) == kOfferwallTag;
}

ClaimResult ClaimOfferwall(const Json& packet, const std::string& uid, std::int64_t now_ms, Transaction& t) {
  const Json& log = packet.at("LOG");
  const auto key = log.contains("KEY") ? WholeOf(log["KEY"]) : std::nullopt;
  // WholeOf caps one claim at 100000 too, whatever the account holds.
  const auto qty = log.contains("VALUE") ? WholeOf(log["VALUE"]) : std::nullopt;
  if (!key || *key != kClover || !qty || *qty <= 0)
    return {kErrorOfferwallUnheld, "an offerwall claim pays a whole number of clovers above 0"};
  const std::int64_t held = t.OfferwallHeld(uid);
  if (*qty > held) {
    return {kErrorOfferwallUnheld, "the offerwall claim of " + std::to_string(*qty) + " is more than the " +
                                std::to_string(held) + " its credits hold"};
  }
  // With 50 held, a claim of 30 adds -30; the random part gives the claim a key of its own.
  t.AddOfferwallEntry("claim:" + engine::jwt::RandomHex(16), uid, "claim", -*qty, now_ms);
  return {0, {}, *qty};
}

}  // namespace backend::proofs
