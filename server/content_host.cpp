#include "server/content_host.h"

#include <httplib.h>

#include <fstream>
#include <memory>

namespace backend {

std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root,
                                                        const std::string& path, int& status) {
  status = 403;
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos ||
      path.find('\\') != std::string::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative;
  std::size_t start = 1;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const auto segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    relative /= segment;
    start = end + 1;
  }
  std::error_code ec;
  const auto base = std::filesystem::canonical(root, ec);
  if (ec) {
    status = 404;
    return std::nullopt;
  }
  const auto file = std::filesystem::canonical(base / relative, ec);
  if (ec) {
    status = 404;
    return std::nullopt;
  }
  // A link may point elsewhere; what it reaches must still be inside.
  const auto rel = file.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  if (!std::filesystem::is_regular_file(file, ec)) {
    status = 404;
    return std::nullopt;
  }
  status = 200;
  return file;
}

void ServeContent(const std::filesystem::path& root, const httplib::Request& req, httplib::Response& res) {
  int status = 404;
  const auto file = ResolveContentPath(root, req.path, status);
  if (!file) {
    res.status = status;
    res.set_content(status == 403 ? "refused\n" : "not found\n", "text/plain");
    return;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(*file, ec);
  if (ec) {
    res.status = 404;
    return;
  }
  const auto ext = file->extension().string();
  const char* type = ext == ".json" ? "application/json" : "application/octet-stream";
  auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
  if (!*stream) {
    res.status = 404;
    return;
  }
  res.set_header("Accept-Ranges", "bytes");
  res.set_content_provider(static_cast<std::size_t>(size), type,
                           [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             char buffer[64 * 1024];
                             stream->clear();
                             stream->seekg(static_cast<std::streamoff>(offset));
                             const auto n = std::min(length, sizeof buffer);
                             stream->read(buffer, static_cast<std::streamsize>(n));
                             const auto got = stream->gcount();
                             if (got <= 0) return false;
                             sink.write(buffer, static_cast<std::size_t>(got));
                             return true;
                           });
}

}  // namespace backend
