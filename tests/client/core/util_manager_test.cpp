/*
 * Checks the helper managers for time, chance, text, mail, vibration and screen positions. The
 * fixture fixes the time zone for each test and restores it afterwards, because the day and local
 * time rules read the zone of the process. Mail goes through a replaceable opener, so the test
 * captures the address and no mail program starts. The last test needs none of this and calls the
 * static conversion helpers directly.
 */
#include "client/core/util_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "client/core/extension_manager.h"
#include "client/core/game_manager.h"
#include "platform/app/device.h"
#include "platform/app/input.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/camera.h"
#include "platform/ui/widget.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

// Runs the time rules in a fixed zone: Seoul's 9 hours east, no summer time.
class UtilManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* tz = std::getenv("TZ");
    // The value is copied into a string because a later setenv() may invalidate the pointer from
    // getenv().
    saved_tz_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
    // In this notation the sign counts westward, so -9 means nine hours ahead of UTC.
    setenv("TZ", "KST-9", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_tz_) {
      setenv("TZ", saved_tz_->c_str(), 1);
    } else {
      // A variable that was not set before is removed, since an empty value would not mean the
      // same.
      unsetenv("TZ");
    }
    tzset();
    EngineTest::TearDown();
  }
  // Gives UTC milliseconds, the unit the time helpers take.
  static std::int64_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromUtc(y, mo, d, h, mi, s).utcMs;
  }
  UtilManager& util() { return UtilManager::Instance(); }
  std::optional<std::string> saved_tz_;
};

TEST_F(UtilManagerTest, WindowsAndDifferences) {
  const std::int64_t s = Utc(2024, 3, 1);
  const std::int64_t e = Utc(2024, 3, 31);
  struct Case {
    std::int64_t start, check, end;
    bool valid;
  };
  // A bound of 0 is open, and both bounds are included: s and e pass, while s - 1 and e + 1 fail.
  // With the end at 0, even e + 99999 is valid.
  for (const Case& c : {Case{0, s, 0, true}, Case{0, 1, 0, true}, Case{s, s, e, true}, Case{s, e, e, true},
                        Case{s, s - 1, e, false}, Case{s, e + 1, e, false}, Case{0, e + 1, e, false},
                        Case{s, s - 1, 0, false}, Case{s, e + 99999, 0, true}}) {
    EXPECT_EQ(util().IsValidTime(c.start, c.check, c.end), c.valid)
        << c.start << " " << c.check << " " << c.end;
  }
  // A time of 0 means none, so the difference is 0 and not a span of decades.
  EXPECT_EQ(util().GetDifferentSec(0, s), 0);
  EXPECT_EQ(util().GetDifferentSec(s, 0), 0);
  EXPECT_DOUBLE_EQ(util().GetDifferentSec(s + 1500, s), 1.5);
  // The result is the second time minus the first, in seconds, plus the third argument: 60 + 30 =
  // 90.
  EXPECT_DOUBLE_EQ(util().GetRemainTime(s, s + 60000, 30), 90);
  // A time that has passed gives a negative result; it is not cut off at 0.
  EXPECT_DOUBLE_EQ(util().GetRemainTime(s + 100000, s, 0), -100);
}

TEST_F(UtilManagerTest, DaysAreLocalCalendarDays) {
  // 15:30 UTC is 00:30 the next day in Seoul.
  EXPECT_TRUE(util().IsDifferentDay(Utc(2024, 5, 4, 15, 30), Utc(2024, 5, 4, 14, 30)));
  // These are 01:00 and 23:59 on the 5th in local time: the same day, though the UTC dates differ.
  EXPECT_FALSE(util().IsDifferentDay(Utc(2024, 5, 4, 16), Utc(2024, 5, 5, 14, 59)));
  EXPECT_TRUE(util().IsDifferentDay(Utc(2024, 5, 5), 0));
  // The 5th of two months is two days, not one.
  EXPECT_TRUE(util().IsDifferentDay(Utc(2024, 5, 5, 3), Utc(2024, 6, 5, 3)));

  // 20:00 UTC plus nine hours is 05:00 on the next day, which here is also the next year.
  const DateTime local = util().ParseToLocalTime(Utc(2024, 12, 31, 20));
  EXPECT_EQ(local.year, 2025);
  EXPECT_EQ(local.day, 1);
  EXPECT_EQ(local.hour, 5);
  EXPECT_EQ(ExtensionManager::ParseToEpoch(DateTime::Utc(0)), 9LL * 3600 * 1000);  // counts the offset
  // 09:00 local time is midnight UTC, so this conversion removes the offset that the one above
  // counts in.
  EXPECT_EQ(ExtensionManager::ParseToEpochUniversal(DateTime::FromLocal(1970, 1, 1, 9)), 0);
  EXPECT_EQ(ExtensionManager::ParseToUniversalTime(86400000LL).day, 2);
}

