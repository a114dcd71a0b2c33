// The character and outfit screens: what each outfit slot shows and what a touch does, which
// character is the lobby's, and where a touch on a character leads.

#include <gtest/gtest.h>

#include <string>

#include "client/core/game_manager.h"
#include "client/core/initialization.h"
#include "client/core/pool_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/outfit_rules.h"
#include "client/economy/ui_typical_character.h"
#include "client/economy/ui_typical_character_buy_popup.h"
#include "client/economy/ui_typical_character_clothes_slot.h"
#include "client/economy/ui_typical_character_popup.h"
#include "client/economy/ui_typical_character_slot.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor::testing {
namespace {

using OutfitRules::kTOUCH;
using OutfitRules::SlotLook;

// Checks the outfit rules as plain functions first and then the screens built on them, all over
// tables written straight into the DataManager singleton. SetUp fills the clothes, prices and
// intimacy levels; each test then loads its own user record with SetUserData, since ownership and
// the lobby character are read from there. LookOf turns a row, the user data and a time into a
// SlotLook, and TouchOf takes that look and a night flag to name the action. The screen tests push
// prefabs over the same data and read the questions asked from popup_.
constexpr std::int64_t kNow = 1'800'000'000'000;
constexpr std::int64_t kHour = 3'600'000;

class OutfitTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeUIRoot();
    ASSERT_TRUE(TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
    ResourceManager::Instance().Initialization("Assets/", true);
    // The stored name is the path loaded below with "Assets/" in front and ".json" behind, and it
    // has to be in place before LoadBundleTextFile looks for it. Text 51048 is the question the
    // purchase test compares with.
    bundles_.Put<engine::TextAsset>("scripts", "Assets/Scripts/English/STRING_SERVER.json",
                                    R"([{"INDEX": 51048, "STRING": "Buy this character?"}])");
    ASSERT_TRUE(TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER", ".json"));
    popup_ = gm().Push<UIBasePopup>(Initialization::kPOPUP);
    PoolManager::Instance().Initialization(kTAG::UIRoot);
    PoolManager::Instance().Create<UIToast>(Initialization::kTOAST, 1);
    // The sale windows lie around kNow: 6013 opened an hour ago and closes in an hour, 6014 opens
    // in an hour, and 6017 closed an hour ago. Character 1 has seven rows and character 3 has one,
    // which the list sizes checked below depend on.
    dm().m_ListOfClothesData = {
        {.INDEX = 6011, .CHAR_CODE = 1, .SLOT = 1, .DEFAULT = 1},
        {.INDEX = 6012, .CHAR_CODE = 1, .SLOT = 2, .CLOTH_TYPE = CHAR_CLOTH_DATA::kTYPE::Pay},
        {.INDEX = 6013, .CHAR_CODE = 1, .SLOT = 3, .STDT = kNow - kHour, .EDDT = kNow + kHour},
        {.INDEX = 6014, .CHAR_CODE = 1, .SLOT = 4, .STDT = kNow + kHour, .EDDT = kNow + 2 * kHour},
        {.INDEX = 6015, .CHAR_CODE = 1, .SLOT = 5, .INTIMACY_LEVEL = 1},
        {.INDEX = 6016, .CHAR_CODE = 1, .SLOT = 6, .INTIMACY_LEVEL = 9},
        {.INDEX = 6017, .CHAR_CODE = 1, .SLOT = 7, .STDT = kNow - 2 * kHour, .EDDT = kNow - kHour},
        {.INDEX = 6031, .CHAR_CODE = 3, .SLOT = 1, .DEFAULT = 1},
    };
    dm().m_ListOfValueData = {{Constants::kIVALUE_TYPICAL_CHARACTER_BUY_PRICE, 150},
                              {Constants::kIVALUE_TYPICAL_CHARACTER_CHANGE_PRICE, 30},
                              {Constants::kIVALUE_TYPICAL_CHARACTER_LIMIT_BUY_PRICE, 60}};
    // Only levels 1 and 9 exist here, so the 50 intimacy points used below fall in 0 to 99 and
    // give level 1. That reaches what 6015 asks for and falls short of 6016.
    dm().m_ListOfIntimacy = {{.LV = 1, .MIN = 0, .MAX = 99}, {.LV = 9, .MIN = 900, .MAX = 999}};
  }
  static DataManager& dm() { return DataManager::Instance(); }
  // The reference points into m_ListOfClothesData, so it holds only while that list is left
  // unchanged. An unknown index throws, as there is no row to refer to.
  static const CHAR_CLOTH_DATA& Row(int index) {
    for (const auto& row : dm().m_ListOfClothesData) {
      if (row.INDEX == index) return row;
    }
    throw std::runtime_error("no row " + std::to_string(index));
  }
  FakeBundles bundles_;
  UIBasePopup* popup_ = nullptr;
};

TEST_F(OutfitTest, EachOutfitShowsItsLockWornMarkAndPrice) {
  ASSERT_TRUE(dm().SetUserData(R"({"LOBBY_CHAR_CLOTH_INDEX": 0, "CHARACTER": {"1": 1},
      "CLOTHES": {"6011": 1}, "INTIMACY": {"1": 50}})"));
  // Members a row leaves out of its look keep SlotLook's defaults, and these are compared too:
  // 6015's empty look means no lock, no worn mark and no price.
  struct Case {
    int outfit;
    SlotLook look;
    kTOUCH touch;
  };
  const Case cases[] = {
      {6011, {.worn = true}, kTOUCH::Wear},  // owned default, none chosen
      // No sale window: always for clovers.
      {6012, {.lock = true, .lockText = OutfitRules::kTEXT_LOCKED, .price = true}, kTOUCH::OfferPurchase},
      {6013, {.lock = true, .lockText = OutfitRules::kTEXT_LIMITED, .price = true}, kTOUCH::OfferPurchase},
      {6014, {.lock = true, .lockText = OutfitRules::kTEXT_LIMITED}, kTOUCH::Nothing},  // sale to come
      {6015, {}, kTOUCH::Wear},  // intimacy reached: worn without buying
      {6016, {.lock = true, .lockText = OutfitRules::kTEXT_INTIMACY}, kTOUCH::Nothing},
      {6017, {.lock = true, .lockText = OutfitRules::kTEXT_LIMITED}, kTOUCH::Nothing},  // sale over
      // The price shows whoever owns the character; only a touch needs the character owned.
      {6031,
       {.lock = true, .lockText = OutfitRules::kTEXT_CHARACTER_NOT_OWNED, .price = true},
       kTOUCH::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outfit);
    // The same look goes on to TouchOf, so the touch is judged by what the slot shows. The fields
    // are compared one by one so that a failure names the field, and the trace adds the outfit.
    const SlotLook look = OutfitRules::LookOf(dm(), Row(c.outfit), kNow);
    EXPECT_EQ(look.lock, c.look.lock);
    EXPECT_EQ(look.lockText, c.look.lockText);
    EXPECT_EQ(look.worn, c.look.worn);
    EXPECT_EQ(look.price, c.look.price);
    EXPECT_EQ(OutfitRules::TouchOf(dm(), Row(c.outfit), look, false), c.touch);
  }
  // At night character 1's outfits stay as they are.
  const SlotLook owned = OutfitRules::LookOf(dm(), Row(6011), kNow);
  // Only the last argument differs from the 6011 case above, where false gave Wear.
  EXPECT_EQ(OutfitRules::TouchOf(dm(), Row(6011), owned, true), kTOUCH::NightRefused);
}

TEST_F(OutfitTest, NoChoiceMeansTheFirstCharacterAndHerOutfits) {
  ASSERT_TRUE(dm().SetUserData(R"({"LOBBY_CHAR_INDEX": 0, "CHARACTER": {"1": 1}})"));
  auto* screen = gm().Push<UITypicalCharacter>(Constants::kPREFAB_UI_TYPICAL_CHARACTER);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Characters().size(), 8U);
  for (const UITypicalCharacterSlot* slot : screen->Characters()) {
    // Comparing the two conditions checks both sides: slot 1 is selected and the other seven are
    // not.
    EXPECT_EQ(slot->IsSelected(), slot->CharCode() == 1) << slot->CharCode();
  }
  // These are rows 6011 to 6017, so outfits that are locked, ended or not yet on sale are listed
  // as well.
  ASSERT_EQ(screen->Clothes().size(), 7U);
  for (const UITypicalCharacterClothesSlot* slot : screen->Clothes()) EXPECT_EQ(slot->Data()->CHAR_CODE, 1);

