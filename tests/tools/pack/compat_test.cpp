// Save compatibility: an old packed version against a new source, and what the new one breaks.

#include <gtest/gtest.h>

#include "tests/support/engine_test.h"
#include "tests/tools/pack/content_fixture.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

class CompatTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testing::WriteCleanContent(src());
    testing::WriteText(src() / "scripts/Scripts/EVIDENCE.json", R"([{"INDEX":5}])");
    ASSERT_EQ(Run({src().string(), old().string()}), 0) << err_;
  }
  fs::path src() const { return tempDir() / "src"; }
  fs::path old() const { return tempDir() / "old"; }
  int Run(const std::vector<std::string>& args) { return testing::RunPackCommand(args, err_); }
  int Compat() { return Run({"--compat", (old() / "AOS/1").string(), src().string()}); }
  std::string err_;
};

TEST_F(CompatTest, AnUnchangedOrRewordedVersionKeepsEveryPlayer) {
  EXPECT_EQ(Compat(), 0) << err_;
  testing::WriteText(src() / "scripts/Scripts/English/SCR_1.json",
                     R"([{"INDEX":1,"SCRIPT":"Hello there."},{"INDEX":3,"SCRIPT":"Left"},{"INDEX":4,"SCRIPT":"Right"}])");
  EXPECT_EQ(Compat(), 0) << "a line rewritten in place resumes where it was: " << err_;
  EXPECT_EQ(Run({"--compat", old().string(), src().string()}), 0) << "the content folder names its newest version";
}

TEST_F(CompatTest, ARowThatMovesUnderASavedPositionIsBroken) {
  // A new line before the choice: the choice row 2 of the old version is now row 3.
  testing::WriteText(src() / "scripts/Scripts/DIR_1.json", R"([
 {"INDEX":1,"BG":{"BG_IMG":"SKY"}},
 {"INDEX":2},
 {"INDEX":3,"SELECT":{"SELECT_CODE":7}},
 {"INDEX":4,"SCRIPT_TYPE":1},
 {"INDEX":5,"SCRIPT_TYPE":2}
])");
  testing::WriteText(src() / "scripts/Scripts/English/SCR_1.json",
                     R"([{"INDEX":1,"SCRIPT":"Hello."},{"INDEX":2,"SCRIPT":"Wait."},{"INDEX":4,"SCRIPT":"Left"},{"INDEX":5,"SCRIPT":"Right"}])");
  testing::WriteText(src() / "scripts/Scripts/SELECT.json",
                     R"([{"SELECT_CODE":7,"SELECT_INDEX":71,"INDEX_BUTTON":4},{"SELECT_CODE":7,"SELECT_INDEX":72,"INDEX_BUTTON":5}])");
  EXPECT_EQ(Compat(), 1);
  EXPECT_NE(err_.find("scripts/Scripts/DIR_1.json: row 2: INDEX: error: breaks saved progress: row 2 of direction 1000 "
                      "moved to row 3, and 2 rows after it as well"),
            std::string::npos)
      << err_;
}

TEST_F(CompatTest, WhatSavedRecordsNameMustStay) {
  testing::WriteText(src() / "scripts/Scripts/DIRECTION_SEQ.json",
                     R"([{"INDEX":1001,"DIRECTION_FILE":"DIR_1","SCRIPT_FILE":"SCR_1","STRING_INDEX":700001}])");
  testing::WriteText(src() / "scripts/Scripts/SELECT.json",
                     R"([{"SELECT_CODE":7,"SELECT_INDEX":71,"INDEX_BUTTON":3},{"SELECT_CODE":7,"SELECT_INDEX":73,"INDEX_BUTTON":4}])");
  testing::WriteText(src() / "scripts/Scripts/EVIDENCE.json", "[]");
  EXPECT_EQ(Compat(), 1);
  for (const char* expected : {"scripts/Scripts/DIRECTION_SEQ.json: INDEX: error: breaks saved progress: direction 1000",
                               "scripts/Scripts/SELECT.json: SELECT_INDEX: error: breaks saved progress: choice 72 is gone",
                               "scripts/Scripts/EVIDENCE.json: INDEX: error: breaks saved progress: evidence 5 is gone"}) {
    EXPECT_NE(err_.find(expected), std::string::npos) << expected << "\n" << err_;
  }
  EXPECT_EQ(Run({"--compat", (tempDir() / "nothing").string(), src().string()}), 2) << "no such folder";
  fs::create_directories(tempDir() / "empty");
  EXPECT_EQ(Run({"--compat", (tempDir() / "empty").string(), src().string()}), 1);
  EXPECT_NE(err_.find("is no packed content version"), std::string::npos) << err_;
}

}  // namespace
}  // namespace pack