TEST_F(UtilManagerTest, RateGuidEscapeAndRows) {
  util().SeedRandom(7);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_TRUE(util().CheckRate(100));
    EXPECT_FALSE(util().CheckRate(0));
    hits += util().CheckRate(25) ? 1 : 0;
  }
  // A rate of 25 percent over 2000 draws gives 500 on average, with a standard deviation of about
  // 19, so 90 leaves wide room. The fixed seed is there to make the draws repeat.
  EXPECT_NEAR(hits, 500, 90);

  const std::string a = UtilManager::GetNewGuid();
  const std::string b = UtilManager::GetNewGuid();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find('/'), std::string::npos);
  EXPECT_GE(a.size(), 20U);
  EXPECT_LE(a.size(), 24U);

  // A space becomes %20 and not a plus sign, and the accented letter is escaped as its two UTF-8
  // bytes.
  EXPECT_EQ(UtilManager::EscapeURL("a b+c/é&?"), "a%20b%2Bc%2F%C3%A9%26%3F");
  EXPECT_EQ(UtilManager::EscapeURL("safe-_.~09AZ"), "safe-_.~09AZ");
  // A centred row of three at a spacing of 100 runs from -100 through 0 to 100. The vertical
  // version starts at the positive end, and a single object sits at 0.
  EXPECT_FLOAT_EQ(UtilManager::GetFirstObjectPositionX(100, 3), -100);
  EXPECT_FLOAT_EQ(UtilManager::GetFirstObjectPositionY(50, 3), 50);
  EXPECT_FLOAT_EQ(UtilManager::GetFirstObjectPositionX(100, 1), 0);

  util().m_bVibrate = false;
  util().Vibrator(100);
  util().m_bVibrate = true;
  util().Vibrator(0);
  util().Vibrator(100);
  // Only the last call counts: the first came while vibration was off, and the second asked for a
  // length of 0.
  EXPECT_EQ(util().vibrationCount(), 1);
}

TEST_F(UtilManagerTest, SupportMailOpensAMailtoAddress) {
  std::string opened;
  util().SetOpener([&](const std::string& url, std::string&) {
    opened = url;
    return true;
  });
  engine::Device::info().model = "Pixel 7";
  engine::Device::info().appVersion = "1.2.3";
  engine::Device::info().platform = "Android";
  EXPECT_TRUE(util().SendToMail("help@vt.example", "Hi there", "Body", "uid-1", "Guest", 23));
  const std::string rule(42, '-');
  const std::string text =
      "<br>\n" + rule + "<br>\nID : uid-1<br>\nDEVICE MODEL : Pixel 7<br>\nVERSION : 1.2.3" +
      "<br>\nBUNDLE VERSION : 23<br>\nPLATFORM : Android<br>\nLOGIN : Guest<br>\n" + rule + "Body";
  EXPECT_EQ(UtilManager::MailText("Body", "uid-1", "Guest", 23), text);
  // The whole body is escaped, line breaks and tags included, so that none of it is read as part
  // of the address.
  EXPECT_EQ(opened, "mailto:help@vt.example?subject=Hi%20there&body=" + UtilManager::EscapeURL(text));
  // A crafted address cannot add fields to the mail.
  util().SendToMail("a@b.example?bcc=x@y.example", "s", "", "", "", 0);
  EXPECT_EQ(opened.find("?bcc"), std::string::npos);

  util().SetOpener([](const std::string&, std::string& error) {
    error = "no mail program";
    return false;
  });
  engine::ResetLogCounts();
  // A failing opener is reported through the return value and a single warning.
  EXPECT_FALSE(util().SendToMail("help@vt.example", "s", "b", "u", "Guest", 1));
  EXPECT_EQ(engine::LogWarningCount(), 1);
}

