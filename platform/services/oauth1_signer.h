#pragma once
// OAuth 1.0a request signing with HMAC-SHA1: RFC 3986 escaping, the signature base string of a
// request, the signature, and the "Authorization" header. Secrets only enter the HMAC key; nothing
// here logs.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::oauth1 {

using Params = std::vector<std::pair<std::string, std::string>>;

// Escapes every byte but the unreserved characters (ALPHA, DIGIT, "-", ".", "_", "~").
std::string Escape(std::string_view text);

// Form decoding: "%XX" to its byte and "+" to a space; a malformed escape stays as it is.
std::string Unescape(std::string_view text);

// Standard Base64 (with padding) of raw bytes.
std::string Base64(std::string_view bytes);

// The query parameters of `url` (after "?"), decoded as form data ("+" is a space); empty when
// there is none.
Params QueryParams(std::string_view url);
// `url` without its query and fragment, with the scheme and host in lower case and a default port
// dropped.
std::string BaseUri(std::string_view url);

// METHOD&escaped-base-uri&escaped-normalised-parameters, the parameters escaped, sorted by name
// then value, and joined as name=value with "&".
std::string SignatureBase(std::string_view method, std::string_view url, const Params& params);

// Base64 of HMAC-SHA1 over `base` keyed with escaped consumer secret "&" escaped token secret.
std::string HmacSha1Signature(std::string_view base, std::string_view consumerSecret,
                              std::string_view tokenSecret);

struct Credentials {
  std::string consumerKey;
  std::string consumerSecret;
  std::string token;
  std::string tokenSecret;
};

// The protocol parameters of one request (everything but the signature).
struct RequestParams {
  std::string nonce;
  std::string timestamp;
  std::string signatureMethod = "HMAC-SHA1";
  std::string version;  // empty: oauth_version is not sent
};

// The signature of a request whose query (in `url`) and protocol parameters are signed together.
std::string Sign(std::string_view method, std::string_view url, const Credentials& credentials,
                 const RequestParams& request);

// "OAuth " and, in this order, oauth_nonce, oauth_signature_method, oauth_timestamp,
// oauth_consumer_key, oauth_token, oauth_signature and oauth_version (when set), each name="value"
// with the value escaped, joined by ", ".
std::string AuthorizationHeader(std::string_view method, std::string_view url, const Credentials& credentials,
                                const RequestParams& request);

}  // namespace engine::oauth1
