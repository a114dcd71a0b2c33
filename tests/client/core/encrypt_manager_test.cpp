/*
 * Checks EncryptManager's Base64 and MD5 calls against fixed pairs of input and output. Base64 is
 * tested in both directions, then with damaged input, where TryDecryptBase64 reports failure as
 * nullopt and DecryptBase64 turns it into an empty string plus a warning.
 */
#include "client/core/encrypt_manager.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

using EncryptManagerTest = engine::testing::EngineTest;

TEST_F(EncryptManagerTest, Base64RoundTripsUtf8Text) {
  // One, two and three input bytes cover the cases of two, one and no padding characters.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"{\"A\":1}", "eyJBIjoxfQ=="},
      {"\xED\x83\x90\xEC\xA0\x95", "7YOQ7KCV"},  // two Hangul syllables
  };
  auto& em = EncryptManager::Instance();
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(em.EncryptBase64(plain), encoded);
    EXPECT_EQ(em.DecryptBase64(encoded), plain);
  }
}

TEST_F(EncryptManagerTest, DamagedBase64DecodesToNothing) {
  auto& em = EncryptManager::Instance();
  // These fail by length or by alphabet; the last begins with a valid group, so a partial result
  // must not be returned either.
  for (const char* bad : {"Zg=", "Z", "%%%%", "Zm9v!!!!"}) {
    EXPECT_EQ(em.TryDecryptBase64(bad), std::nullopt) << bad;
  }
  // Clears whatever the loop above logged, so the count below belongs to DecryptBase64 alone.
  engine::ResetLogCounts();
  EXPECT_EQ(em.DecryptBase64("Zg="), "");
  EXPECT_EQ(engine::LogWarningCount(), 1);
}

TEST_F(EncryptManagerTest, Md5IsLowerCaseHexAndVerifiesIgnoringCase) {
  auto& em = EncryptManager::Instance();
  EXPECT_EQ(em.EncryptMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(em.EncryptMD5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_TRUE(
      em.IsVerifyMD5("The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"));
  EXPECT_FALSE(
      em.IsVerifyMD5("The quick brown fox jumps over the lazy cat", "9e107d9d372bb6826bd81d3542a419d6"));
  // One digit short: a digest that matches as far as it goes is still refused.
  EXPECT_FALSE(em.IsVerifyMD5("", "d41d8cd98f00b204e9800998ecf8427"));
}

}  // namespace
}  // namespace Vantor