TEST_F(UtilManagerTest, PixelsAndUnitsAndTouchPicking) {
  engine::Device::info().screenWidth = 1080;
  engine::Device::info().screenHeight = 2340;
  // The origin moves to the screen centre before scaling: (1080 - 540) / 1.5 = 360 and (2340 -
  // 1170) / 1.5 = 780.
  const engine::Vec3 ui = util().InputPosToUIPos(1080, 2340, true);
  EXPECT_FLOAT_EQ(ui.x, 360);
  EXPECT_FLOAT_EQ(ui.y, 780);  // one scale (1.5) for both axes
  // Without the single scale, each axis is fitted on its own, so the top edge maps to half the
  // layout height, 640.
  const engine::Vec3 stretched = util().InputPosToUIPos(1080, 2340, false);
  EXPECT_FLOAT_EQ(stretched.y, 640);
  // The flag works the other way round here: false keeps one scale for both axes, true scales each
  // on its own.
  const engine::Vec3 px = util().UIPosToInputPos(360, 780, false);
  EXPECT_FLOAT_EQ(px.x, 1080);
  EXPECT_FLOAT_EQ(px.y, 2340);
  EXPECT_FLOAT_EQ(util().UIPosToInputPos(0, 640, true).y, 2340);

  // With the screen at layout size, one pixel is one unit. The 100 by 100 button at the centre
  // then covers 310 to 410 across and 590 to 690 up.
  engine::Device::info().screenWidth = 720;
  engine::Device::info().screenHeight = 1280;
  auto* cam = scene().CreateObject("Camera")->AddComponent<engine::UICamera>();
  engine::SceneObject* button = scene().CreateObject("Button");
  button->AddComponent<engine::UIWidget>()->SetDimensions(100, 100);
  button->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(util().GetTouchObject(cam, 360, 640), button);
  EXPECT_EQ(util().GetTouchObject(cam, 10, 10), nullptr);
  EXPECT_EQ(util().GetTouchObject(nullptr, 360, 640), nullptr);
  engine::Input::PostPointerDown({370, 650});
  // The overload without coordinates uses the current pointer, and the posted touch reaches it
  // only when a frame runs.
  Frames(1);
  EXPECT_EQ(util().GetTouchObject(cam), button);
  button->SetTag("MainCamera");
  EXPECT_EQ(util().FindObject<engine::BoxCollider>(kTAG::MainCamera),
            button->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(util().FindObject("Tutorial"), nullptr);
}

VT_ENUM(kSAMPLE, Zero, One, Two)
VT_ENUM(kOTHER, Two, Three)

TEST(ExtensionManager, EnumerationsAndFormats) {
  // Conversion between enumerations goes by name: Two exists in both, though at different places,
  // while Three has no match and gives an empty result.
  EXPECT_EQ(ExtensionManager::Parse<kSAMPLE>(EnumValue(kOTHER::Two)), kSAMPLE::Two);
  EXPECT_EQ(ExtensionManager::Parse<kSAMPLE>(EnumValue(kOTHER::Three)), std::nullopt);
  // A number is converted without a range check, so 7 is kept although no enumerator has it.
  EXPECT_EQ(static_cast<int>(ExtensionManager::Parse<kSAMPLE>(7LL)), 7);
  EXPECT_EQ(ExtensionManager::Parse<kSAMPLE>("One"), kSAMPLE::One);
  // An unknown name falls back to the first enumerator, unlike the conversion between enumerations
  // above.
  EXPECT_EQ(ExtensionManager::Parse<kSAMPLE>("Nine"), kSAMPLE::Zero);
  EXPECT_TRUE(ExtensionManager::IsDefined<kSAMPLE>(2));
  EXPECT_FALSE(ExtensionManager::IsDefined<kSAMPLE>(3));

  struct Case {
    long long n;
    const char* text;
  };
  // The last case is the smallest long long, whose positive counterpart does not fit the type, so
  // simply negating the number would overflow.
  for (const Case& c :
       {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
        Case{-1234567, "-1,234,567"}, Case{-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"}}) {
    EXPECT_EQ(ExtensionManager::ParseToCashFormat(c.n), c.text);
  }
  EXPECT_EQ(ExtensionManager::ParseToCashFormat(std::string_view("25000")), "25,000");
  // Text that is not a whole number comes back unchanged.
  EXPECT_EQ(ExtensionManager::ParseToCashFormat(std::string_view("12ab")), "12ab");
  EXPECT_EQ(ExtensionManager::ParseToCashFormat(std::string_view("")), "");
  EXPECT_EQ(ExtensionManager::AppendLastSlash("a/b"), "a/b/");
  EXPECT_EQ(ExtensionManager::AppendLastSlash("a/"), "a/");
  // An empty path stays empty; adding a slash would turn it into the root.
  EXPECT_EQ(ExtensionManager::AppendLastSlash(""), "");
  EXPECT_EQ(ExtensionManager::RemoveFirstSlash("/a/b"), "a/b");
  EXPECT_EQ(ExtensionManager::LastOfSlashString("Atlas/Char_3"), "Char_3");
  EXPECT_EQ(ExtensionManager::LastOfSlashString("plain"), "plain");
  EXPECT_EQ(ExtensionManager::Append("a", {"b", "c"}), "abc");
}

}  // namespace
}  // namespace Vantor
