/*
 * Settles which backend the client uses and fills in the caller's settings. The JSON settings file
 * in the data folder is read and checked first; the address and API key then come from the first
 * source that has them: the caller's choice, an environment variable, the file. Without an address
 * the settings stay as they were. On failure the result is false, error holds the reason and the
 * settings are unchanged.
 */
#include "client/app/backend_choice.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/storage/atomic_file.h"

namespace veridane {
namespace {

// A variable set to an empty string counts as unset, so the search goes on to the file.
std::optional<std::string> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read once at start-up
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool IsBaseAddress(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string name = url.substr(0, scheme);
  if (name != "http" && name != "https") return false;
  const std::string rest = url.substr(scheme + 3);
  return !rest.empty() && rest.front() != '/' && rest.find_first_of(" ?#") == std::string::npos;
}

// The settings file's text fields; none when there is no file.
bool ReadSettingsFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  const engine::StoredFile stored = engine::ReadStoredFile(file);
  if (stored.status == engine::StoredFile::Status::kMissing) return true;
  if (stored.status != engine::StoredFile::Status::kRead) {
    error = file.string() + " cannot be read: " + stored.error;
    return false;
  }
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so ends in the error below.
  out = nlohmann::json::parse(stored.bytes, nullptr, false);
  if (!out.is_object()) {
    error = file.string() + " is not a JSON object";
    return false;
  }
  // ChooseBackend reads these keys as strings without checking again, so a new text key belongs in
  // this list too.
  for (const char* key : {"backend_url", "api_key", "content_url", "test_account_key"}) {
    if (out.contains(key) && !out[key].is_string()) {
      error = file.string() + ": \"" + key + "\" is not a text";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ChooseBackend(const BackendChoice& choice, const std::filesystem::path& dataDir,
                   engine::BackendSettings& settings, std::string& error) {
  nlohmann::json file = nlohmann::json::object();
  if (!ReadSettingsFile(dataDir / kSettingsFileName, file, error)) return false;
  const auto pick = [&](const std::optional<std::string>& flag, const char* variable,
                        const char* key) -> std::optional<std::string> {
    // A given choice wins even when empty: an empty address ends the search and keeps the default.
    if (flag) return flag;
    if (auto env = FromEnvironment(variable)) return env;
    if (file.contains(key)) return file[key].get<std::string>();
    return std::nullopt;
  };
  const auto url = pick(choice.url, kBackendUrlVariable, "backend_url");
  // Leaving here also skips the keys and content_url, which take effect only together with an
  // address.
  if (!url || url->empty()) return true;  // the embedded default
  if (!IsBaseAddress(*url)) {
    error = "the backend address \"" + *url + "\" is not http(s)://host[:port]";
    return false;
  }
  settings.backend_url = *url;
  if (auto key = pick(choice.api_key, kBackendApiKeyVariable, "api_key")) settings.api_key = *key;
  if (auto key = pick(std::nullopt, kTestAccountKeyVariable, "test_account_key")) settings.test_account_key = *key;
  if (file.contains("content_url")) settings.content_url = file["content_url"].get<std::string>();
  return true;
}

}  // namespace veridane
