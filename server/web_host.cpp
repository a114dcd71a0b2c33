#include "server/web_host.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/content_host.h"

namespace backend {

bool IsWebPath(const std::string& path) {
  return path.rfind(kWebPrefix, 0) == 0 && (path.size() == kWebPrefix.size() || path[kWebPrefix.size()] == '/');
}

std::string WebContentType(const std::filesystem::path& file) {
  const auto ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js" || ext == ".mjs") return "text/javascript; charset=utf-8";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".json") return "application/json";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".txt" || ext == ".md") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

namespace {

// The items of a comma-separated header, without the spaces around them.
std::vector<std::string> ListItems(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < list.size()) {
    auto end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(start, end - start);
    start = end + 1;
    item.erase(0, item.find_first_not_of(' '));
    while (!item.empty() && item.back() == ' ') item.pop_back();
    items.push_back(std::move(item));
  }
  return items;
}

bool AcceptsGzip(const HttpRequest& req) {
  // "gzip;q=0" refuses what naming it alone accepts.
  for (const std::string& item : ListItems(req.Header("accept-encoding"))) {
    const auto semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name != "gzip" && name != "*") continue;
    if (semicolon == std::string::npos) return true;
    const auto q = item.find("q=", semicolon);
    return q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0;
  }
  return false;
}

// A tag of the file's version as sent: its size and time of change (a gzip copy is a file of its
// own, so it has its own tag).
std::string EntityTag(const std::filesystem::path& file, std::uintmax_t size) {
  std::error_code ec;
  const auto changed = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  return "\"" + std::to_string(size) + "-" + std::to_string(ec ? 0 : changed) + "\"";
}

// Whether an If-None-Match list ("*", or tags, weak ones with "W/") names `tag`.
bool NamesTag(const std::string& list, const std::string& tag) {
  for (std::string item : ListItems(list)) {
    if (item.rfind("W/", 0) == 0) item.erase(0, 2);
    if (item == "*" || item == tag) return true;
  }
  return false;
}

}  // namespace

HttpResponse ServeWeb(const std::filesystem::path& root, const WebPageSettings& page, const HttpRequest& req) {
  HttpResponse res;
  res.head_only = req.method == "HEAD";
  if (req.path == kWebPrefix) {
    res.status = 308;
    res.headers.emplace_back("Location", std::string(kWebPrefix) + "/");
    return res;
  }
  std::string relative = req.path.substr(kWebPrefix.size());
  if (relative == "/") relative = "/index.html";
  if (relative == "/backend.json") {
    res.content_type = "application/json";
    res.headers.emplace_back("Cache-Control", "no-store");
    res.body = nlohmann::json{{"api_key", page.api_key},
                              {"project", page.project},
                              {"region", page.region},
                              {"builtin_version", page.builtin_version}}
                   .dump();
    return res;
  }
  int status = 404;
  const auto file = ResolveContentPath(root, relative, status);
  if (!file) {
    res.status = status;
    res.content_type = "text/plain";
    res.body = status == 403 ? "refused\n" : "not found\n";
    return res;
  }
  res.content_type = WebContentType(*file);
  // The page and its code change with each build: the browser asks again rather than guessing.
  res.headers.emplace_back("Cache-Control", "no-cache");
  res.headers.emplace_back("Vary", "Accept-Encoding");
  std::filesystem::path sent = *file;
  bool gzipped = false;
  if (AcceptsGzip(req)) {
    int gz_status = 404;
    if (auto gz = ResolveContentPath(root, relative + ".gz", gz_status)) {
      sent = *gz;
      gzipped = true;
    }
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(sent, ec);
  if (ec) {
    res.status = 404;
    res.content_type = "text/plain";
    res.body = "not found\n";
    return res;
  }
  // A returning player's browser holds the build already: asking again costs it an answer
  // without a body until the build changes.
  const std::string tag = EntityTag(sent, size);
  res.headers.emplace_back("ETag", tag);
  if (NamesTag(req.Header("if-none-match"), tag)) {
    res.status = 304;
    res.content_type.clear();
    return res;
  }
  if (gzipped) res.headers.emplace_back("Content-Encoding", "gzip");
  res.file = FileSpan{sent, 0, size};
  return res;
}

std::filesystem::path DefaultWebFolder(const std::filesystem::path& program) {
  std::error_code ec;
  const auto beside = std::filesystem::weakly_canonical(program, ec).parent_path() / "web";
  if (!ec && std::filesystem::is_directory(beside, ec)) return beside;
  return {};
}

}  // namespace backend
