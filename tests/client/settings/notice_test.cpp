// The notice list: which notices show and in what order, the picture cache, and the once-a-day rule.

#include <gtest/gtest.h>

#include <fstream>

#include "client/core/date_time.h"
#include "client/settings/daily_notice.h"
#include "client/settings/notice_cache.h"
#include "client/settings/settings_wiring.h"
#include "client/settings/ui_notice.h"
#include "client/settings/ui_notice_slot.h"
#include "platform/storage/folders.h"
#include "tests/client/settings/settings_fixture.h"

namespace Vantor::testing {
namespace {

using Fablemint::DailyNotice;
using Fablemint::NoticeCache;
using Fablemint::UINotice;
using Fablemint::UINoticeSlot;

// Notice windows and kNow are in milliseconds, hence an hour of 3,600,000.
constexpr std::int64_t kHour = 3'600'000;

// The defaults make the widest notice: a start or end of 0 leaves that side of the window open,
// and an empty platform matches every platform. The order number also goes into the link, so
// notices with different orders have different links.
NoticeData Notice(int order, const std::string& image, std::int64_t st = 0, std::int64_t ed = 0,
                  const std::string& platform = "") {
  NoticeData n;
  n.ORDER_BY_ASC = order;
  n.IMAGE_PATH = image;
  n.STDT = st;
  n.EDDT = ed;
  n.PLATFORM = platform;
  n.AOS_URL = "https://news.example/" + std::to_string(order);
  return n;
}

// Opens the notice list with pictures placed in the cache beforehand, so that the tests need no
// download. The slot and banner pools are created by hand after the base setup, before any test
// pushes a list.
class NoticeTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    CreateNoticeSlotPool();
    CreateQuitBannerPool();
  }
  // A cached picture of that height for the address.
  static void Cache(const std::string& image, int height) {
    // The fixed width of 600 comes with slot heights equal to the picture heights, so a stack
    // position can be read off directly as the sum of the heights above it.
    engine::Image picture(600, height);
    picture.Fill(engine::Color::FromRgba8(40, 80, 120));
    ASSERT_TRUE(NoticeCache::Write(image, picture));
  }
  UINotice* Open(std::vector<NoticeData> list, std::function<void()> onDispose = {}) {
    auto* notice = gm().Push<UINotice>(Constants::kPREFAB_UI_NOTICE, std::move(onDispose));
    // The time is passed in, so the windows are judged against kNow and not the machine's clock.
    if (notice != nullptr) notice->UpdateUI(list, kNow);
    return notice;
  }
};

TEST_F(NoticeTest, OnlyNoticesForThisPlatformInsideTheirWindowAreValid) {
  struct Case {
    const char* what;
    NoticeData notice;
    bool valid;
  };
  // These cases treat the device as AOS. The end of the window is inclusive: an EDDT equal to kNow
  // is still valid, while one hour earlier has ended.
  const Case cases[] = {
      {"every platform, open window", Notice(1, "a.png"), true},
      {"this platform", Notice(1, "a.png", 0, 0, "AOS"), true},
      {"another platform", Notice(1, "a.png", 0, 0, "IOS"), false},
      {"started, not ended", Notice(1, "a.png", kNow - kHour, kNow + kHour), true},
      {"not started yet", Notice(1, "a.png", kNow + kHour, 0), false},
      {"ended", Notice(1, "a.png", 0, kNow - kHour), false},
      {"the last instant", Notice(1, "a.png", 0, kNow), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UINotice::IsValid(c.notice, kNow), c.valid);
  }
}

