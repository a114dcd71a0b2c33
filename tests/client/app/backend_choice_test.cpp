/*
 * Checks how ChooseBackend settles the backend address and keys from a given choice, two
 * environment variables and a settings file in the test's temporary folder. Choose clears the
 * shared settings and error first, so each check sees the result of one call alone. The sources
 * stay in place between calls, so one test can stack them and see which wins.
 */
#include "client/app/backend_choice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "tests/support/engine_test.h"

namespace veridane {
namespace {

class BackendChoiceTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The environment belongs to the whole process, so a value left set would reach the tests that
    // run later.
    unsetenv(kBackendUrlVariable);
    unsetenv(kBackendApiKeyVariable);
    EngineTest::TearDown();
  }
  void WriteSettings(const std::string& text) const {
    std::ofstream(tempDir() / kSettingsFileName) << text;
  }
  bool Choose(const BackendChoice& choice) {
    settings = {};
    error.clear();
    return ChooseBackend(choice, tempDir(), settings, error);
  }
  engine::BackendSettings settings;
  std::string error;
};

TEST_F(BackendChoiceTest, TheFlagBeatsTheEnvironmentWhichBeatsTheSettingsFile) {
  ASSERT_TRUE(Choose({}));
  EXPECT_TRUE(settings.backend_url.empty()) << "none set: the embedded backend";

  WriteSettings(
      R"({"backend_url": "http://file:1", "api_key": "fk", "content_url": "http://cdn:2/", "test_account_key": "tk"})");
  ASSERT_TRUE(Choose({}));
  EXPECT_EQ(settings.test_account_key, "tk");
  EXPECT_EQ(settings.backend_url, "http://file:1");
  EXPECT_EQ(settings.api_key, "fk");
  EXPECT_EQ(settings.content_url, "http://cdn:2/");

  // The settings file is still there, so these values have to win over it.
  setenv(kBackendUrlVariable, "https://env.example:443", 1);
  setenv(kBackendApiKeyVariable, "ek", 1);
  ASSERT_TRUE(Choose({}));
  EXPECT_EQ(settings.backend_url, "https://env.example:443");
  EXPECT_EQ(settings.api_key, "ek");

  ASSERT_TRUE(Choose({"http://127.0.0.1:8080", "flagkey"}));
  EXPECT_EQ(settings.backend_url, "http://127.0.0.1:8080");
  EXPECT_EQ(settings.api_key, "flagkey");
}

TEST_F(BackendChoiceTest, BadAddressesAndADamagedFileAreNamed) {
  // In turn: no scheme, a scheme other than http or https, no host, and a query after the address.
  for (const char* bad : {"127.0.0.1:8080", "ftp://host", "http://", "http://host/?x"}) {
    EXPECT_FALSE(Choose({bad, std::nullopt})) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
  WriteSettings("{not json");
  EXPECT_FALSE(Choose({}));
  EXPECT_NE(error.find(kSettingsFileName), std::string::npos) << error;
  // This is valid JSON, but the address is a number and not a string.
  WriteSettings(R"({"backend_url": 5})");
  EXPECT_FALSE(Choose({}));
}

}  // namespace
}  // namespace veridane
