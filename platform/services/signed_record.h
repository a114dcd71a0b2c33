#pragma once
// A record signed by an outside service with the private half of an asymmetric key pair
// (Ed25519 through platform/crypto), so anyone holding the public half can check that the service wrote
// it and that nothing in it changed. The text is a JSON object:
//   {"Payload": Base64url of the body's JSON text, "Signature": Base64url of the signature}
// A service may add plain fields of its own beside these two; only the payload is signed.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::signed_record {

// The record of `body`; none when `private_key_pem` is not a private key that signs.
std::optional<nlohmann::json> Sign(const nlohmann::json& body, std::string_view private_key_pem);

// The signed body, when `record` is a record whose signature checks against `public_key_pem`
// and whose payload is a JSON object; none otherwise.
std::optional<nlohmann::json> Verify(std::string_view record, std::string_view public_key_pem);

// Whether `pem` reads as a key of that half.
bool IsKey(std::string_view pem, bool private_half);

struct KeyPair {
  std::string private_pem;
  std::string public_pem;
};
// A fresh key pair; none when the system cannot make one.
std::optional<KeyPair> NewKeyPair();

}  // namespace engine::signed_record
