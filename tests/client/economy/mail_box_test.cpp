// The mail box over the demo content and the backend: the clean-up of dead mail on opening, the
// order and counter, opening, collecting one and all, deleting, and the texts of remaining life.

#include <gtest/gtest.h>

#include "client/core/text_format.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/mail_rules.h"
#include "client/economy/ui_mail.h"
#include "client/economy/ui_mail_popup.h"
#include "tests/client/economy/economy_fixture.h"

namespace Vantor::testing {
namespace {

// One day in milliseconds: 24 * 60 * 60 * 1000.
constexpr std::int64_t kDay = 86'400'000;

class MailBoxTest : public EconomyTest {
 protected:
  // Mails relative to the test's server clock.
  std::string Mail(std::int64_t id, int type, const std::string& reward, std::int64_t eddt = 0) const {
    // Gives one member of the MAIL object, so callers join several with commas inside the braces.
    // The id also serves as the mail's sending time: a test makes a mail two days old by passing
    // now - 2 * kDay. An eddt of 0 is for mails without an end of their own.
    return "\"" + std::to_string(id) + R"(": {"MAIL_ID": )" + std::to_string(id) + R"(, "TYPE": )" +
           std::to_string(type) + R"(, "TITLE": "T)" + std::to_string(id) + R"(", "MESSAGE": "M", "EDDT": )" +
           std::to_string(eddt) + R"(, "REWARD": [)" + reward + "]}";
  }
  // Tests read this once and derive ids and end times from that one value, so expected ids still
  // match after the clock has moved.
  std::int64_t Now() const { return server_ms_.load(); }
  UIMail* Open() {
    auto* box = gm().Push<UIMail>(Constants::kPREFAB_UI_MAIL);
    // Opening the box starts the deletion of dead mail, and this waits for the backend's answer,
    // so callers see the list after the clean-up. EXPECT is used because a gtest ASSERT cannot
    // return from a function with a result.
    EXPECT_TRUE(Settle());
    Frames(1);
    return box;
  }
  // Slots() need not be in screen order, so the slots are sorted by object name first. Names
  // compare as text, not as numbers.
  static std::vector<std::int64_t> ShownIds(const UIMail& box) {
    std::vector<std::pair<std::string, std::int64_t>> named;
    for (const UIMailSlot* slot : box.Slots()) named.emplace_back(slot->gameObject().name(), slot->Mail().MAIL_ID);
    std::sort(named.begin(), named.end());  // the grid's order
    std::vector<std::int64_t> ids;
    for (const auto& [name, id] : named) ids.push_back(id);
    return ids;
  }
};

TEST_F(MailBoxTest, OpeningDeletesDeadMailAndListsTheNewestFirstWithTheCounter) {
  const std::int64_t now = Now();
  const std::string clover = R"({"INDEX": 2000, "QTY": 10})";
  // In order: a default mail at the age limit, an older purchase mail, a young default mail, a
  // timed mail that ended a second ago, and a timed mail with two days left.
  SignInWith(R"("ITEM": {"2000": 0}, "MAIL": {)" + Mail(now - 30 * kDay, 0, clover) + ", " +
             Mail(now - 40 * kDay, 1, clover) + ", " + Mail(now - 2 * kDay, 0, clover) + ", " +
             Mail(now - kDay, 2, clover, now - 1000) + ", " + Mail(now - 3 * kDay, 2, "", now + 2 * kDay) + "}");
  // Signing in alone deletes nothing; the drop to three below comes from opening the box.
  ASSERT_EQ(MailCount(), 5);
  UIMail* box = Open();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsWindowShown());
  // Exactly thirty days old, and a timed mail past its end, are gone; the purchase mail stays.
  EXPECT_EQ(MailCount(), 3);
  const auto ids = ShownIds(*box);
  ASSERT_EQ(ids.size(), 3U);
  // What the client merged from the deletion's reply must equal a complete new read from the
  // backend.
  EXPECT_EQ(Records(), FreshRecords());
  EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()),
            (std::set<std::int64_t>{now - 40 * kDay, now - 2 * kDay, now - 3 * kDay}));
  // The grid shows the list's last mail first.
  EXPECT_EQ(ids.front(), dm().UserData().MAIL.back().MAIL_ID);
  for (const UIMailSlot* slot : box->Slots()) {
    if (slot->Mail().TYPE == kMAIL_TYPE::InApp) {
      EXPECT_EQ(slot->Expire(), "");
    } else if (slot->Mail().TYPE == kMAIL_TYPE::Default) {
      // Two of the thirty days are used up and a little time has passed since, so just under 28
      // days remain, and whole days are rounded down to 27.
      EXPECT_EQ(slot->Expire(), FormatText(Bundle(MailRules::kTEXT_DAYS), {"27"}));
    }
  }
  EXPECT_EQ(box->Slots().size(), 3U);
  (void)ids;
}

