// The PACKETs that matter, as the exact text the backend receives, key order included.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

using Json = NetworkManager::Json;
// Loads small user records, has NetworkManager build packets from them, and compares the dumped
// text, so key order, quoted against bare instants, and null against absent keys all matter. Two
// tests ask instead which mail has expired and how much time is left. The instant comes from the
// server data loaded in SetUp or is passed in, and At writes the same number into the expected
// text. This constant must therefore equal the DT in SetUp.
constexpr std::int64_t kNow = 1'700'000'000'000;

class PacketTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(dm().SetServerData(R"({"DT": 1700000000000})"));
    // Expected numbers below rest on these: a bad ending costs 1 heart, a new character adds 20
    // intimacy, and a default mail lasts 30 days.
    dm().m_ListOfValueData = {{Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING, 1},
                              {Constants::kIVALUE_TYPICAL_CHARACTER_ADD_APPEAL, 20},
                              {Constants::kIVALUE_MAIL_EXPIRE_DAYS, 30}};
  }
  // A failed ASSERT here leaves only this helper, so the test body would go on with the records it
  // had before.
  static void User(const char* json) { ASSERT_TRUE(dm().SetUserData(json)); }
  static DataManager& dm() { return DataManager::Instance(); }
  static NetworkManager& nm() { return NetworkManager::Instance(); }
  // The text with every "@" replaced by the request's instant.
  static std::string At(std::string text) {
    // Ends because the digits put in hold no "@". A quoted "@" in the expected text becomes a
    // string and a bare one a number, and the packets use both forms.
    for (auto p = text.find('@'); p != std::string::npos; p = text.find('@'))
      text.replace(p, 1, std::to_string(kNow));
    return text;
  }
};

TEST_F(PacketTest, SpendingKeysRaisesTheSpentTotalsAndGainsAddNothing) {
  User(R"({"ITEM": {"1000": 10, "2000": 4}, "CONSUME_ITEM": {"1000": 5}, "ROUND": {"CONSUME_KEY": 2}})");
  struct Case {
    std::vector<std::pair<int, int>> counts;
    const char* packet;
  };
  // The counts are new totals, not changes. Going from 10 keys to 7 spends 3, so the spent total
  // goes from 5 to 8 and the round's from 2 to 5. Clovers go from 4 to 1 with no earlier totals,
  // so both start at 3. A rise to 12 or an unchanged 4 adds no totals, and code 0 is dropped,
  // leaving an empty ITEM.
  const Case cases[] = {
      {{{1000, 7}}, R"({"ITEM":{"1000":7},"CONSUME_ITEM":{"1000":8},"ROUND":{"CONSUME_KEY":5}})"},
      {{{2000, 1}}, R"({"ITEM":{"2000":1},"CONSUME_ITEM":{"2000":3},"ROUND":{"CONSUME_CLOVER":3}})"},
      {{{1000, 12}, {2000, 4}}, R"({"ITEM":{"1000":12,"2000":4}})"},
      {{{0, 3}}, R"({"ITEM":{}})"},
  };
  for (const auto& c : cases) {
    Json items = Json::object();
    for (const auto& [code, count] : c.counts) NetworkManager::AddJson(items, code, count);
    Json packet = Json::object();
    NetworkManager::ConvertToConsumeItem(packet, items);
    EXPECT_EQ(packet.dump(), c.packet);
  }
}

