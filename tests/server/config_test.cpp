/*
 * Checks how the server reads its listen address and its JSON settings file. Addresses are tried
 * straight on the parser; settings are loaded from a file into a ServerConfig, whose fields are
 * then inspected. A bad setting must raise a runtime_error whose message names it, so that an
 * operator can find it. The faulty files are written to the temporary folder and removed
 * afterwards.
 */
#include "server/config.h"

#include <gtest/gtest.h>

#include <fstream>

namespace backend {
namespace {

// Both host and port are required. Port 0 is accepted, 99999 is above the highest port, 65535, and
// trailing characters as in 80x are refused.
TEST(ServerConfig, ListenAddressForms) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {{"127.0.0.1:8080", true, "127.0.0.1", 8080},
                        {"localhost:0", true, "localhost", 0},
                        {"8080", false, "", 0},
                        {":80", false, "", 0},
                        {"h:99999", false, "", 0},
                        {"h:80x", false, "", 0}};
  for (const auto& c : cases) {
    std::string host;
    int port = -1;
    EXPECT_EQ(ParseListen(c.text, host, port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

TEST(ServerConfig, TheExampleFileLoadsAndBadSettingsAreNamed) {
  ServerConfig config;
  LoadConfigFile(VT_SERVER_EXAMPLE_CONFIG, config);
  EXPECT_EQ(config.port, 8080);
  EXPECT_EQ(config.db.filename(), "veridane.db");
  EXPECT_TRUE(config.db.is_absolute() || config.db.has_parent_path());  // relative to the file
  EXPECT_EQ(config.server_data["PLATFORM"]["AOS"]["VERSION"][0]["VERSION_CODE"], 23);
  EXPECT_EQ(config.new_user["ITEM"]["1001"], 3);
  EXPECT_EQ(config.server_data["NOTICE"]["English"][0]["IMAGE_PATH"], "AOS/Notice/NOTICE_TIDE.png");
  EXPECT_FALSE(config.faults.Any());  // named, and off

  const auto bad = std::filesystem::temp_directory_path() / "vt-bad-config.json";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the file
  // is loaded.
  std::ofstream(bad) << R"({"threads": "many"})";
  try {
    LoadConfigFile(bad, config);
    // Reached only if nothing was thrown. It records a failure without leaving the test, so the
    // file is still removed.
    ADD_FAILURE() << "a wrong type was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("threads"), std::string::npos);
  }
  std::filesystem::remove(bad);
}

TEST(ServerConfig, NoticesAreCheckedAsTheFileLoads) {
  const auto file = std::filesystem::temp_directory_path() / "vt-notices-config.json";
  // `named` is the path expected in the message, down to the list index and field, as in
  // English[0].STDT.
  struct Case {
    const char* notices;
    const char* named;  // empty: accepted
  };
  const Case cases[] = {
      {R"({"English": [{"IMAGE_PATH": "a.png", "ORDER_BY_ASC": 2, "STDT": 0}], "Korean": []})", ""},
      {R"([])", "languages"},
      {R"({"English": {"IMAGE_PATH": "a.png"}})", "English"},
      {R"({"English": ["a.png"]})", "English[0]"},
      {R"({"English": [{"IMAGE_PATH": 7}]})", "English[0].IMAGE_PATH"},
      {R"({"English": [{"STDT": "tomorrow"}]})", "English[0].STDT"},
      {R"({"English": [{"ORDER_BY_ASC": 1.5}]})", "English[0].ORDER_BY_ASC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notices);
    std::ofstream(file) << R"({"notices": )" << c.notices << "}";
    ServerConfig config;
    try {
      LoadConfigFile(file, config);
      // Loading succeeded, which is right only for the row that names no fault.
      EXPECT_STREQ(c.named, "");
      EXPECT_EQ(config.server_data["NOTICE"]["English"][0]["ORDER_BY_ASC"], 2);
      EXPECT_TRUE(config.server_data.contains("PLATFORM"));  // the rest of the server data stays
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      // An empty text is found in every message, so the search above would pass if the valid row
      // were refused; this line catches that.
      EXPECT_NE(std::string(c.named), "");
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace backend
