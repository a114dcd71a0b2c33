#pragma once
// The content host: files of the packed content folders under "AOS/{version}/", with their
// lengths and byte ranges. Nothing outside the content folder can be reached: "." and ".."
// segments, back-slashes and NUL are refused, and the resolved file (after links) must still lie
// inside the folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "server/http_message.h"

namespace backend {

// The file for a decoded request path ("/AOS/3/BundleData.json"), or none with `status` set to
// 403 (refused) or 404 (no such file).
std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root,
                                                        const std::string& path, int& status);

// Which bytes a Range header asks of a file of `size` bytes. A header that is not one "bytes="
// range is ignored (the whole file is sent); a range that starts past the end cannot be met (416).
struct ByteRange {
  enum class Kind { kWhole, kPart, kUnsatisfiable } kind = Kind::kWhole;
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive
};
ByteRange ParseByteRange(const std::string& header, std::uint64_t size);

// GET or HEAD of a content file, whole or one byte range.
HttpResponse ServeContent(const std::filesystem::path& root, const HttpRequest& req);

}  // namespace backend
