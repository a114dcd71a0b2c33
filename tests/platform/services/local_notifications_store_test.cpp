/*
 * Runs the notification store on a clock the tests move by hand. Entries are kept in a file, so a
 * later store finds what an earlier one scheduled. DeliverDue takes out the entries whose time has
 * come, hands their texts to an external notifier program and returns them, even when that program
 * cannot be found.
 */
#include "platform/services/local_notifications_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/engine_test.h"

namespace engine {
namespace {

class LocalNotificationsTest : public testing::EngineTest {
 protected:
  std::int64_t now_ = 1'000'000;
  // Reads now_ anew on each call, so raising it moves time for stores already built.
  LocalNotificationStore::Clock clock_ = [this] { return now_; };
};

TEST_F(LocalNotificationsTest, KeepsReplacesCancelsAndOutlivesTheStore) {
  {
    LocalNotificationStore store({}, "", clock_);
    store.Schedule(4000, "Veridane", "five days", 432000);
    store.Schedule(4001, "Veridane", "ten days", 864000);
    store.Schedule(4000, "Veridane", "five days again", 10);  // same id: replaced
    store.Schedule(7, "Veridane", "at once", -5);
    EXPECT_TRUE(store.Cancel(4001));
    EXPECT_FALSE(store.Cancel(4001));
  }
  LocalNotificationStore later({}, "", clock_);
  const auto pending = later.Pending();
  // Of the four scheduled, one replaced its namesake and one was cancelled, which leaves 4000 and
  // 7.
  ASSERT_EQ(pending.size(), 2U);
  EXPECT_EQ(later.Find(4000)->text, "five days again");
  EXPECT_EQ(later.Find(4000)->fire_at, now_ + 10);
  EXPECT_EQ(later.Find(7)->fire_at, now_);  // a negative delay is now
}

TEST_F(LocalNotificationsTest, DueOnesAreShownThroughTheNotifierWithTheirTextsAsArguments) {
  // A stand-in notifier that records its arguments, one a line.
  const auto script = tempDir() / "notifier.sh";
  const auto record = tempDir() / "shown.txt";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << record.string()
                        << "'; done\n";
  // The script must be executable, or it could not be started as a program.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  {
    LocalNotificationStore store({}, script.string(), clock_);
    // This body would create a file if a shell ever ran it; it has to arrive as plain text.
    store.Schedule(1, "Title", "$(touch " + (tempDir() / "pwned").string() + ")", 5);
    store.Schedule(2, "Later", "not yet", 100);
    EXPECT_TRUE(store.DeliverDue().empty());
    // Entry 1 falls due at exactly 1000005, so an equal time already counts; entry 2 waits until
    // 1000100.
    now_ += 5;
    const auto shown = store.DeliverDue();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].id, 1);
    EXPECT_EQ(store.Pending().size(), 1U);
  }  // the store waits for its notifier

  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  // The leading "--" ends the options, so a title that starts with a dash is still read as text.
  EXPECT_EQ(text.str(), "--\nTitle\n$(touch " + (tempDir() / "pwned").string() + ")\n");
  EXPECT_FALSE(std::filesystem::exists(tempDir() / "pwned"));
}

TEST_F(LocalNotificationsTest, AMissingNotifierStillDeliversAndADamagedFileStartsEmpty) {
  LocalNotificationStore store({}, "no-such-notifier-program", clock_);
  EXPECT_FALSE(store.NotifierPath().has_value());
  store.Schedule(3, "T", "x", 0);
  EXPECT_EQ(store.DeliverDue().size(), 1U);
  // Written behind the back of a living store, which therefore has to read the file again to
  // notice.
  std::ofstream(store.file()) << "{ not a list";
  EXPECT_TRUE(store.Pending().empty());
  store.Schedule(4, "T", "y", 1);
  EXPECT_EQ(store.Pending().size(), 1U);
}

}  // namespace
}  // namespace engine