TEST_F(NoticeTest, NoticesShowInTheirOrderStackedByTheirPictures) {
  Cache("https://news.example/img/one.png", 100);
  Cache("https://news.example/img/two.png", 250);
  Cache("https://news.example/img/three.png", 50);
  // Given out of order on purpose. The IOS notice has the lowest order number and would head the
  // list if the platform filter did not remove it, so three slots starting at order 1 show both
  // filtering and sorting.
  UINotice* notice = Open({Notice(3, "https://news.example/img/three.png"), Notice(1, "https://news.example/img/one.png"),
                           Notice(2, "https://news.example/img/two.png"),
                           Notice(0, "https://news.example/img/ios.png", 0, 0, "IOS")});
  ASSERT_NE(notice, nullptr);
  const auto slots = notice->Slots();
  ASSERT_EQ(slots.size(), 3U);
  EXPECT_EQ(slots[0]->Data().ORDER_BY_ASC, 1);
  EXPECT_EQ(slots[1]->Data().ORDER_BY_ASC, 2);
  EXPECT_EQ(slots[2]->Data().ORDER_BY_ASC, 3);
  EXPECT_FLOAT_EQ(slots[0]->transform().localPosition.y, 0);
  EXPECT_FLOAT_EQ(slots[1]->transform().localPosition.y, -100);
  // The offset is the sum of the pictures above: 100 for the first and 250 for the second put the
  // third slot at -350.
  EXPECT_FLOAT_EQ(slots[2]->transform().localPosition.y, -350);
  EXPECT_FLOAT_EQ(slots[1]->ImageHeight(), 250);
  // A cached picture is applied at once, so the slot has no fetch running and the notice does not
  // count as new.
  EXPECT_FALSE(slots[0]->IsFetching());
  EXPECT_FALSE(UINotice::IsNewNotice({Notice(1, "https://news.example/img/one.png")}, kNow));

  // The back key closes the list; its slots are destroyed, not pooled.
  PressBack();
  Frames(2);
  EXPECT_FALSE(gm().HasKey<UINotice>());
  EXPECT_TRUE(scene().FindObjectsOfType<UINoticeSlot>().size() <= 1U);  // the pool's idle copy
}

// The second notice has no cached picture and an address that is not http, so its slot keeps a
// height of 0. The third slot then sits at the same -100 as the second, even though its own
// picture is in the cache.
TEST_F(NoticeTest, AMissingPictureStopsTheStackBelowIt) {
  Cache("one.png", 100);
  UINotice* notice = Open({Notice(1, "one.png"), Notice(2, "ftp://elsewhere/two.png"), Notice(3, "one.png")});
  ASSERT_NE(notice, nullptr);
  const auto slots = notice->Slots();
  ASSERT_EQ(slots.size(), 3U);
  EXPECT_FLOAT_EQ(slots[1]->transform().localPosition.y, -100);
  EXPECT_FLOAT_EQ(slots[1]->ImageHeight(), 0);
  EXPECT_FLOAT_EQ(slots[2]->transform().localPosition.y, -100);
}

TEST_F(NoticeTest, WithNothingValidTheListClosesAtOnce) {
  int closed = 0;
  // One notice starts in an hour and the other ended a millisecond ago, so both fail the window
  // and nothing is left to show. The push itself still succeeds; it is `UpdateUI` that closes the
  // list, and the dispose callback runs exactly once.
  UINotice* notice = Open({Notice(1, "a.png", kNow + kHour, 0), Notice(2, "b.png", 0, kNow - 1)}, [&] { ++closed; });
  ASSERT_NE(notice, nullptr);
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UINotice>());
  EXPECT_EQ(closed, 1);
}

// The cache key is the file name without folders, host or extension, so SPRING.png from either
// host maps to the record "SPRING". Neither a different host nor a changed link makes the picture
// new again. A notice for another platform is not new even though its picture has not been cached.
TEST_F(NoticeTest, APictureCountsAsNewUntilItIsCachedWhateverItsLink) {
  NoticeData n = Notice(1, "https://cdn.example/a/SPRING.png");
  EXPECT_TRUE(UINotice::IsNewNotice({n}, kNow));
  EXPECT_FALSE(UINotice::IsNewNotice({Notice(1, "x.png", 0, 0, "IOS")}, kNow));
  Cache("https://other.example/b/SPRING.png", 30);  // the same file name shares the entry
  n.AOS_URL = "https://news.example/changed";
  EXPECT_FALSE(UINotice::IsNewNotice({n}, kNow));
  const auto record = NoticeCache::RecordPath(n.IMAGE_PATH);
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, engine::Folders::persistentData() / "SPRING");
  auto picture = NoticeCache::Read(n.IMAGE_PATH);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 600);
  EXPECT_EQ(picture->height(), 30);
}

