/*
 * Checks that preferences are saved as they are set and that a bad file costs as little as
 * possible. Tests write through one store and read through a newly built one, so the second can
 * know only what reached the disk. Damaged content is moved beside the file and replaced at the
 * next save, while a file that cannot be read at all is left untouched. A failed save returns
 * false but keeps the new value in memory.
 */
#include "platform/storage/preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/folders.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

class PreferenceStoreTest : public testing::EngineTest {
 protected:
  std::filesystem::path File() const { return tempDir() / "data" / PreferenceStore::kFileName; }
  // Goes around the store to plant exact bytes; binary mode keeps them unchanged.
  void WriteRaw(const std::string& bytes) const {
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningAndKeepTheirKind) {
  {
    PreferenceStore store(File());
    EXPECT_TRUE(store.SetString("Name", "Detective"));
    EXPECT_TRUE(store.SetInt("Count", -7));
    EXPECT_TRUE(store.SetFloat("Volume", 1.0F));
    EXPECT_TRUE(store.SetString("Gone", "x"));
    EXPECT_TRUE(store.DeleteKey("Gone"));
  }
  PreferenceStore again(File());
  EXPECT_EQ(again.GetString("Name"), "Detective");
  EXPECT_EQ(again.GetInt("Count"), -7);
  // 1.0 could be written like a whole number, so this checks that it still reads as a float. The
  // default of 0.5 would expose a lost value.
  EXPECT_FLOAT_EQ(again.GetFloat("Volume", 0.5F), 1.0F);
  EXPECT_FALSE(again.HasKey("Gone"));
  // Another kind of value, or no value, gives the caller's default.
  EXPECT_EQ(again.GetInt("Name", 3), 3);
  EXPECT_EQ(again.GetString("Count", "none"), "none");
  EXPECT_EQ(again.GetString("Missing", "none"), "none");
  EXPECT_TRUE(again.DeleteAll());
  EXPECT_FALSE(PreferenceStore(File()).HasKey("Name"));
}

TEST_F(PreferenceStoreTest, AFolderAtTheFilesPlaceIsSetAsideLikeDamage) {
  // This makes a folder at the preference file's own path, with another inside it to recognise it
  // by later.
  std::filesystem::create_directories(File() / "inside");
  PreferenceStore store(File());
  EXPECT_FALSE(store.HasKey("Name"));
  ASSERT_TRUE(store.SetString("Name", "Detective"));
  EXPECT_EQ(PreferenceStore(File()).GetString("Name"), "Detective");
  auto aside = File();
  aside += ".damaged";
  EXPECT_TRUE(std::filesystem::is_directory(aside / "inside"));
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
  // A link that leads back to itself: the file is there but reading it fails.
  std::filesystem::create_symlink(File(), File());
  PreferenceStore store(File());
  EXPECT_FALSE(store.SetString("Name", "Detective")) << "the change holds in memory only";
  EXPECT_EQ(store.GetString("Name"), "Detective");
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  auto aside = File();
  aside += ".damaged";
  // symlink_status looks at the link itself, so even a link moved aside and still unreadable would
  // be noticed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
}

TEST_F(PreferenceStoreTest, DamagedFileReadsAsEmptyAndTheNextSaveRepairsIt) {
  const std::string good = R"({"Name": "Detective", "Count": 4})";
  // The first case cuts the 33-character text to 16, inside the word Detective. The second needs
  // its explicit length of 11, because a zero byte comes first and would otherwise end the string
  // at once.
  const std::string cases[] = {
      good.substr(0, good.size() / 2),  // cut short
      std::string("\x00\xff\x13garbage\x80", 11),
      "",  // cut to nothing
      R"(["not", "an", "object"])",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    WriteRaw(bytes);
    // Clearing the count makes the single warning expected below belong to this case alone,
    // however often the store is read.
    ResetLogCounts();
    PreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("Name"));
    EXPECT_EQ(store.GetInt("Count", -1), -1);
    EXPECT_EQ(LogWarningCount(), 1);
    ASSERT_TRUE(store.SetInt("Count", 5));
    // With exceptions turned off, bad JSON gives a discarded value, so the next check fails
    // cleanly instead of the test being thrown out.
    const auto repaired = nlohmann::json::parse(ReadWholeFile(File()).value_or(""), nullptr, false);
    ASSERT_TRUE(repaired.is_object());
    EXPECT_EQ(repaired, nlohmann::json({{"Count", 5}}));
    auto aside = File();
    aside += ".damaged";
    // The copy must match the current case, so a damaged file kept from an earlier round has to be
    // replaced.
    EXPECT_EQ(ReadWholeFile(aside), bytes) << "the damaged file is kept beside";
  }
}

TEST_F(PreferenceStoreTest, AMissingFileIsAnEmptyStoreWithoutWarning) {
  ResetLogCounts();
  PreferenceStore store(File());
  EXPECT_FALSE(store.HasKey("Anything"));
  EXPECT_EQ(LogWarningCount(), 0);
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheOldFileAndReportsIt) {
  PreferenceStore store(File());
  ASSERT_TRUE(store.SetString("Key", "old"));
  // A folder where the temporary file would go makes the write fail part way.
  std::filesystem::create_directories(File().string() + ".tmp" + std::to_string(::getpid()));
  EXPECT_FALSE(store.SetString("Key", "new"));
  EXPECT_EQ(store.GetString("Key"), "new");  // still held for this run
  // A new store reads the disk and finds the old value whole, since the failed write did not touch
  // the real file.
  EXPECT_EQ(PreferenceStore(File()).GetString("Key"), "old");
}

TEST_F(PreferenceStoreTest, SharedStoreFollowsThePersistentDataFolder) {
  PreferenceStore::Shared().SetString("Where", "first");
  const auto other = tempDir() / "other";
  Folders::SetPersistentData(other);
  EXPECT_FALSE(PreferenceStore::Shared().HasKey("Where"));
  PreferenceStore::Shared().SetString("Where", "second");
  EXPECT_TRUE(std::filesystem::exists(other / PreferenceStore::kFileName));
  // Going back must bring up the first folder's value again, with nothing carried over from the
  // second.
  Folders::SetPersistentData(tempDir() / "data");
  EXPECT_EQ(PreferenceStore::Shared().GetString("Where"), "first");
}

}  // namespace
}  // namespace engine