  // Another lobby character: the outfits follow it.
  dm().UserData().LOBBY_CHAR_INDEX = 3;
  // The user data was changed directly, so the screen has to be told. The list then shrinks from
  // seven slots to character 3's single row.
  screen->Notify(UITypicalCharacter::kNOTIFY::Refresh);
  ASSERT_EQ(screen->Clothes().size(), 1U);
  EXPECT_EQ(screen->Clothes()[0]->Data()->INDEX, 6031);
  PressBack();
  EXPECT_EQ(gm().GetObject<UITypicalCharacter>(), nullptr);
}

TEST_F(OutfitTest, ATouchedCharacterOffersWhatItsStateAllows) {
  ASSERT_TRUE(dm().SetUserData(R"({"LOBBY_CHAR_INDEX": 3, "CHARACTER": {"1": 1}, "ITEM": {"2000": 0}})"));
  using kCHAR = UITypicalCharacterSlot::kTOUCH;
  EXPECT_EQ(UITypicalCharacterSlot::TouchOf(3), kCHAR::BuyWithoutChange);  // in the lobby, not owned
  EXPECT_EQ(UITypicalCharacterSlot::TouchOf(1), kCHAR::Change);
  EXPECT_EQ(UITypicalCharacterSlot::TouchOf(4), kCHAR::Buy);
  // Character 1 gave Change two lines up; now that she is the lobby's own there is nothing left to
  // change to.
  dm().UserData().LOBBY_CHAR_INDEX = 1;
  EXPECT_EQ(UITypicalCharacterSlot::TouchOf(1), kCHAR::Nothing);

  // The lobby's own unowned character: the buy popup with its change greyed out.
  dm().UserData().LOBBY_CHAR_INDEX = 3;
  auto* screen = gm().Push<UITypicalCharacter>(Constants::kPREFAB_UI_TYPICAL_CHARACTER);
  ASSERT_NE(screen, nullptr);
  UITypicalCharacterSlot* slot3 = nullptr;
  // The slot is looked up by its code, so the test doesn't depend on the order of the list.
  for (UITypicalCharacterSlot* slot : screen->Characters()) {
    if (slot->CharCode() == 3) slot3 = slot;
  }
  ASSERT_NE(slot3, nullptr);
  slot3->OnBtn();
  auto* buy = gm().GetObject<UITypicalCharacterBuyPopup>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->CharCode(), 3);
  EXPECT_TRUE(buy->IsChangeDisabled());
  buy->OnBtnChange();  // ignored
  EXPECT_FALSE(popup_->gameObject().activeSelf());
  // Too few clovers: the shortage popup instead of the question; enough: the question.
  buy->OnBtnBuy();
  // The shortage popup and the purchase question both show Yes and No, so only the message tells
  // them apart.
  EXPECT_TRUE(popup_->IsYesNoShown());
  EXPECT_NE(popup_->Message(), "Buy this character?");
  popup_->OnBtnNo();
  // 1000 clovers cover the highest price in SetUp, 150. The buy popup stays open meanwhile, so its
  // second touch must read the new balance.
  ASSERT_TRUE(dm().SetUserData(R"({"LOBBY_CHAR_INDEX": 3, "CHARACTER": {"1": 1}, "ITEM": {"2000": 1000}})"));
  buy->OnBtnBuy();
  EXPECT_EQ(popup_->Message(), "Buy this character?");
}

}  // namespace
}  // namespace Vantor::testing
