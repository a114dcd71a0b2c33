/*
 * Checks the questions the game asks about records that are already loaded: owned items, progress,
 * mail texts, time of day, illustrations, outfits, intimacy, shop and evidence. A test fills the
 * user record through SetUserData or directly through u(), sets the tables it needs as plain
 * lists, and compares the answers. Language, time, texts and popups come from the fixture's hooks,
 * so changing a fixture member changes the next answer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "tests/client/data/data_fixture.h"
#include "tests/support/scoped_time_zone.h"

namespace Vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class QueriesTest : public DataTest {
 protected:
  // Gives direct access to the live record, so a test can change one field without sending a whole
  // answer.
  USER_DATA& u() { return dm().UserData(); }
};

TEST_F(QueriesTest, HasItemOffersTheShopOnAShortage) {
  ASSERT_TRUE(dm().SetUserData(R"({"ITEM": {"1000": 2, "2000": 50, "1001": 0}})"));
  EXPECT_TRUE(dm().HasItem(Constants::kITEM_KEY, 2, true));
  // Asking for 0 of an item whose row holds 0 passes. The ad remover below has no row at all, and
  // for it even 0 fails.
  EXPECT_TRUE(dm().HasItem(Constants::kITEM_HEART, 0, true));
  EXPECT_TRUE(popups.empty());

  struct Case {
    int code;
    int qty;
    int text;
  };
  // Keys and clovers miss by exactly one, 3 against 2 and 51 against 50. They have their own
  // shortage texts; the other items pass text 0.
  for (const Case& c : {Case{Constants::kITEM_KEY, 3, 51016}, Case{Constants::kITEM_CLOVER, 51, 51019},
                        Case{Constants::kITEM_HEART, 1, 0}, Case{Constants::kITEM_REMOVE_AD, 0, 0}}) {
    SCOPED_TRACE(c.code);
    popups.clear();
    EXPECT_FALSE(dm().HasItem(c.code, c.qty, true));
    EXPECT_THAT(popups, ElementsAre(c.text));
  }
  // Showing the offer must not open the shop; that waits for the confirm callback.
  EXPECT_EQ(shopOpened, 0);
  // Calling an empty std::function throws, so the callback is checked first.
  ASSERT_TRUE(popupConfirm);
  popupConfirm();
  EXPECT_EQ(shopOpened, 1) << "confirming opens the shop on its package tab";

  popups.clear();
  // With the last argument false the answer is the same, but no popup appears.
  EXPECT_FALSE(dm().HasItem(Constants::kITEM_KEY, 3, false));
  EXPECT_TRUE(popups.empty());
}

TEST_F(QueriesTest, ProgressQueries) {
  ASSERT_TRUE(dm().SetUserData(R"({
    "ROUND": {"SELECT": {"101": 1}, "CUT_SCENE": {"7": 1, "0": 1}, "COMPLETE_STORY": {"1001": 1}},
    "SYNTHESIS": {"SELECT": {"300": 1, "101": 1}, "CUT_SCENE": {"9": 1}, "COMPLETE_STORY": {"1051": 1}},
    "FOLLOWING": {"INDEX": 0, "CUT_SCENE": {"8": 1}}})"));
  // HasSelect looks in both the round and the synthesis record, while HasRoundSelect leaves out
  // synthesis, so 300 shows the difference.
  EXPECT_TRUE(dm().HasSelect(101) && dm().HasSelect(300) && !dm().HasSelect(5));
  EXPECT_TRUE(dm().HasRoundSelect(101) && !dm().HasRoundSelect(300));
  // The record does contain the key "0", so the query itself has to refuse it.
  EXPECT_FALSE(dm().HasRoundCutScene(0)) << "cut scene 0 is none";
  EXPECT_TRUE(dm().HasCutScene(7) && dm().HasCutScene(9));
  EXPECT_FALSE(dm().HasCutScene(8)) << "the following record counts only while a direction is in progress";
  // Only the index changes; cut scene 8 was in the record all along.
  u().FOLLOWING.INDEX = 1004;
  EXPECT_TRUE(dm().HasCutScene(8));
  EXPECT_TRUE(dm().HasCompleteStory(1001) && dm().HasCompleteStory(1051));
  EXPECT_FALSE(dm().HasRoundCompleteStory(1051));
  // The round holds 101 and the synthesis record holds 300 and 101. Adding up the two lists would
  // give 3.
  EXPECT_EQ(dm().GetSelectedImageCount([](int i) { return i == 101 || i == 300; }), 2) << "101 counts once";
}

// The lookup tries the mail's entry for the current language first. Without a match, title and
// message fall back to the first entry, but the URL falls back to the mail's own.
TEST_F(QueriesTest, MailTextsFollowTheLanguage) {
  ASSERT_TRUE(dm().SetUserData(R"({"MAIL": {
    "1": {"TITLE": "own", "MESSAGE": "own body", "OpenURL": "own://"},
    "2": {"TITLE": "own", "LOCALIZATION": [{"LANGUAGE": "Korean", "TITLE": "ko", "MESSAGE": "ko body", "OPEN_URL": "ko://"}]},
    "3": {"TITLE": "own", "OpenURL": "own://", "LOCALIZATION": [
      {"LANGUAGE": "Korean", "TITLE": "ko", "MESSAGE": "ko body", "OPEN_URL": "ko://"},
      {"LANGUAGE": "English", "TITLE": "en", "MESSAGE": "en body", "OPEN_URL": "en://"}]}}})"));
  struct Case {
    std::int64_t id;
    const char* language;
    const char* title;
    const char* message;
    const char* url;
  };
  for (const Case& c :
       {Case{1, "English", "own", "own body", "own://"}, Case{2, "English", "ko", "ko body", ""},
        Case{3, "English", "en", "en body", "en://"}, Case{3, "Korean", "ko", "ko body", "ko://"},
        Case{3, "Japanese", "ko", "ko body", "own://"}}) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.language);
    language = c.language;
    const MAIL_DATA* mail = dm().GetMailData(c.id);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(dm().GetMailTitle(*mail), c.title);
    EXPECT_EQ(dm().GetMailMessage(*mail), c.message);
    EXPECT_EQ(dm().GetMailOpenURL(*mail), c.url);
  }
  EXPECT_EQ(dm().GetMailData(4), nullptr);
}

// The offer needs a complete count of 0 and a main index inside a window: 3 is too early, 4 and 8
// are fine, 10 is too late. At 9 it still stands, unless a following record is in progress.
TEST_F(QueriesTest, SpecialPackageWindow) {
  struct Case {
    int completeCount;
    int mainIndex;
    int following;
    bool buyable;
  };
  for (const Case& c :
       {Case{0, 3, 0, false}, Case{0, 4, 0, true}, Case{0, 4, 1004, true}, Case{0, 8, 0, true},
        Case{0, 9, 0, true}, Case{0, 9, 1009, false}, Case{0, 10, 0, false}, Case{1, 5, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.completeCount << " " << c.mainIndex << " " << c.following);
    u().SYNTHESIS.COMPLETE_COUNT = c.completeCount;
    u().ROUND.MAIN_INDEX = c.mainIndex;
    u().FOLLOWING.INDEX = c.following;
    EXPECT_EQ(dm().IsSpecialPackageBuyable(), c.buyable);
  }
}

TEST_F(QueriesTest, NightTime) {
  const engine::testing::ScopedTimeZone utc("UTC");  // the hours below are on the device's clock
  constexpr std::int64_t kDay = 1700006400000;  // a midnight, universal time
  constexpr std::int64_t kMin = 60000;
  struct Case {
    std::int64_t at;
    bool night;
  };
  // Night runs from 19:00 up to 7:00, so the rows sit a minute before and exactly on both limits.
  // The negative times lie before 1970: one minute before it is 23:59 and twelve hours before it
  // is noon, which fails if a negative remainder is used as the hour.
  for (const Case& c : {Case{kDay + (6 * 60 + 59) * kMin, true}, Case{kDay + 7 * 60 * kMin, false},
                        Case{kDay + (18 * 60 + 59) * kMin, false}, Case{kDay + 19 * 60 * kMin, true},
                        Case{kDay, true}, Case{-kMin, true}, Case{-12 * 60 * kMin, false}}) {
    SCOPED_TRACE(c.at);
    now = c.at;
    EXPECT_EQ(dm().IsNightSehui(), c.night);
  }
}

TEST_F(QueriesTest, IllustrationIndexesAndSharing) {
  struct Case {
    int type;
    int scene;
    int index;
  };
  // The indexes behave like joined digits, not sums. Types 1, 2 and 90 give 910 and the scene
  // padded to two digits, so 5 becomes 91005 and 123 becomes 910123. Types 91, 93 and 94 give 9000
  // and the bare scene, so 12 becomes 900012. Scene 123456 would make 9000123456, which is too
  // large for an int, and gives 0, as does a negative scene.
  for (const Case& c :
       {Case{1, 5, 91005}, Case{1, 12, 91012}, Case{93, 5, 90005}, Case{93, 12, 900012}, Case{91, 1, 90001},
        Case{94, 3, 90003}, Case{90, 3, 91003}, Case{2, 123, 910123}, Case{93, 123456, 0}, Case{1, -1, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.scene);
    BASE_DIRECTION_SEQ_DATA row;
    row.TYPE = c.type;
    row.SCEN_NUMBER = c.scene;
    EXPECT_EQ(DataManager::GetIllustIndex(row), c.index);
  }
  ASSERT_TRUE(dm().SetUserData(R"({"TWITTER_SHARED": {"91005": 1}, "INSTAGRAM_SHARED": {"1051": 1}})"));
  BASE_DIRECTION_SEQ_DATA story;
  story.INDEX = 1005;
  story.TYPE = 1;
  story.SCEN_NUMBER = 5;
  BASE_DIRECTION_SEQ_DATA ending;
  ending.INDEX = 1051;
  ending.TYPE = 93;
  ending.SCEN_NUMBER = 1;
  // Type 1 with scene 5 gives illustration 91005, which is in the Twitter list. The row's own
  // index, 1005, is in none.
  EXPECT_TRUE(dm().HasTwitterShared(story));
  EXPECT_FALSE(dm().HasFacebookShared(story));
  EXPECT_TRUE(dm().HasInstagramShared(ending)) << "the row's own index counts too";
  // The ending's illustration is 90001 and its own index is 1051; the Twitter list holds neither.
  EXPECT_FALSE(dm().HasTwitterShared(ending));
}

TEST_F(QueriesTest, OutfitQueries) {
  dm().m_ListOfIntimacy = {{1, 0, 19}, {2, 20, 49}, {3, 50, 99}};
  // The last two columns matter here: the default flag, then the intimacy level that unlocks the
  // outfit, with 0 for none. The second column is the character.
  dm().m_ListOfClothesData = {
      {3001, 3, 1, 0, 0}, {3002, 3, 2, 1, 0}, {3003, 3, 3, 2, 0}, {3004, 3, 4, 0, 2},
      {3005, 3, 5, 0, 3}, {3006, 3, 6, 0, 1}, {4001, 4, 1, 1, 0},
  };
  ASSERT_TRUE(dm().SetUserData(R"({"CLOTHES": {"3006": 1}, "INTIMACY": {"3": 15}})"));
  EXPECT_TRUE(dm().IsClothes(3004));
  EXPECT_FALSE(dm().IsClothes(9999));
  EXPECT_TRUE(dm().HasClothes(3006));
  // Character 0 stands for no filter and returns all seven rows.
  EXPECT_EQ(dm().GetClothesList(0).size(), 7u);
  ASSERT_EQ(dm().GetClothesList(4).size(), 1u);
  EXPECT_EQ(dm().GetClothesList(4)[0]->INDEX, 4001);
  EXPECT_EQ(dm().GetDefaultClothes(3), 3002) << "the first row flagged exactly 1";
  // Unlike the single lookup above, the list also takes the row flagged 2.
  EXPECT_THAT(dm().GetDefaultClothesList(3), ElementsAre(3002, 3003));
  EXPECT_EQ(dm().GetDefaultClothes(7), 0);

  // 15 points is level 1 (3006 is owned); 15 + 10 reaches level 2; 15 + 40 level 3.
  EXPECT_THAT(dm().GetNewIntimacyClothesList(3, 0), IsEmpty());
  // The second argument is a gain added to the current points. Outfit 3006 needs only level 1 but
  // is already owned, so it isn't offered as new.
  EXPECT_THAT(dm().GetNewIntimacyClothesList(3, 10), ElementsAre(3004));
  EXPECT_THAT(dm().GetNewIntimacyClothesList(3, 40), ElementsAre(3004, 3005));
  EXPECT_THAT(dm().GetNewIntimacyClothesList(4, 1000), IsEmpty()) << "no outfit with a level of 0";
  EXPECT_FALSE(dm().IsBoughtCharacter(3));
}

TEST_F(QueriesTest, IntimacyLevelsAndGauge) {
  dm().m_ListOfIntimacy = {{1, 0, 19},    {2, 20, 49},   {3, 50, 99},   {4, 100, 149}, {5, 150, 199},
                           {6, 200, 249}, {7, 250, 299}, {8, 300, 349}, {9, 350, 399}, {10, 400, 500}};
  EXPECT_EQ(dm().GetIntimacyLevel(0), 1);
  EXPECT_EQ(dm().GetIntimacyLevel(49), 2);
  // The last row ends at 500, so without a fallback this amount would match no level.
  EXPECT_EQ(dm().GetIntimacyLevel(9999), 10) << "beyond every row: the top level";
  EXPECT_EQ(dm().GetMaxIntimacyExp(), 500);
  EXPECT_FLOAT_EQ(dm().GetIntimacyFillAmount(500), 1.0f);
  EXPECT_FLOAT_EQ(dm().GetIntimacyFillAmount(9999), 1.0f);
  // Two levels per gauge point: 125/500 = 0.25 is a quarter past the second half-stretch.
  EXPECT_FLOAT_EQ(dm().GetIntimacyFillAmount(125), 0.5f);
  dm().m_ListOfIntimacy.clear();
  EXPECT_FLOAT_EQ(dm().GetIntimacyFillAmount(10), 0.0f) << "no table, no fill, no division by zero";
  dm().m_ListOfIntimacy = {{1, 0, 9}, {2, 10, 40}};
  // With two rows the fill is the plain share, 10 of 40.
  EXPECT_FLOAT_EQ(dm().GetIntimacyFillAmount(10), 0.25f) << "fewer levels than gauge points";
}

TEST_F(QueriesTest, ShopAndEvidenceFinds) {
  dm().m_ListOfShopData.resize(2);
  dm().m_ListOfShopData[0].INDEX = 3301;
  dm().m_ListOfShopData[0].AOS_ID = 3301;
  dm().m_ListOfShopData[1].INDEX = 3305;
  dm().m_ListOfShopData[1].AOS_ID = 3305;
  ASSERT_NE(dm().GetShopDataList("3305"), nullptr);
  EXPECT_EQ(dm().GetShopDataList("3305")->INDEX, 3305);
  // Product ids are compared as text, so a leading zero makes a different id even though the
  // number is equal.
  EXPECT_EQ(dm().GetShopDataList("03305"), nullptr);
  EXPECT_EQ(dm().GetShopDataList().size(), 2u);

  // The nested list holds the stories where a card can be found, and the last column names the
  // card that must be obtained before it.
  dm().m_ListOfEvidenceData = {
      {1, "EV_A", "", 0, 0, {{1001}}, ""},
      {2, "EV_B", "", 0, 0, {{1001}, {1002}}, "EV_A"},
      {3, "", "", 0, 0, {{1002}}, ""},
      {4, "", "", 0, 0, {{1003}}, ""},
  };
  ASSERT_TRUE(dm().SetUserData(R"({"EVIDENCE": {"1": 1}, "EVIDENCE_PREV": {"2": 1, "4": 1}})"));
  std::vector<int> got;
  for (const EVIDENCE_DATA* e : dm().GetObtainEvidenceData(1001)) got.push_back(e->INDEX);
  // Card 1 is listed although it is already owned, and card 2 appears because card 1 is. Cards 3
  // and 4 belong to other stories.
  EXPECT_THAT(got, ElementsAre(1, 2));
  // Takes card 1 away, so the requirement of card 2 is no longer met for the next lookup.
  u().EVIDENCE.clear();
  got.clear();
  for (const EVIDENCE_DATA* e : dm().GetObtainEvidenceData(1002)) got.push_back(e->INDEX);
  EXPECT_THAT(got, ElementsAre(3)) << "card 2 waits for card 1";
  EXPECT_TRUE(dm().IsDuplicateEvidenceData(1)) << "its follow-up is available";
  // No row names EV_B as its requirement, so card 2 has nothing that follows it.
  EXPECT_FALSE(dm().IsDuplicateEvidenceData(2));
  EXPECT_FALSE(dm().IsDuplicateEvidenceData(3)) << "a card without a code name has no follow-up";
  EXPECT_FALSE(dm().IsDuplicateEvidenceData(99));
}

}  // namespace
}  // namespace Vantor::testing
