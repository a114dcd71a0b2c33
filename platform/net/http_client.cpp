/*
 * Holds the backend-independent parts of the client: the process-wide instance, the in-flight
 * count and form encoding.
 */
#include "platform/net/http_client.h"

#include <cctype>

namespace engine {

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

std::size_t HttpClient::InFlight() const { return in_flight_.load(); }

std::string HttpClient::Escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      // A space is 0x20, so its halves 2 and 0 give "%20", not "+". Text beyond ASCII is escaped
      // byte by byte, so one UTF-8 character can become several escapes.
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string HttpClient::EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out.push_back('&');
    out += Escape(name) + "=" + Escape(value);
  }
  return out;
}

}  // namespace engine
