/*
 * Tests the case file as a whole: its tabs, the film strip of slots beside them, and the profile
 * and photo pages that a touched slot fills. Open() loads the records and pushes UICaseFile, which
 * brings up the profile tab with its strip. The strip is rebuilt when the tab changes between
 * characters and photos, and it is gone while the record tab is open. Pages and strip are looked
 * up again through gm() on each use, because a tab change can remove them.
 */
#include "client/screens/casefile/ui_case_file.h"

#include <gtest/gtest.h>

#include "client/screens/casefile/profile_achieve_data.h"
#include "client/screens/casefile/ui_case_file_film.h"
#include "client/screens/casefile/ui_case_file_film_slot.h"
#include "client/screens/casefile/ui_case_file_intimacy.h"
#include "client/screens/casefile/ui_case_file_photo.h"
#include "client/screens/casefile/ui_case_file_profile.h"
#include "client/screens/casefile/ui_case_file_profile_comment.h"
#include "client/screens/casefile/ui_case_file_record.h"
#include "client/screens/hub/ui_episode.h"
#include "client/vn/ui_input_nickname.h"
#include "tests/client/screens/casefile/casefile_fixture.h"

namespace Vantor::testing {
namespace {

class UICaseFileTest : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    // Characters 3 and 4 get two and three comments, so that both layouts of the comment list can
    // be checked. The other characters have no row at all, which must give an empty list.
    bundles.Put<engine::TextAsset>("scripts", std::string(kPrefix) + "Scripts/PROFILE.json",
                                   R"([{"CHAR_CODE": 3, "COMMENT": [{"CODE": 1, "STRING": 760301},
                                                                    {"CODE": 7, "STRING": 760302}]},
                                       {"CHAR_CODE": 4, "COMMENT": [{"CODE": 1, "STRING": 1}, {"CODE": 3, "STRING": 2},
                                                                    {"CODE": 5, "STRING": 3}]}])");
    bundles.Put<engine::TextAsset>("scripts", std::string(kPrefix) + "Scripts/CUTSCENE_PHOTO.json",
                                   R"([{"INDEX": 1, "CUT_NAME": 101}, {"INDEX": 2, "CUT_NAME": 108}])");
    // Only cutscene 101 has a picture here, and it is also the only one the default records list
    // as seen; 108 stands for the locked case.
    PutPicture("cutscene", "Textures/CutScene/101", 56, 42);
    // The costume is twice the size expected on the profile page: 56 by 112 is shown as 28 by 56.
    PutPicture("costume", "Textures/Costume/6031", 56, 112);
    // Each row is a level with the lowest and highest points that belong to it. The 250 points of
    // character 3 fall between 200 and 299, hence level 3. The last row ends at 1000 and not 999,
    // which makes it one point wider than the others.
    dm().m_ListOfIntimacy = {{1, 0, 99},    {2, 100, 199}, {3, 200, 299}, {4, 300, 399}, {5, 400, 499},
                             {6, 500, 599}, {7, 600, 699}, {8, 700, 799}, {9, 800, 899}, {10, 900, 1000}};
    // Ties costume 6031 to character 3 as the default one, which is how the profile finds its
    // portrait.
    CHAR_CLOTH_DATA cloth;
    cloth.INDEX = 6031;
    cloth.CHAR_CODE = 3;
    cloth.DEFAULT = 1;
    dm().m_ListOfClothesData = {cloth};
  }
  // The default records give a nickname, 250 intimacy points with character 3 and one cutscene
  // seen. Tests that need items or other values pass their own.
  UICaseFile* Open(const std::string& records = R"({"NICK": "Noa", "INTIMACY": {"3": 250},
                                                 "ROUND": {"CUT_SCENE": {"101": 1}}})") {
    EXPECT_TRUE(User(records));
    auto* file = gm().Push<UICaseFile>(Constants::kPREFAB_UI_CASE_FILE);
    Frames(1);
    return file;
  }
  // These return null while the strip or the page is closed, and some tests check for just that.
  UICaseFileFilm* film() { return gm().GetObject<UICaseFileFilm>(); }
  UICaseFileProfile* profile() { return gm().GetObject<UICaseFileProfile>(); }
  // For characters the index is the character code. For photos it is the CUT_NAME, so the slot
  // named "001" is found with 101.
  UICaseFileFilmSlot* SlotOf(int index) {
    for (UICaseFileFilmSlot* s : film()->Slots()) {
      if (s->GetIndex() == index) return s;
    }
    return nullptr;
  }
  // Names come in strip order, so comparing the list checks the order of the slots as well as
  // their number.
  std::vector<std::string> SlotNames() {
    std::vector<std::string> out;
    for (UICaseFileFilmSlot* s : film()->Slots()) out.push_back(s->gameObject().name());
    return out;
  }
};

