/*
 * Builds OAuth 1.0a signatures from string functions that share no state. Sign gathers the
 * protocol parameters and the decoded query of the URL, SignatureBase turns them with the method
 * and address into one canonical text, and HmacSha1Signature computes the keyed hash over it.
 * AuthorizationHeader calls Sign and then sends the same protocol values, since a server rebuilds
 * the text from what it receives and any difference breaks the match.
 */
#include "platform/services/oauth1_signer.h"

#include <algorithm>
#include <cctype>

#include "platform/crypto/crypto.h"

namespace engine::oauth1 {
namespace {

// Takes an unsigned char because isalnum is undefined for negative values, which bytes from 0x80
// up would be in a signed char.
bool Unreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {  // form encoding: a plus is a space
      out.push_back(' ');
      continue;
    }
    // Both digits must lie inside the text: "%41" becomes 4 * 16 + 1 = 65, "A", while a trailing
    // "%4" or a "%zz" falls through and is copied byte by byte.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string Escape(std::string_view text) {
  // Upper case matters: RFC 5849 asks for it, and "%2f" would sign differently from "%2F".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string Base64(std::string_view bytes) { return crypto::Base64Encode(bytes); }

Params QueryParams(std::string_view url) {
  Params params;
  const std::size_t q = url.find('?');
  if (q == std::string_view::npos) return params;
  std::string_view query = url.substr(q + 1);
  if (const std::size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    if (!pair.empty()) {
      // The first "=" splits, so "a=b=c" gives "a" and "b=c"; "a=1&&b" gives "a" with "1" and "b"
      // with an empty value.
      const std::size_t eq = pair.find('=');
      if (eq == std::string_view::npos) {
        params.emplace_back(Unescape(pair), "");
      } else {
        params.emplace_back(Unescape(pair.substr(0, eq)), Unescape(pair.substr(eq + 1)));
      }
    }
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return params;
}

std::string BaseUri(std::string_view url) {
  std::string_view rest = url.substr(0, std::min(url.find('?'), url.find('#')));
  const std::size_t scheme_end = rest.find("://");
  if (scheme_end == std::string_view::npos) return std::string(rest);
  const std::string scheme = Lower(rest.substr(0, scheme_end));
  rest = rest.substr(scheme_end + 3);
  const std::size_t slash = rest.find('/');
  std::string authority = Lower(rest.substr(0, slash));
  const std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  if ((scheme == "http" && authority.ends_with(":80")) ||
      (scheme == "https" && authority.ends_with(":443"))) {
    authority.erase(authority.rfind(':'));
  }
  return scheme + "://" + authority + path;
}

std::string SignatureBase(std::string_view method, std::string_view url, const Params& params) {
  std::vector<std::pair<std::string, std::string>> escaped;
  escaped.reserve(params.size());
  // Escaping comes before sorting, because OAuth orders the parameters by their escaped bytes.
  // Duplicate names stay and are ordered by value.
  for (const auto& [name, value] : params) escaped.emplace_back(Escape(name), Escape(value));
  std::sort(escaped.begin(), escaped.end());
  std::string normalised;
  for (const auto& [name, value] : escaped) {
    if (!normalised.empty()) normalised.push_back('&');
    normalised += name;
    normalised.push_back('=');
    normalised += value;
  }
  std::string base(method);
  std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::toupper(c); });
  base += '&';
  base += Escape(BaseUri(url));
  base += '&';
  // Escapes a second time, so the joined list has no bare "&" or "=": the value "a b" is "a%20b"
  // above and "a%2520b" here.
  base += Escape(normalised);
  return base;
}

std::string HmacSha1Signature(std::string_view base, std::string_view consumerSecret,
                              std::string_view tokenSecret) {
  // The "&" stays even with an empty token secret, so a request without one is keyed with the
  // consumer secret and a trailing "&".
  const std::string key = Escape(consumerSecret) + "&" + Escape(tokenSecret);
  return Base64(crypto::HmacSha1(key, base));
}

namespace {

// The names and values must match those AuthorizationHeader sends, oauth_version included; their
// order is free because SignatureBase sorts.
Params ProtocolParams(const Credentials& credentials, const RequestParams& request) {
  Params params = {{"oauth_nonce", request.nonce},
                   {"oauth_signature_method", request.signatureMethod},
                   {"oauth_timestamp", request.timestamp},
                   {"oauth_consumer_key", credentials.consumerKey},
                   {"oauth_token", credentials.token}};
  if (!request.version.empty()) params.emplace_back("oauth_version", request.version);
  return params;
}

}  // namespace

std::string Sign(std::string_view method, std::string_view url, const Credentials& credentials,
                 const RequestParams& request) {
  Params params = ProtocolParams(credentials, request);
  // Query values come back decoded and are escaped anew, so "+" and "%20" in the URL sign alike.
  for (auto& p : QueryParams(url)) params.push_back(std::move(p));
  return HmacSha1Signature(SignatureBase(method, url, params), credentials.consumerSecret,
                           credentials.tokenSecret);
}

std::string AuthorizationHeader(std::string_view method, std::string_view url, const Credentials& credentials,
                                const RequestParams& request) {
  const std::string signature = Sign(method, url, credentials, request);
  Params fields = {
      {"oauth_nonce", request.nonce},         {"oauth_signature_method", request.signatureMethod},
      {"oauth_timestamp", request.timestamp}, {"oauth_consumer_key", credentials.consumerKey},
      {"oauth_token", credentials.token},     {"oauth_signature", signature}};
  if (!request.version.empty()) fields.emplace_back("oauth_version", request.version);
  std::string header = "OAuth ";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) header += ", ";
    // Escaping matters for the signature above all: Base64 may hold "+", "/" and "=", and "=" goes
    // out as "%3D".
    header += fields[i].first + "=\"" + Escape(fields[i].second) + "\"";
  }
  return header;
}

}  // namespace engine::oauth1
