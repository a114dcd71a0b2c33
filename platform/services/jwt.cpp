/*
 * Converts bytes to and from base64url, signs JSON claims as HS256 tokens and reads them back.
 * SignHs256 joins the encoded header, claims and MAC with dots; VerifyHs256 and ReadClaims split a
 * token at those dots and parse the claims with the same helpers, but only VerifyHs256 checks the
 * MAC. Text that is not well formed gives an empty optional.
 */
#include "platform/services/jwt.h"

#include <array>
#include <stdexcept>

#include "platform/crypto/crypto.h"

namespace engine::jwt {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Hmac(std::string_view key, std::string_view data) { return crypto::HmacSha256(key, data); }

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
  std::string out;
  // The exact unpadded length, rounded up: 1 byte gives 2 characters, 2 give 3 and 3 give 4.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const auto n = (static_cast<unsigned char>(bytes[i]) << 16) |
                   (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One byte left over gives two characters and no "=": "A" (0x41) becomes "QQ", two groups of
  // value 16.
  if (i + 1 == bytes.size()) {
    const auto n = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
  } else if (i + 2 == bytes.size()) {
    const auto n =
        (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
  }
  return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
  // One character beyond a multiple of four carries 6 bits, too few for a byte. Padded text is
  // refused too, since "=" is not in the alphabet.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  unsigned int buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const auto pos = kAlphabet.find(c);
    if (pos == std::string_view::npos) return std::nullopt;
    // Bits already written out drop off the top of the unsigned buffer in time; that does no harm,
    // as at most the lowest 12 are still needed.
    buffer = (buffer << 6) | static_cast<unsigned int>(pos);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

std::string SignHs256(const nlohmann::json& claims, std::string_view key) {
  const std::string head = Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
  const std::string body = Base64UrlEncode(claims.dump());
  const std::string signing_input = head + "." + body;
  return signing_input + "." + Base64UrlEncode(Hmac(key, signing_input));
}

namespace {

struct Parts {
  std::string_view head, body, signature;
};

// Accepts exactly two dots, though a part may be empty. The parts are views into `token`, which
// must outlive them.
std::optional<Parts> Split(std::string_view token) {
  const auto a = token.find('.');
  if (a == std::string_view::npos) return std::nullopt;
  const auto b = token.find('.', a + 1);
  if (b == std::string_view::npos || token.find('.', b + 1) != std::string_view::npos) return std::nullopt;
  return Parts{token.substr(0, a), token.substr(a + 1, b - a - 1), token.substr(b + 1)};
}

std::optional<nlohmann::json> ParseObject(std::string_view encoded) {
  const auto text = Base64UrlDecode(encoded);
  if (!text) return std::nullopt;
  auto value = nlohmann::json::parse(*text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<nlohmann::json> VerifyHs256(std::string_view token, std::string_view key) {
  const auto parts = Split(token);
  if (!parts) return std::nullopt;
  const auto head = ParseObject(parts->head);
  // Only HS256 is accepted, so the token's header cannot pick another algorithm.
  if (!head || head->value("alg", "") != "HS256") return std::nullopt;
  const auto signature = Base64UrlDecode(parts->signature);
  if (!signature) return std::nullopt;
  // The MAC covers the encoded text as it arrived; dumping the parsed JSON again could change
  // spacing or key order and so the MAC.
  const std::string expected = Hmac(key, std::string(parts->head) + "." + std::string(parts->body));
  if (!crypto::EqualInConstantTime(*signature, expected)) {
    return std::nullopt;
  }
  // The claims are parsed only after the MAC matched. Their content, such as an expiry time, is
  // left to the caller to judge.
  return ParseObject(parts->body);
}

std::optional<nlohmann::json> ReadClaims(std::string_view token) {
  const auto parts = Split(token);
  if (!parts) return std::nullopt;
  return ParseObject(parts->body);
}

// Gives two characters for each byte, so 16 bytes make 32. It throws when no random bytes can be
// had, so a string of zeros is not returned in their place.
std::string RandomHex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  if (!crypto::RandomBytes({reinterpret_cast<std::uint8_t*>(raw.data()), raw.size()})) {
    throw std::runtime_error("the system's random generator failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  // The bytes are read as unsigned so that c >> 4 stays within 0 to 15: 0xAF gives "af".
  for (const unsigned char c : raw) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

}  // namespace engine::jwt