TEST_F(PacketTest, TheRenewalRefundsByMailCloversFirst) {
  User(R"({"RENEWAL": 0, "EPISODE": {"1": 1, "2": 1}, "ROUND": {"SELECT": {"101": 1}},
           "EVIDENCE": {"7001": 1}})");
  // Choice 101 is listed twice and the first row counts. The clovers are 2 episodes at 80, 30 for
  // the choice and 10 for the evidence, 200 in all; the row with 99 would give 269. The 2 keys
  // come from the evidence row.
  const std::vector<LEGACY_SELECT_DATA> selects = {{101, 30}, {101, 99}};
  const std::vector<LEGACY_EVIDENCE_DATA> evidence = {{7001, 10, 2}};
  const std::string nulls =
      R"("RENEWAL":1,"COMPLETE_NORMAL_ENDING_COUNT":0,"COMPLETE_BAD_ENDING_COUNT":0,"FOLLOWING":null,)"
      R"("SIDE_FOLLOWING":null,"ROUND":null,"SYNTHESIS":null,"EPISODE":null,"EVIDENCE_PREV":null,)"
      R"("EVIDENCE":null,"TUTORIAL":null)";
  EXPECT_EQ(nm().BuildRenewalPacket(selects, evidence).dump(),
            At("{" + nulls +
               R"(,"MAIL":{"@":{"MAIL_ID":"@","TYPE":1,"TITLE":"","MESSAGE":"",)"
               R"("REWARD":[{"INDEX":2000,"QTY":200},{"INDEX":1000,"QTY":2}]}}})"));
  // Choice 555 has no row in the table and nothing else was bought, so there is no refund and the
  // MAIL key is left out entirely, while the records are still cleared.
  User(R"({"RENEWAL": 0, "ROUND": {"SELECT": {"555": 1}}})");
  EXPECT_EQ(nm().BuildRenewalPacket(selects, evidence).dump(), "{" + nulls + "}");
}

TEST_F(PacketTest, SavingThePositionSendsListsOnlyWhenTheyHoldSomething) {
  User("{}");
  FOLLOWING_DATA f;
  f.INDEX = 12;
  f.TYPE = 1;
  f.SCRIPT_INDEX = 5;
  // The second argument picks the record: false writes FOLLOWING, true SIDE_FOLLOWING. The empty
  // lists are absent here rather than sent as empty objects.
  EXPECT_EQ(nm().BuildSaveStoryPacket(f, false, kNow).dump(),
            R"({"FOLLOWING":{"INDEX":12,"TYPE":1,"SCRIPT_INDEX":5,"BAD_INDEX":0,"BAD_SCRIPT_INDEX":0,)"
            R"("NEXT_DIR_INDEX":0}})");
  // A list of ids becomes an object keyed by id with the instant as its value. The DT inside
  // INTIMACY is a string here, whereas finishing a story sends it as a number.
  f.CUT_SCENE = {22};
  f.INTIMACY = {{3, 7}};
  EXPECT_EQ(
      nm().BuildSaveStoryPacket(f, true, kNow).dump(),
      At(R"({"SIDE_FOLLOWING":{"INDEX":12,"TYPE":1,"SCRIPT_INDEX":5,"BAD_INDEX":0,"BAD_SCRIPT_INDEX":0,)"
         R"("NEXT_DIR_INDEX":0,"CUT_SCENE":{"22":@},"INTIMACY":{"3":7,"DT":"@"}}})"));
}

TEST_F(PacketTest, FinishingAStoryMovesTheEpisodeIntoTheRound) {
  // Intimacy 95 plus the episode's 10 is held at the top of the last range, 100. That is level 3,
  // the level outfit 301 asks of character 3, so the unowned outfit comes along in CLOTHES.
  dm().m_ListOfIntimacy = {{1, 0, 19}, {2, 20, 49}, {3, 50, 100}};
  CHAR_CLOTH_DATA outfit;
  outfit.INDEX = 301;
  outfit.CHAR_CODE = 3;
  outfit.INTIMACY_LEVEL = 3;
  dm().m_ListOfClothesData = {outfit};
  DIRECTION_SEQ_DATA d;
  d.INDEX = 12;
  d.NEXT_SCEN_NUMBER = 4;

  // With no choices or intimacy in the episode, SELECT and INTIMACY are left out, but
  // COMPLETE_STORY is still sent as an empty object. MAIN_INDEX is taken from NEXT_SCEN_NUMBER.
  User(R"({"FOLLOWING": {"INDEX": 12}})");
  EXPECT_EQ(nm().BuildFinishStoryPacket(d, kNow).dump(),
            R"({"FOLLOWING":null,"ROUND":{"MAIN_INDEX":4,"COMPLETE_STORY":{}}})");

  User(R"({"INTIMACY": {"3": 95}, "FOLLOWING": {"INDEX": 12, "SELECT": {"102": 1}, "INTIMACY": {"3": 10}}})");
  EXPECT_EQ(nm().BuildFinishStoryPacket(d, kNow).dump(),
            At(R"({"FOLLOWING":null,"ROUND":{"MAIN_INDEX":4,"COMPLETE_STORY":{},"SELECT":{"102":@}},)"
               R"("INTIMACY":{"3":100,"DT":@},"CLOTHES":{"301":@}})"));
}

