#pragma once
// The content host: files of the packed content folders under "AOS/{version}/", with their
// lengths and byte ranges. Nothing outside the content folder can be reached: "." and ".."
// segments, back-slashes and NUL are refused, and the resolved file (after links) must still lie
// inside the folder.

#include <filesystem>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace backend {

// The file for a decoded request path ("/AOS/3/BundleData.json"), or none with `status` set to
// 403 (refused) or 404 (no such file).
std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root,
                                                        const std::string& path, int& status);

void ServeContent(const std::filesystem::path& root, const httplib::Request& req, httplib::Response& res);

}  // namespace backend
