/*
 * Checks how EmbeddedConfig combines the caller's options, the JSON file named by one environment
 * variable and the fault spec held in another. The tests write their files to a temporary
 * directory named after the process id, point the variables at them, build a config and compare
 * its fields and the number of logged errors. The variables and the error count are process-wide,
 * so the tests unset what they set and reset the count before relying on it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "platform/log/log.h"
#include "server/embedded.h"

namespace backend {
namespace {

TEST(EmbeddedConfig, TheNamedFileGivesSettingsButNotWhereTheServiceLives) {
  const auto dir = std::filesystem::temp_directory_path() / ("vt-embedded-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const engine::EmbeddedBackendOptions options{dir / "data", dir / "content", engine::EmbeddedRecovery::kNone,
                                               "store key", "ad key"};
  // Mixes settings that must be ignored (listen, db, content, keep_alive_seconds) with two that
  // must be kept (threads, new_user).
  std::ofstream(dir / "good.json") << R"({"listen": "0.0.0.0:8080", "db": "/elsewhere.db", "content": "c",
    "keep_alive_seconds": 30, "threads": 4, "new_user": {"ITEM": {"1001": 1}}})";
  // Here threads is valid and listen is not, so a config that kept the valid half would show 4
  // threads instead of the 16 expected below.
  std::ofstream(dir / "bad.json") << R"({"threads": 4, "listen": "nowhere"})";

  ::setenv(kBackendConfigVariable, (dir / "good.json").c_str(), 1);
  ServerConfig config = EmbeddedConfig(options);
  EXPECT_EQ(config.new_user["ITEM"]["1001"], 1);
  EXPECT_EQ(config.threads, 4);
  EXPECT_EQ(config.host, "127.0.0.1");
  EXPECT_EQ(config.port, 0);
  EXPECT_EQ(config.db, dir / "data" / "backend.db");
  EXPECT_EQ(config.content, dir / "content");
  EXPECT_EQ(config.keep_alive_seconds, 0);
  // The desktop services' public keys, unless the file names others.
  EXPECT_EQ(config.store_public_key, "store key");
  EXPECT_EQ(config.ad_public_key, "ad key");
  // Names only one of the two keys: the ad key replaces the option's, while the store key still
  // falls back to it.
  std::ofstream(dir / "keys.json") << R"({"ad_public_key": "a deployment's ad key"})";
  ::setenv(kBackendConfigVariable, (dir / "keys.json").c_str(), 1);
  config = EmbeddedConfig(options);
  EXPECT_EQ(config.store_public_key, "store key");
  EXPECT_EQ(config.ad_public_key, "a deployment's ad key");

  // A missing or bad file is named in an error and changes nothing, not even the settings before
  // the bad one.
  for (const char* file : {"bad.json", "missing.json"}) {
    ::setenv(kBackendConfigVariable, (dir / file).c_str(), 1);
    // Reset for each file, so that the single error counted below belongs to this file alone.
    engine::ResetLogCounts();
    config = EmbeddedConfig(options);
    EXPECT_EQ(engine::LogErrorCount(), 1) << file;
    EXPECT_EQ(config.threads, 16) << file;
    EXPECT_EQ(config.new_user, ServerConfig::DefaultNewUser()) << file;
  }
  ::unsetenv(kBackendConfigVariable);
  engine::ResetLogCounts();
  // With the variable unset there is no file to miss: the defaults apply as before, but without an
  // error.
  EXPECT_EQ(EmbeddedConfig(options).threads, 16);
  EXPECT_EQ(engine::LogErrorCount(), 0);
  std::filesystem::remove_all(dir);
}

TEST(EmbeddedConfig, TheFaultsVariableComesOverTheFilesFaults) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("vt-embedded-faults-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const engine::EmbeddedBackendOptions options{dir / "data", dir / "content", engine::EmbeddedRecovery::kNone,
                                               "store key", "ad key"};
  std::ofstream(dir / "faults.json") << R"({"threads": 4, "faults": "lose=0.5"})";
  ::setenv(kBackendConfigVariable, (dir / "faults.json").c_str(), 1);
  struct Case {
    const char* variable;  // null: unset
    const char* faults;
    int errors;
  };
  // A valid spec in the variable replaces the file's faults as a whole, not field by field: the
  // third row ends with lose=0, not the file's 0.5. Unset and empty are separate rows because
  // setenv with an empty string still defines the variable.
  const Case cases[] = {
      {nullptr, "fail=0,lose=0.5,delay=0,jitter=0,seed=1", 0},
      {"", "fail=0,lose=0.5,delay=0,jitter=0,seed=1", 0},
      {"fail=1,only=onUpdateUserData,first=4",
       "fail=1,lose=0,delay=0,jitter=0,seed=1,only=onUpdateUserData,first=4", 0},
      // Bad faults are named in an error and leave the file's.
      {"fail=1,only=nothing", "fail=0,lose=0.5,delay=0,jitter=0,seed=1", 1},
  };
  for (const auto& c : cases) {
    if (c.variable != nullptr) {
      ::setenv(kBackendFaultsVariable, c.variable, 1);
    } else {
      ::unsetenv(kBackendFaultsVariable);
    }
    engine::ResetLogCounts();
    const ServerConfig config = EmbeddedConfig(options);
    EXPECT_EQ(config.faults.ToString(), c.faults) << (c.variable ? c.variable : "unset");
    EXPECT_EQ(config.threads, 4) << (c.variable ? c.variable : "unset");
    EXPECT_EQ(engine::LogErrorCount(), c.errors) << (c.variable ? c.variable : "unset");
  }
  ::unsetenv(kBackendFaultsVariable);
  ::unsetenv(kBackendConfigVariable);
  engine::ResetLogCounts();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace backend