TEST_F(UICaseFileTest, OpensOnTheProfilesWithThePlayersOwnProfileSelected) {
  UICaseFile* file = Open();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Tab(), UICaseFile::kTab::Profile);
  ASSERT_NE(film(), nullptr);
  EXPECT_FALSE(film()->EscapeEvent);
  // Codes 2, 8, 10, 11 and 12 are absent, so a slot's place in the strip is not its character
  // code.
  EXPECT_EQ(SlotNames(), (std::vector<std::string>{"01", "03", "04", "05", "06", "07", "09", "13"}));
  EXPECT_EQ(film()->Selected(), SlotOf(1)) << "the first slot is selected after a rebuild";
  EXPECT_EQ(SlotOf(1)->SpriteName(), "incident file_z_01_Enable");
  EXPECT_EQ(SlotOf(3)->SpriteName(), "incident file_z_03_Disable");
  EXPECT_TRUE(SlotOf(1)->IsSelectorShown());
  EXPECT_EQ(tutorials, std::vector<std::string>{"CaseFile"});

  UICaseFileProfile* page = profile();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Name(), "Noa");
  EXPECT_TRUE(page->IsRenameShown());
  EXPECT_FALSE(page->IsEpisodeShown());
  EXPECT_FALSE(page->Intimacy()->gameObject().activeSelf()) << "the player has no intimacy";
  EXPECT_TRUE(page->Comments().empty()) << "no profile row, no comments";
}

TEST_F(UICaseFileTest, ACharactersProfileShowsFactsIntimacyAndComments) {
  Open();
  SlotOf(3)->OnBtn();
  UICaseFileProfile* page = profile();
  EXPECT_EQ(film()->Selected(), SlotOf(3));
  EXPECT_EQ(SlotOf(1)->SpriteName(), "incident file_z_01_Disable");
  EXPECT_EQ(SlotOf(3)->SpriteName(), "incident file_z_03_Enable");
  EXPECT_EQ(page->Name(), "Myeong-hwi");
  // Character 3 is the second of the cast: facts 6212xx.
  EXPECT_EQ(page->Age(), "41");
  EXPECT_EQ(page->Sex(), "Male");
  EXPECT_EQ(page->Job(), "Detective");
  EXPECT_FALSE(page->IsRenameShown());
  EXPECT_TRUE(page->IsEpisodeShown());
  // 250 of a top MAX of 1000 with 10 levels: level 3, half of the second stretch of the gauge.
  EXPECT_EQ(page->Intimacy()->Level(), "Lv.3");
  EXPECT_FLOAT_EQ(page->Intimacy()->Fill(), 0.5F);
  // The portrait at half its size, centred above the page.
  ASSERT_NE(page->Thumbnail()->mainTexture(), nullptr);
  EXPECT_EQ(page->Thumbnail()->width, 28);
  EXPECT_EQ(page->Thumbnail()->height, 56);
  EXPECT_EQ(page->Thumbnail()->transform().localPosition, (engine::Vec3{0, 131, 0}));
  ASSERT_EQ(page->Comments().size(), 2U);
  EXPECT_EQ(page->Comments()[0]->Comment(), "My boss.");
  EXPECT_EQ(page->Comments()[0]->Icon(), "incident file_z_01_Enable");
  // Two comments stand at 100 and 300, and three at 200, 400 and 600. The gap stays 200 while the
  // start moves up with the number of comments.
  EXPECT_EQ(page->Comments()[0]->transform().localPosition.y, 100);
  EXPECT_EQ(page->Comments()[1]->transform().localPosition.y, 300);

  // Three comments stand at 200, 400 and 600; the portrait of character 4 sits off centre.
  SlotOf(4)->OnBtn();
  ASSERT_EQ(page->Comments().size(), 3U);
  EXPECT_EQ(page->Comments()[0]->transform().localPosition.y, 200);
  EXPECT_EQ(page->Comments()[2]->transform().localPosition.y, 600);
  EXPECT_EQ(page->Thumbnail()->transform().localPosition, (engine::Vec3{30, 131, 0}));

  // The episode button opens the character's episodes.
  page->OnTouchEpisode();
  Frames(1);
  EXPECT_NE(gm().GetObject<UIEpisode>(), nullptr);
}