// An entry is two files, the JSON record and the picture beside it under the same name with _IMAGE
// added. Each case damages one of them, and the entry must then be rejected as a whole, so that
// the picture is fetched anew.
TEST_F(NoticeTest, ABadCacheEntryIsDroppedSoThePictureComesAgain) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& record)> spoil;
  };
  const Case cases[] = {
      {"the picture is cut short",
       [](const auto& record) { std::filesystem::resize_file(record.string() + "_IMAGE", 20); }},
      {"the picture is gone", [](const auto& record) { std::filesystem::remove(record.string() + "_IMAGE"); }},
      {"the record does not read", [](const auto& record) { std::ofstream(record) << "{not json"; }},
      {"the record has another size",
       [](const auto& record) {
         std::ofstream(record) << R"({"WIDTH": 600, "HEIGHT": 31, "IMAGE_PATH": ")" << record.string()
                               << R"(_IMAGE"})";
       }},
      {"the record names another file",
       [](const auto& record) { std::ofstream(record) << R"({"WIDTH": 600, "HEIGHT": 30, "IMAGE_PATH": "/etc/hosts"})"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every pass writes a good entry again, which also proves that a dropped entry can be
    // replaced.
    Cache("https://cdn.example/P.png", 30);
    const auto record = *NoticeCache::RecordPath("https://cdn.example/P.png");
    c.spoil(record);
    // Read comes before Has because reading is what finds the damage and drops the entry.
    EXPECT_EQ(NoticeCache::Read("https://cdn.example/P.png"), nullptr);
    EXPECT_FALSE(NoticeCache::Has("https://cdn.example/P.png"));
  }
}

TEST_F(NoticeTest, AddressesThatWouldLeaveTheFolderAreNotCached) {
  // None of these leaves a usable plain file name. Cut at the last dot, "..png" is just "." and
  // ".png" is empty; an address ending in a slash has no file name, and a backslash separates
  // folders on Windows.
  for (const char* bad : {"https://x/..png", "https://x/.png", "https://x/", "..", "https://x/a\\b.png", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(NoticeCache::RecordPath(bad));
    EXPECT_FALSE(NoticeCache::Write(bad, engine::Image(2, 2)));
  }
  // A relative path joins the base with exactly one slash, whether or not it begins with one. A
  // full https address ignores the base, and another scheme, or a relative path without a base,
  // gives an empty address.
  EXPECT_EQ(UINoticeSlot::ImageAddress("AOS/Notice/A.png", "http://127.0.0.1:9/"), "http://127.0.0.1:9/AOS/Notice/A.png");
  EXPECT_EQ(UINoticeSlot::ImageAddress("/AOS/Notice/A.png", "http://127.0.0.1:9/"), "http://127.0.0.1:9/AOS/Notice/A.png");
  EXPECT_EQ(UINoticeSlot::ImageAddress("https://cdn.example/A.png", "http://h/"), "https://cdn.example/A.png");
  EXPECT_EQ(UINoticeSlot::ImageAddress("file:///etc/passwd", "http://h/"), "");
  EXPECT_EQ(UINoticeSlot::ImageAddress("A.png", ""), "");
}

// What counts is the calendar date, not the time elapsed: one minute after being shown at 23:59:00
// the list is due again, because midnight has passed. Building the instants from local time makes
// this hold in whatever zone the machine uses.
TEST_F(NoticeTest, TheListOpensByItselfOnceEachLocalDay) {
  const std::int64_t evening = DateTime::FromLocal(2027, 3, 14, 23, 59, 0).utcMs;
  const std::int64_t later = DateTime::FromLocal(2027, 3, 14, 23, 59, 59).utcMs;
  const std::int64_t midnight = DateTime::FromLocal(2027, 3, 15, 0, 0, 1).utcMs;
  const std::int64_t nextMonth = DateTime::FromLocal(2027, 4, 14, 12, 0, 0).utcMs;
  EXPECT_TRUE(DailyNotice::IsDue(evening));
  DailyNotice::MarkShown(evening);
  EXPECT_FALSE(DailyNotice::IsDue(later));
  EXPECT_TRUE(DailyNotice::IsDue(midnight));
  EXPECT_TRUE(DailyNotice::IsDue(nextMonth));  // the same day of another month is another day
}

}  // namespace
}  // namespace Vantor::testing
