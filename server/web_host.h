#pragma once
// The web host: the browser build of the game under "/play/", next to the identity endpoints, the
// functions and the content, so the page plays against the server that served it. Files are
// reached only inside the web folder (the content host's rules). A file that has a gzip copy
// beside it ("game.wasm.gz") is sent compressed to a browser that accepts gzip. Each file carries
// an ETag, and a request that names it is answered 304 without the file. "/play/backend.json"
// tells the page the project, region and API key it calls with, and the content version its
// built-in files are (the page fetches them from AOS/{version}/, never from a copy of its own).

#include <filesystem>
#include <string>

#include "server/http_message.h"

namespace backend {

inline constexpr std::string_view kWebPrefix = "/play";

// Whether `path` belongs to the web host ("/play", "/play/…").
bool IsWebPath(const std::string& path);

// The media type the browser needs for a file with this extension (".wasm" must be
// application/wasm for streaming compilation).
std::string WebContentType(const std::filesystem::path& file);

struct WebPageSettings {
  std::string api_key;
  std::string project;
  std::string region;
  int builtin_version = 0;  // 0: the server hosts no content
};

// GET or HEAD of a web build file; "/play" is sent on to "/play/", and "/play/" is index.html.
HttpResponse ServeWeb(const std::filesystem::path& root, const WebPageSettings& page, const HttpRequest& req);

// The web folder a server uses when none is named: "web" beside the program, if it is there.
std::filesystem::path DefaultWebFolder(const std::filesystem::path& program);

}  // namespace backend