TEST_F(PacketTest, AnEndingWithAnEmptyRoundSendsNoCompletedStories) {
  // The round has a cut scene but no completed story. The cut scene moves to SYNTHESIS, while
  // story 12 of the episode is not sent, since the round's own list is empty. Both completion
  // counts go up by one.
  User(R"({"COMPLETE_NORMAL_ENDING_COUNT": 1, "SYNTHESIS": {"COMPLETE_COUNT": 2},
           "ROUND": {"CUT_SCENE": {"21": 1}}, "FOLLOWING": {"COMPLETE_STORY": {"12": 1}}})");
  BASE_DIRECTION_SEQ_DATA e;
  e.INDEX = 9301;
  e.TYPE = 93;
  EXPECT_EQ(nm().BuildResetMainStoryPacket(e, kNow).dump(),
            At(R"({"FOLLOWING":null,"ROUND":null,"SYNTHESIS":{"COMPLETE_COUNT":3,"CUT_SCENE":{"21":@}},)"
               R"("LAST_ENDING_TYPE":93,"COMPLETE_NORMAL_ENDING_COUNT":2})"));
}

TEST_F(PacketTest, PayingForABadEndingStartsTheHeartClockOnlyWhenItIsNotRunning) {
  const std::string head = R"({"ROUND":{"COMPLETE_STORY":{"9401":@}},)"
                           R"("FOLLOWING":{"BAD_INDEX":0,"BAD_SCRIPT_INDEX":0,"SCRIPT_INDEX":1},)"
                           R"("COMPLETE_BAD_ENDING_COUNT":1,)";
  // Item and price of 0 mean the configured heart cost: 3 hearts become 2, the log says
  // SpendHeart, and the instant is sent as the new CONSUME_DT in place of the stored 5.
  User(R"({"ITEM": {"1001": 3}, "HEART": {"CONSUME_DT": 5}})");
  EXPECT_EQ(nm().BuildBadEndingPacket(9401, 0, 0, kNow).dump(),
            At(head + R"("HEART":{"CONSUME_DT":"@"},"ITEM":{"1001":2},"CONSUME_ITEM":{"1001":1},)"
                      R"("LOG":{"TAG":"SpendHeart","KEY":1001,"VALUE":1,"DT":@,"REWARD":null}})"));
  // Going from 2 hearts to 1 sends no HEART, so the packet leaves the stored CONSUME_DT alone.
  // Naming the item and its price turns the log's tag into SpendItem.
  User(R"({"ITEM": {"1001": 2}, "HEART": {"CONSUME_DT": 5}})");
  EXPECT_EQ(nm().BuildBadEndingPacket(9401, 1001, 1, kNow).dump(),
            At(head + R"("ITEM":{"1001":1},"CONSUME_ITEM":{"1001":1},)"
                      R"("LOG":{"TAG":"SpendItem","KEY":1001,"VALUE":1,"DT":@,"REWARD":null}})"));
}

TEST_F(PacketTest, DecliningAfterABadEndingEndsTheRoundWithIt) {
  User(R"({"COMPLETE_BAD_ENDING_COUNT": 2, "ROUND": {"COMPLETE_STORY": {"11": 1}},
           "FOLLOWING": {"COMPLETE_STORY": {"12": 1}, "SELECT": {"102": 1}}})");
  // Completed stories are gathered in a fixed order: the round's 11, the ending 9401, then the
  // episode's 12. Their text order is part of the check.
  EXPECT_EQ(nm().BuildFailureBadEndingPacket(9401, kNow).dump(),
            At(R"({"FOLLOWING":null,"ROUND":{"MAIN_INDEX":1,"SELECT":null,"COMPLETE_STORY":null,)"
               R"("CUT_SCENE":null,"PlayTime":null,"ConsumeClover":null,"ConsumeKey":null},)"
               R"("SYNTHESIS":{"COMPLETE_STORY":{"11":@,"9401":@,"12":@},"SELECT":{"102":@}},)"
               R"("COMPLETE_BAD_ENDING_COUNT":3,"LAST_ENDING_TYPE":94})"));
  // Building this packet also changes the client's own records: the ending counts as completed in
  // the round before any answer is merged.
  EXPECT_TRUE(dm().HasRoundCompleteStory(9401));
}

