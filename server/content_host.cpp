/*
 * Maps a request path to a file under the content root and describes the answer: whole, partial or
 * refused. ServeContent resolves the path first, then takes the size, then fits the Range header
 * to that size. The response names a span of the file rather than carrying its bytes, so no
 * content is read here.
 */
#include "server/content_host.h"

#include <charconv>

namespace backend {

std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root,
                                                        const std::string& path, int& status) {
  // Set before the checks, so each refusal below can simply return; the lookups that fail
  // overwrite it with 404.
  status = 403;
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos ||
      path.find('\\') != std::string::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative;
  std::size_t start = 1;
  // The bound includes path.size(), so "/AOS/" yields a last empty segment and is refused, while
  // "/AOS" ends after one.
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const auto segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    relative /= segment;
    start = end + 1;
  }
  std::error_code ec;
  // The root is resolved too; otherwise a root reached through a link could not be compared with
  // the resolved file below.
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
  // Compares by path component, not by text: for base /srv/c, the file /srv/c2/x becomes ../c2/x
  // and is refused.
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  if (!std::filesystem::is_regular_file(file, ec)) {
    status = 404;
    return std::nullopt;
  }
  status = 200;
  return file;
}

namespace {

// A whole decimal number; none when `text` is empty or holds anything else. Past 2^64 it is the
// largest value, which lies past any file's end.
std::optional<std::uint64_t> Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Tested before the overflow: from_chars still moves past all the digits when the value is too
  // large, so a huge number with a trailing letter is malformed, not merely large.
  if (p != text.data() + text.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return UINT64_MAX;
  if (ec != std::errc()) return std::nullopt;
  return v;
}

}  // namespace

ByteRange ParseByteRange(const std::string& header, std::uint64_t size) {
  ByteRange whole;
  std::string_view spec = header;
  while (!spec.empty() && spec.back() == ' ') spec.remove_suffix(1);
  if (spec.rfind("bytes=", 0) != 0) return whole;
  spec.remove_prefix(6);
  const auto dash = spec.find('-');
  // Several ranges may be answered with the whole file.
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return whole;
  const auto from_text = spec.substr(0, dash), to_text = spec.substr(dash + 1);
  const auto from = Number(from_text);
  const auto to = Number(to_text);
  if ((!from_text.empty() && !from) || (!to_text.empty() && !to)) return whole;
  ByteRange r;
  r.kind = ByteRange::Kind::kUnsatisfiable;
  if (!from) {
    // "-N": the last N bytes.
    if (!to) return whole;
    // Without the size test, size - 1 would wrap around for an empty file.
    if (*to == 0 || size == 0) return r;
    r.kind = ByteRange::Kind::kPart;
    // Of 1000 bytes, "-200" gives 800 to 999; "-5000" is cut to 0 to 999.
    r.first = size - std::min(*to, size);
    r.last = size - 1;
    return r;
  }
  // Checked before the end of the file, so a backwards range such as "5-2" is ignored rather than
  // answered with 416.
  if (to && *to < *from) return whole;
  if (*from >= size) return r;
  r.kind = ByteRange::Kind::kPart;
  r.first = *from;
  r.last = to ? std::min(*to, size - 1) : size - 1;
  return r;
}

HttpResponse ServeContent(const std::filesystem::path& root, const HttpRequest& req) {
  HttpResponse res;
  int status = 404;
  const auto file = ResolveContentPath(root, req.path, status);
  std::error_code ec;
  const auto size = file ? std::filesystem::file_size(*file, ec) : 0;
  if (!file || ec) {
    // A resolved file has left `status` at 200, so a failed size lookup needs its own 404.
    res.status = file ? 404 : status;
    res.content_type = "text/plain";
    res.body = res.status == 403 ? "refused\n" : "not found\n";
    return res;
  }
  const auto ext = file->extension().string();
  res.content_type = ext == ".json" ? "application/json" : "application/octet-stream";
  res.headers.emplace_back("Accept-Ranges", "bytes");
  res.head_only = req.method == "HEAD";
  const auto range = ParseByteRange(req.Header("range"), size);
  switch (range.kind) {
    case ByteRange::Kind::kWhole:
      res.file = FileSpan{*file, 0, size};
      break;
    case ByteRange::Kind::kPart:
      res.status = 206;
      // `last` is inclusive, so 800 to 999 is 200 bytes.
      res.file = FileSpan{*file, range.first, range.last - range.first + 1};
      res.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                    std::to_string(range.last) + "/" + std::to_string(size));
      break;
    case ByteRange::Kind::kUnsatisfiable:
      res.status = 416;
      res.content_type.clear();
      res.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
      break;
  }
  return res;
}

}  // namespace backend
