/*
 * Asks for the advertising id and runs one frame for each answer, since the callback does not run
 * within the request. The id is kept in a file in the persistent data folder, and the tests put
 * other things in its place first. Text that is not an id is replaced and a folder is moved aside,
 * while a file that cannot be read brings an error and is left as it is.
 */
#include "platform/services/advertising_id.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/storage/folders.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

using AdvertisingIdTest = testing::EngineTest;

TEST_F(AdvertisingIdTest, AnswersOnALaterFrameWithTheSameIdUntilReset) {
  // No answer could have this value, so an unanswered request is told apart from an empty id. The
  // callback writes to locals by reference, so the frame must run before they go.
  std::string first = "(no answer)";
  AdvertisingId::Request([&](const std::string& id, bool tracking, const std::string& error) {
    first = id;
    EXPECT_TRUE(tracking);
    EXPECT_TRUE(error.empty());
  });
  EXPECT_EQ(first, "(no answer)") << "the platform answers on a later frame";
  Frames(1);
  ASSERT_EQ(first.size(), 36U);
  // An id is written in groups of 8-4-4-4-12, so the version digit opens the third: 8 + 1 + 4 + 1
  // = 14.
  EXPECT_EQ(first[14], '4') << "a version-4 identifier";

  std::string second;
  AdvertisingId::Request([&](const std::string& id, bool, const std::string&) { second = id; });
  Frames(1);
  EXPECT_EQ(second, first);

  ASSERT_TRUE(AdvertisingId::Reset());
  std::string third;
  AdvertisingId::Request([&](const std::string& id, bool, const std::string&) { third = id; });
  Frames(1);
  EXPECT_EQ(third.size(), 36U);
  EXPECT_NE(third, first);
}

TEST_F(AdvertisingIdTest, ADamagedStoredIdIsReplaced) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // request.
  std::ofstream(Folders::persistentData() / "advertising_id") << "not an id";
  std::string got;
  AdvertisingId::Request([&](const std::string& id, bool, const std::string&) { got = id; });
  Frames(1);
  EXPECT_EQ(got.size(), 36U);
  EXPECT_EQ(got.find("not"), std::string::npos);
}

TEST_F(AdvertisingIdTest, AFolderInItsPlaceIsSetAsideAndAnUnreadableFileIsKept) {
  const auto file = Folders::persistentData() / "advertising_id";
  // The inner folder shows later that the whole content was moved, not just the name.
  std::filesystem::create_directories(file / "inside");
  std::string got;
  AdvertisingId::Request([&](const std::string& id, bool, const std::string&) { got = id; });
  Frames(1);
  EXPECT_EQ(got.size(), 36U) << "handled like damage, not a crash";
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  auto aside = file;
  aside += ".damaged";
  EXPECT_TRUE(std::filesystem::is_directory(aside / "inside"));

  // A link that leads back to itself: there, but it cannot be read.
  std::filesystem::remove(file);
  std::filesystem::create_symlink(file, file);
  std::string error;
  // Set anew so that the empty id expected below proves the callback ran.
  got = "(none)";
  AdvertisingId::Request([&](const std::string& id, bool, const std::string& e) {
    got = id;
    error = e;
  });
  Frames(1);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_symlink(file)) << "never overwritten";
}

}  // namespace
}  // namespace engine
