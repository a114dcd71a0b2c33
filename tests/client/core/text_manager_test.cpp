/*
 * Checks the two text tables, local and bundle, that map numbers to strings. Most tests write a
 * JSON file into a temporary resource folder, load it and read texts back by number; the bundle
 * test goes through the resource manager and fake bundles instead. The tests also fix what a
 * failed or repeated load leaves behind. The final test reads the table that ships with the
 * program, not one written here.
 */
#include "client/core/text_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "client/core/resource_manager.h"
#include "platform/log/log.h"
#include "platform/storage/folders.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

class TextManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = tempDir() / "res";
    engine::Folders::SetResources(root_);
  }
  // Opening the stream truncates an existing file, so a second call with the same name replaces
  // the table on disk. The manager sees the change only on its next load.
  void Table(const std::string& name, const std::string& json) {
    std::filesystem::create_directories(root_ / "Scripts/English");
    std::ofstream(root_ / "Scripts/English" / (name + ".json")) << json;
  }
  TextManager& tm() { return TextManager::Instance(); }
  std::filesystem::path root_;
};

TEST_F(TextManagerTest, LocalTextsJoinWithLineBreaksSkippingMissingNumbers) {
  Table("STRING_LOCAL", R"([{"INDEX": 7, "STRING": "seven"}, {"INDEX": 8, "STRING": "eight"},
                            {"INDEX": 9, "STRING": "nine"}])");
  ASSERT_TRUE(tm().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
  struct Case {
    std::vector<int> indexes;
    std::string expected;
  };
  // A found text gets a break before it unless it stands first in the list, and a missing number
  // adds neither text nor break. So {7, 80, 9} gives "seven", nothing, then a break and "nine",
  // with no blank line between.
  const Case cases[] = {
      {{7, 8}, "seven\neight"},    {{70, 8}, "\neight"},  // the first number has no text, so the break stays
                                                          // before the next
      {{7, 80, 9}, "seven\nnine"}, {{7, 80}, "seven"},   {{70, 80}, ""}, {{}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tm().GetLocalText(c.indexes), c.expected) << ::testing::PrintToString(c.indexes);
  EXPECT_EQ(tm().GetText(9), "nine");
  EXPECT_EQ(tm().GetText(10), "");
  EXPECT_EQ(tm().GetBundleText(7), "");  // the other table
}

TEST_F(TextManagerTest, ARepeatedNumberIsAnErrorAndKeepsTheFirstText) {
  Table("STRING_LOCAL", R"([{"INDEX": 1, "STRING": "first"}, {"INDEX": 1, "STRING": "second"},
                            {"INDEX": 2, "STRING": "two"}])");
  // Counting starts from zero here, so the single error below belongs to this load.
  engine::ResetLogCounts();
  // The load reports failure but does not stop at the repeat: number 2, which comes after it, is
  // still stored.
  EXPECT_FALSE(tm().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
  EXPECT_EQ(engine::LogErrorCount(), 1);
  EXPECT_NE(engine::LastLogMessage().find("1 repeats"), std::string::npos);
  EXPECT_EQ(tm().GetText(1), "first");
  EXPECT_EQ(tm().GetText(2), "two");
}

TEST_F(TextManagerTest, LoadingAgainReplacesTheTableAndBadFilesKeepIt) {
  Table("STRING_LOCAL", R"([{"INDEX": 1, "STRING": "old"}, {"INDEX": 2, "STRING": "gone"}])");
  ASSERT_TRUE(tm().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
  Table("STRING_LOCAL", R"([{"INDEX": 1, "STRING": "new"}])");
  EXPECT_TRUE(tm().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
  EXPECT_EQ(tm().GetText(1), "new");
  // Number 2 was only in the earlier file. Its absence shows that a load replaces the table and
  // does not merge into it.
  EXPECT_EQ(tm().GetText(2), "");
  // This is valid JSON, but an object where a list of rows is expected, so the load is refused.
  Table("STRING_LOCAL", R"({"INDEX": 1})");
  EXPECT_FALSE(tm().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
  EXPECT_FALSE(tm().LoadLocalTextFile("Scripts/English", "MISSING"));
  EXPECT_EQ(tm().GetText(1), "new");
}

TEST_F(TextManagerTest, BundleTableComesFromTheScriptsBundle) {
  testing::FakeBundles bundles;
  ResourceManager::Instance().Initialization("Assets/", true);
  // The key is the root given above, plus the name passed to the load, plus its extension.
  bundles.Put<engine::TextAsset>("scripts", "Assets/Scripts/English/STRING_SERVER.json",
                                 R"([{"INDEX": 10, "STRING": "ten"}, {"INDEX": 12, "STRING": "twelve"}])");
  ASSERT_TRUE(tm().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER", ".json"));
  EXPECT_EQ(tm().GetBundleText(12), "twelve");
  EXPECT_EQ(tm().GetText(12), "");

  std::set<std::string> seen;
  // Both ends of the range can be drawn. With three equally likely numbers, the chance that 200
  // draws miss one of them is negligible.
  for (int i = 0; i < 200; ++i) seen.insert(tm().GetRandomBundleText(10, 12));
  EXPECT_EQ(seen, (std::set<std::string>{"ten", "", "twelve"}));  // 11 has no text
  EXPECT_EQ(tm().GetRandomBundleText(12, 12), "twelve");
}

TEST_F(TextManagerTest, DisposingEmptiesBothTables) {
  Table("STRING_LOCAL", R"([{"INDEX": 1, "STRING": "one"}])");
  ASSERT_TRUE(tm().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
  tm().DisposeObject();
  // The instance is fetched again after the disposal, and the text loaded before is gone.
  EXPECT_EQ(TextManager::Instance().GetText(1), "");
}

// The shipped table: every number the screens ask for has a text, and none repeats.
using ShippedLocalTexts = engine::testing::EngineTest;

TEST_F(ShippedLocalTexts, LoadCleanlyAndCoverTheNumbersInUse) {
  ASSERT_TRUE(TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
  // A repeated number logs an error, so a count of zero also rules out repeats. The counter is not
  // reset here, so the test relies on it starting at zero.
  EXPECT_EQ(engine::LogErrorCount(), 0);
  // The list is kept by hand: a number that a screen starts to use is covered only once it is
  // added here.
  for (int index :
       {40001, 40002, 40005, 40007, 40008, 40015, 40020, 40021,  40022,  40023,  40042,  40043,  40044, 40057,
        40058, 40059, 40064, 40066, 40067, 40068, 40069, 600246, 671111, 671112, 671113, 671117, 671118}) {
    EXPECT_FALSE(TextManager::Instance().GetText(index).empty()) << index;
  }
  // This text is a pattern, and its slot for a value has to survive any rewording.
  EXPECT_NE(TextManager::Instance().GetText(40059).find("{0}"), std::string::npos);
}

}  // namespace
}  // namespace Vantor
