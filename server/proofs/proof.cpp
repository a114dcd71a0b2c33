/*
 * Checks a signed proof for one account and hands back its id and body. The tests run from the key
 * and the signature to the fields, so nothing in the body is read before its signature holds.
 * Spending the id is left to the caller.
 */
#include "server/proofs/proof.h"

#include "platform/services/signed_record.h"

namespace backend::proofs {

std::optional<Proof> Verify(std::string_view text, std::string_view public_key_pem, std::string_view account,
                            std::string& why) {
  if (public_key_pem.empty()) {
    why = "no public key is set to check it with";
    return std::nullopt;
  }
  if (text.empty()) {
    why = "it carries no proof";
    return std::nullopt;
  }
  auto body = engine::signed_record::Verify(text, public_key_pem);
  if (!body) {
    why = "its proof is not signed by the service";
    return std::nullopt;
  }
  const auto id = body->find("id");
  if (id == body->end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
    why = "its proof names no id";
    return std::nullopt;
  }
  const auto owner = body->find("account");
  // An empty account is refused as well, or a proof with an empty owner would match it.
  if (owner == body->end() || !owner->is_string() || account.empty() ||
      owner->get_ref<const std::string&>() != account) {
    why = "its proof was made for another account";
    return std::nullopt;
  }
  Proof proof;
  proof.id = id->get<std::string>();
  proof.body = Json::parse(body->dump());
  return proof;
}

}  // namespace backend::proofs