TEST_F(UICaseFileTest, ReadingEveryProfileReportsTheAchievementOnceAndIsRemembered) {
  Open();
  // Code 1 is missing from the list because opening the file already selects it, which counts as
  // reading it. With these six, seven of the eight profiles are read and only 13 remains.
  const std::vector<int> rest = {3, 4, 5, 6, 7, 9};
  for (int code : rest) SlotOf(code)->OnBtn();
  EXPECT_TRUE(achievements.empty()) << "one profile is still unread";
  gm().Pop<UICaseFile>();
  Frames(1);
  EXPECT_EQ(gm().GetObject<UICaseFileFilm>(), nullptr);
  // Another visit on this device: the progress is kept.
  Open();
  SlotOf(13)->OnBtn();
  EXPECT_EQ(achievements, std::vector<kACHIEVEMENT>{kACHIEVEMENT::WhoIsTheKiller});
  // Reading finished profiles again must neither report a second time nor add entries: the saved
  // list stays at 8, one for each slot.
  SlotOf(3)->OnBtn();
  SlotOf(13)->OnBtn();
  EXPECT_EQ(achievements.size(), 1U);
  EXPECT_EQ(PreferenceManager::Instance()
                .Load<PROFILE_ACHIEVE_DATA>(PreferenceManager::kTYPE::None)
                .COMPLETE.size(),
            8U);
}

TEST_F(UICaseFileTest, RenamingWithTooFewKeysShowsTheShortageAndOpensNothing) {
  // The price is 5 against 4 keys, one short. Later the user gets exactly 5, which must be enough,
  // so the two halves test both sides of the limit.
  SetValue(Constants::kIVALUE_EXCHANGE_NICK_PRICE, 5);
  Open(R"({"NICK": "Noa", "ITEM": {"1000": 4}})");
  profile()->OnBtnRename();
  Frames(1);
  EXPECT_EQ(PopupText(), "Too few keys");
  EXPECT_EQ(gm().GetObject<UIInputNickName>(), nullptr);
  // Changes the loaded user data in place, so the same open page has to read the key count anew on
  // the second press.
  dm().UserData().ITEM = {{Constants::kITEM_KEY, 5}};
  profile()->OnBtnRename();
  Frames(1);
  EXPECT_EQ(PopupText(), "Rename for 5 keys?");
}

TEST_F(UICaseFileTest, PhotosShowWhatWasSeenAndQuestionMarksForTheRest) {
  UICaseFile* file = Open();
  file->ShowTab(UICaseFile::kTab::Photo);
  Frames(1);
  EXPECT_EQ(profile(), nullptr);
  auto* page = gm().GetObject<UICaseFilePhoto>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(SlotNames(), (std::vector<std::string>{"001", "002"}));
  EXPECT_EQ(film()->Selected(), SlotOf(101));
  EXPECT_TRUE(SlotOf(101)->IsPictureShown());
  EXPECT_TRUE(SlotOf(101)->IsSelectorShown());
  EXPECT_TRUE(page->IsPictureShown());
  EXPECT_EQ(page->Name(), "Photo No.1");
  EXPECT_EQ(page->Comment(), "The clock room.");

  // A locked photo can still be selected. Its slot then shows the lock picture, and the page must
  // drop the picture and texts left from photo 101.
  SlotOf(108)->OnBtn();
  EXPECT_EQ(SlotOf(108)->SpriteName(), "photo_lock");
  EXPECT_FALSE(SlotOf(108)->IsSelectorShown()) << "a locked photo shows no selector";
  EXPECT_FALSE(page->IsPictureShown());
  EXPECT_EQ(page->Name(), "???");
  EXPECT_EQ(page->Comment(), "???");
}

TEST_F(UICaseFileTest, TheRecordTabTakesTheFilmStripAwayAndLeavingItBringsItBack) {
  UICaseFile* file = Open();
  file->OnBtnRecord();
  Frames(1);
  EXPECT_EQ(film(), nullptr);
  EXPECT_NE(gm().GetObject<UICaseFileRecord>(), nullptr);
  file->OnBtnPhoto();
  Frames(1);
  ASSERT_NE(film(), nullptr);
  EXPECT_EQ(gm().GetObject<UICaseFileRecord>(), nullptr);
  // The strip was removed by the record tab, so the 2 slots show it was built anew for the photos,
  // and the 8 below that it changed back to the characters.
  EXPECT_EQ(SlotNames().size(), 2U) << "the photos";
  file->OnBtnProfile();
  Frames(1);
  EXPECT_EQ(gm().GetObject<UICaseFilePhoto>(), nullptr);
  EXPECT_EQ(SlotNames().size(), 8U);
  // The back key on a page closes the page and the case file.
  PressBack();
  Frames(1);
  EXPECT_EQ(gm().GetObject<UICaseFile>(), nullptr);
  EXPECT_EQ(gm().GetObject<UICaseFileProfile>(), nullptr);
  EXPECT_EQ(gm().GetObject<UICaseFileFilm>(), nullptr);
}

}  // namespace
}  // namespace Vantor::testing
