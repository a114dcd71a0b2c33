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
  std::string first = "(no answer)";
  AdvertisingId::Request([&](const std::string& id, bool tracking, const std::string& error) {
    first = id;
    EXPECT_TRUE(tracking);
    EXPECT_TRUE(error.empty());
  });
  EXPECT_EQ(first, "(no answer)") << "the platform answers on a later frame";
  Frames(1);
  ASSERT_EQ(first.size(), 36U);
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
  std::ofstream(Folders::persistentData() / "advertising_id") << "not an id";
  std::string got;
  AdvertisingId::Request([&](const std::string& id, bool, const std::string&) { got = id; });
  Frames(1);
  EXPECT_EQ(got.size(), 36U);
  EXPECT_EQ(got.find("not"), std::string::npos);
}

}  // namespace
}  // namespace engine
