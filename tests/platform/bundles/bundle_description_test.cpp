/*
 * Checks that a bundle description can be read from JSON and written back, that absent keys leave
 * usable defaults, and that malformed text gives no value but a message. The tests call Parse with
 * a text and an error string, then look at the fields or at the message.
 */
#include "platform/bundles/bundle_description.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BundleDescriptionFile, ReadsEveryKeyAndWritesTheSameBack) {
  // The second half is in upper case on purpose: ToString gives the digits back in lower case.
  const std::string hash = "0123456789abcdef0123456789ABCDEF";
  std::string error;
  auto d = BundleDescription::Parse(R"({"MANIFEST_NAME":"AOS","HASH":")" + hash +
                                        R"(","BUNDLE_SIZE":{"scripts":1572864,"atlas":524288.5},"TOTAL_SIZE":2097152.5})",
                                    error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->manifestName, "AOS");
  EXPECT_EQ(d->manifestHash()->ToString(), "0123456789abcdef0123456789abcdef");
  EXPECT_DOUBLE_EQ(d->bundleSizes.at("scripts"), 1572864);
  EXPECT_DOUBLE_EQ(d->bundleSizes.at("atlas"), 524288.5);
  EXPECT_DOUBLE_EQ(d->totalSize, 2097152.5);

  auto again = BundleDescription::Parse(d->ToJson(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->ToJson(), d->ToJson());
  // Sizes are held as doubles, so a whole number could come out as 1572864.0.
  EXPECT_NE(d->ToJson().find("\"scripts\": 1572864"), std::string::npos) << "whole sizes stay integers";
}

TEST(BundleDescriptionFile, MissingKeysKeepDefaults) {
  std::string error;
  auto d = BundleDescription::Parse("{}", error);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->manifestName.empty());
  EXPECT_TRUE(d->bundleSizes.empty());
  EXPECT_FALSE(d->manifestHash());
}

TEST(BundleDescriptionFile, RefusesMalformedInput) {
  for (const char* text : {
           "",
           "[1,2]",
           R"({"MANIFEST_NAME":"AOS",)",
           R"({"MANIFEST_NAME":3})",
           R"({"MANIFEST_NAME":"../../secrets"})",
           R"({"HASH":"xyz"})",
           R"({"BUNDLE_SIZE":[1]})",
           R"({"BUNDLE_SIZE":{"a":"12"}})",
           R"({"TOTAL_SIZE":"big"})",
       }) {
    // Declared inside the loop, so a message left by an earlier text cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(BundleDescription::Parse(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace engine