TEST_F(MailBoxTest, CollectAllSumsTheRewardsAndToastsTheClovers) {
  const std::int64_t now = Now();
  // The three purchase mails hold 10 + 20 + 30 = 60 clovers, which with the 5 in hand makes the 65
  // expected later. The fourth has no reward and stays unread.
  SignInWith(R"("ITEM": {"2000": 5}, "MAIL": {)" + Mail(now - 3000, 1, R"({"INDEX": 2000, "QTY": 10})") + ", " +
             Mail(now - 2000, 1, R"({"INDEX": 2000, "QTY": 20})") + ", " +
             Mail(now - 1000, 1, R"({"INDEX": 2000, "QTY": 30})") + ", " + Mail(now - 500, 0, "") + "}");
  UIMail* box = Open();
  ASSERT_NE(box, nullptr);
  box->OnBtnObtainAll();
  auto* popup = gm().GetObject<UIMailPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State(), UIMailPopup::kSTATE::ObtainAttach);
  // Three mails give a single item, because rewards are summed per item code before they are
  // shown.
  ASSERT_EQ(popup->Items().size(), 1U);
  EXPECT_EQ(popup->Items()[0]->Quantity(), FormatText(Bundle(UIMailAttachItem::kTEXT_QTY), {"60"}));
  EXPECT_EQ(popup->Items()[0]->Icon(), "ITEM_2000");
  popup->OnBtnConfirm();
  ASSERT_TRUE(Settle());
  Frames(2);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_CLOVER), 65);
  EXPECT_EQ(ToastText(), FormatText(Bundle(UIMailPopup::kTEXT_CLOVER_TOAST), {"60"}));
  EXPECT_FALSE(gm().HasKey<UIMailPopup>());
  EXPECT_EQ(Records(), FreshRecords());

  // Nothing is left to collect; the collected ones and the read one without rewards can go.
  box->OnBtnObtainAll();
  EXPECT_FALSE(gm().HasKey<UIMailPopup>());
  for (UIMailSlot* slot : box->Slots()) {
    if (slot->Mail().REWARD.empty()) slot->OnBtnShow();  // read, it has nothing to collect
  }
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(gm().HasKey<UIMailPopup>());
  EXPECT_FALSE(gm().GetObject<UIMailPopup>()->IsAttachShown());
  gm().GetObject<UIMailPopup>()->OnBtnConfirm();  // nothing to collect: it closes
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIMailPopup>());
  // This takes the three collected mails and the one just read, so the count goes from four to
  // zero.
  box->OnBtnRemoveAll();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MailCount(), 0);
  EXPECT_EQ(box->Slots().size(), 0U) << "the merge refreshed the box";
  EXPECT_EQ(Records(), FreshRecords());
}