TEST_F(PacketTest, ExpiredMailAndMailOutsideItsWindowAreCleared) {
  constexpr std::int64_t kDay = 86'400'000;
  // A mail's id is its creation instant. The first is 1,000 seconds old and stays; the second is
  // over 115 days old and goes. The third is as old, but type 1 has no age limit. The fourth is
  // past its EDDT and the fifth has not reached its STDT, so both are cleared.
  User(At(R"({"MAIL": {
    "1699999000000": {"TYPE": 0},
    "1690000000000": {"TYPE": 0},
    "1690000000001": {"TYPE": 1},
    "1690000000002": {"TYPE": 2, "EDDT": 1699000000000},
    "1699999000001": {"TYPE": 1, "STDT": 1700500000000}}})")
           .c_str());
  EXPECT_EQ(nm().ExpiredMailIds(kNow),
            (std::vector<std::int64_t>{1690000000000, 1690000000002, 1699999000001}));
  const auto later = nm().ExpiredMailIds(1699999000000 + 30 * kDay + 1000);
  EXPECT_NE(std::find(later.begin(), later.end(), 1699999000000), later.end())
      << "a default mail lasts 30 days";
}

TEST_F(PacketTest, AMailRewardOfAnOwnedCharacterAddsNoIntimacy) {
  User(R"({"ITEM": {"2000": 4}, "CHARACTER": {"1": 1}, "INTIMACY": {"3": 10}})");
  MAIL_DATA mail;
  mail.MAIL_ID = 42;
  mail.OPEN_DT = 7;
  // Character 1 is owned already, so it is stamped again without an INTIMACY entry. Clovers go
  // from 4 to 9, and a mail with an OPEN_DT gets no new one.
  EXPECT_EQ(nm().BuildObtainMailPacket({mail}, {{1, 1}, {2000, 5}}, kNow).dump(),
            At(R"({"MAIL":{"42":{"OBTAIN_DT":@}},"ITEM":{"2000":9},"CHARACTER":{"1":@,"DT":@},)"
               R"("LOG":{"TAG":"ObtainMail","DT":@,"REWARD":[{"INDEX":1,"QTY":1},{"INDEX":2000,"QTY":5}],)"
               R"("KEY":null,"VALUE":null}})"));
  // An unopened mail is marked opened and obtained at once. Character 3 is new to the account, so
  // its stored intimacy of 10 rises by 20 to 30.
  mail.OPEN_DT = 0;
  EXPECT_EQ(
      nm().BuildObtainMailPacket({mail}, {{3, 1}}, kNow).dump(),
      At(R"({"MAIL":{"42":{"OBTAIN_DT":@,"OPEN_DT":@}},"CHARACTER":{"3":@,"DT":@},)"
         R"("INTIMACY":{"3":30,"DT":@},)"
         R"("LOG":{"TAG":"ObtainMail","DT":@,"REWARD":[{"INDEX":3,"QTY":1}],"KEY":null,"VALUE":null}})"));
}

TEST_F(PacketTest, RemainingTimesOfMailAndInvestigation) {
  User(R"({"INVESTIGATION_DT": "1699999990000"})");
  dm().m_ListOfValueData.push_back({Constants::kIVALUE_INVESTIGATION_DELAY, 60});
  EXPECT_FLOAT_EQ(nm().GetInvestigationRemainTime(), 50.0F) << "started 10 s ago with a 60 s delay";
  MAIL_DATA mail;
  // One day old, so a default mail has 29 of its 30 days left, in seconds. The same mail as Expire
  // goes by EDDT instead and has 5 seconds, and as InApp it gives 0 although EDDT is set.
  mail.MAIL_ID = kNow - 86'400'000;
  mail.EDDT = kNow + 5000;
  mail.TYPE = kMAIL_TYPE::Default;
  EXPECT_DOUBLE_EQ(nm().GetMailRemainTime(mail), 29 * 86400.0);
  mail.TYPE = kMAIL_TYPE::Expire;
  EXPECT_DOUBLE_EQ(nm().GetMailRemainTime(mail), 5.0);
  mail.TYPE = kMAIL_TYPE::InApp;
  EXPECT_DOUBLE_EQ(nm().GetMailRemainTime(mail), 0.0);
}

}  // namespace
}  // namespace Vantor
