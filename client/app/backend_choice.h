#pragma once
// Which backend the game plays against. A deployment (or a veridane-server of one's own) is named
// by its base address: identity, functions and content all live under it. The first of these
// that is set wins: --backend, VT_BACKEND_URL, the "backend_url" of the game's settings file
// (settings.json in the data folder). With none, the embedded backend starts in-process.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/backend_connection.h"

namespace veridane {

struct BackendChoice {
  std::optional<std::string> url;      // --backend
  std::optional<std::string> api_key;  // --api-key
};

inline constexpr const char* kBackendUrlVariable = "VT_BACKEND_URL";
inline constexpr const char* kBackendApiKeyVariable = "VT_BACKEND_API_KEY";
// The key the backend's "test_provider_key" names, for its test accounts; never on a command line.
inline constexpr const char* kTestAccountKeyVariable = "VT_TEST_ACCOUNT_KEY";
inline constexpr const char* kSettingsFileName = "settings.json";

// The settings for `choice`, the environment and the settings file in `dataDir`. False with
// `error` naming the problem when an address is not http(s)://host[:port] or the file is damaged.
bool ChooseBackend(const BackendChoice& choice, const std::filesystem::path& dataDir,
                   engine::BackendSettings& settings, std::string& error);

}  // namespace veridane