TEST_F(MailBoxTest, ADetailCollectsThenDeletesAndADeadMailIsRemovedInsteadOfOpened) {
  const std::int64_t now = Now();
  SignInWith(R"("ITEM": {"1000": 1}, "MAIL": {)" + Mail(now - 1000, 1, R"({"INDEX": 1000, "QTY": 4})") + ", " +
             Mail(now - 500, 2, "", now + 60'000) + "}");
  UIMail* box = Open();
  ASSERT_EQ(box->Slots().size(), 2U);
  // The slot order is not assumed here; the mail with the keys is the only purchase mail of the
  // two.
  UIMailSlot* keys = box->Slots()[0]->Mail().TYPE == kMAIL_TYPE::InApp ? box->Slots()[0] : box->Slots()[1];
  keys->OnBtnShow();
  ASSERT_TRUE(Settle());
  auto* popup = gm().GetObject<UIMailPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(dm().GetMailData(keys->Mail().MAIL_ID)->OPEN_DT, 0);
  // Delete before collecting is refused.
  popup->OnBtnCancel();
  Frames(2);
  EXPECT_EQ(ToastText(), Bundle(UIMailPopup::kTEXT_COLLECT_FIRST));
  EXPECT_EQ(MailCount(), 2);
  popup->OnBtnConfirm();
  ASSERT_TRUE(Settle());
  // One key at sign-in plus four from the mail.
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 5);
  EXPECT_FALSE(popup->IsAttachShown());
  popup->OnBtnCancel();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MailCount(), 1);
  EXPECT_FALSE(gm().HasKey<UIMailPopup>());

  // The timed mail runs out while the box is open: opening it removes it.
  SetFrameTime(1);
  // 120 frames of one second each pass the 60 seconds this mail had left. The normal frame time is
  // restored right after, so later waits run at the usual pace.
  Frames(120);
  SetFrameTime(1.0 / 60);
  ASSERT_EQ(box->Slots().size(), 1U) << "the list was rebuilt by the merge";
  // Slots are fetched from the box again, since the rebuild may have replaced those that earlier
  // pointers such as keys refer to.
  box->Slots()[0]->OnBtnShow();
  ASSERT_TRUE(Settle());
  Frames(2);
  EXPECT_EQ(MailCount(), 0);
  EXPECT_FALSE(gm().HasKey<UIMailPopup>());
  EXPECT_EQ(ToastText(), Bundle(51033));
  EXPECT_TRUE(box->Slots().empty());
  EXPECT_EQ(Records(), FreshRecords());
}

// ---- rules on their own ----

class MailRuleTest : public EconomyTest {};

TEST_F(MailRuleTest, RemainingLifeReadsInDaysHoursOrMinutes) {
  // Values are in seconds, and the largest unit that fits is used, rounded down: 90 minutes reads
  // as 1 hour and 25 hours as 1 day. Zero falls through to minutes.
  const std::pair<double, std::string> cases[] = {
      {90 * 60, FormatText(Bundle(MailRules::kTEXT_HOURS), {"1"})},
      {59 * 60, FormatText(Bundle(MailRules::kTEXT_MINUTES), {"59"})},
      {25 * 3600, FormatText(Bundle(MailRules::kTEXT_DAYS), {"1"})},
      {0, FormatText(Bundle(MailRules::kTEXT_MINUTES), {"0"})},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MailRules::RemainText(seconds), text) << seconds;
}

TEST_F(MailRuleTest, RewardsSumPerCodeAndOutfitsShowAsOneIconWithoutCharacters) {
  MAIL_DATA a;
  // In each triple the second number is the item code and the third the quantity. Code 2000 is in
  // both mails and adds up to 10 + 20 = 30; the others occur once.
  a.REWARD = {{0, 2000, 10}, {0, 6012, 1}, {0, 3, 1}};
  MAIL_DATA b;
  b.REWARD = {{0, 2000, 20}, {0, 6013, 1}, {0, 1000, 2}};
  const auto sum = MailRules::SumRewards({&a, &b});
  EXPECT_EQ(sum, (MailRules::RewardMap{{2000, 30}, {6012, 1}, {3, 1}, {6013, 1}, {1000, 2}}));
  // The icon check below means something only if the demo lists both codes as outfits.
  ASSERT_TRUE(dm().IsClothes(6012) && dm().IsClothes(6013)) << "the demo's outfits";
  // Outfits 6012 and 6013 merge into one icon entry with quantity 2, the character with code 3 is
  // left out, and plain items keep their sums.
  EXPECT_EQ(MailRules::ShownRewards(sum, dm()),
            (MailRules::RewardMap{{2000, 30}, {1000, 2}, {Constants::kITEM_CLOTHES_ICON, 2}}));
}

}  // namespace
}  // namespace Vantor::testing
