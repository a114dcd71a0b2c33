#pragma once
// A request and its answer as the service's routes see them, apart from the HTTP library that
// reads and writes them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

struct HttpRequest {
  std::string method;
  std::string path;                            // percent-decoded, without the query
  std::map<std::string, std::string> query;    // decoded; later duplicates win
  std::map<std::string, std::string> headers;  // names in lower case; repeated ones joined by ", "
  std::string body;
  std::string remote_address;

  // The header's value; empty when absent. `name` in lower case.
  [[nodiscard]] std::string Header(std::string_view name) const {
    const auto it = headers.find(std::string(name));
    return it == headers.end() ? std::string() : it->second;
  }
  [[nodiscard]] bool HasHeader(std::string_view name) const { return headers.contains(std::string(name)); }
};

// Bytes of a file sent as the body, read as they go out.
struct FileSpan {
  std::filesystem::path file;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

struct HttpResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<FileSpan> file;  // sent instead of `body`
  bool head_only = false;        // the length of the body is sent, not the body (HEAD)
};

}  // namespace backend
