#pragma once
// Key pairs of the tests' own for the proofs of outside services, and proofs signed with them.

#include <string>

#include "platform/services/signed_record.h"
#include "server/store.h"
#include "tests/support/test_keys.h"

namespace backend::testing {

using testing_keys::kForgerPrivate;
using testing_keys::kServicePrivate;
using testing_keys::kServicePublic;

inline std::string SignedProof(const Json& body, const char* private_key = kServicePrivate) {
  const auto record = engine::signed_record::Sign(nlohmann::json::parse(body.dump()), private_key);
  return record ? record->dump() : std::string();
}

// A store receipt of one purchase, as the store makes it.
inline std::string Receipt(const std::string& account, const std::string& product, const std::string& transaction,
                           const char* key = kServicePrivate) {
  return SignedProof(Json{{"id", transaction},
                          {"account", account},
                          {"purchases",
                           Json::array({{{"productId", product},
                                         {"transactionId", transaction},
                                         {"purchaseDate", 1700000000000},
                                         {"developerPayload", "p"}}})}},
                     key);
}

// A rewarded video's proof, as the ad network makes it.
inline std::string AdProof(const std::string& id, const std::string& account, const char* key = kServicePrivate) {
  return SignedProof(Json{{"id", id}, {"account", account}, {"unit", "rv"}, {"dt", 1}}, key);
}

}  // namespace backend::testing
