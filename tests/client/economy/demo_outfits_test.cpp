// The demo's wardrobe as a player meets it: every main character has an outfit that is free, one
// sold for clovers and one that only a shop package gives, each drawn apart from the others, and
// the clover one is bought and put on through the outfit screen and the backend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/core/game_manager.h"
#include "client/core/util_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/game_enums.h"
#include "client/economy/ui_typical_character.h"
#include "client/economy/ui_typical_character_clothes_slot.h"
#include "client/vn/vn_pictures.h"
#include "tests/client/economy/economy_fixture.h"

namespace Vantor::testing {
namespace {

std::vector<int> MainCharacters() {
  std::vector<int> codes;
  for (const auto& entry : engine::EnumInfo<kCHARACTER>().entries())
    codes.push_back(static_cast<int>(entry.value));
  return codes;
}

// The share of the pixels where either picture draws something that differ clearly between the
// two: a player tells two outfits apart when much of the figure changes colour or shape.
double Difference(const engine::Image& a, const engine::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1;
  long drawn = 0, differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const std::uint8_t* p = a.At(x, y);
      const std::uint8_t* q = b.At(x, y);
      if (p[3] < 128 && q[3] < 128) continue;
      ++drawn;
      const int d =
          std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) + std::abs(p[3] - q[3]);
      if (d > 90) ++differ;
    }
  }
  return drawn == 0 ? 0 : static_cast<double>(differ) / static_cast<double>(drawn);
}

// Some package on sale now carries the outfit.
bool InAPackage(int outfit, std::int64_t now) {
  for (const SHOP_DATA& row : DataManager::Instance().GetShopDataList()) {
    if (row.ACTIVE == 0 || !UtilManager::Instance().IsValidTime(row.STDT, now, row.EDDT)) continue;
    for (const ITEM_DATA& item : row.ITEM) {
      if (item.INDEX == outfit) return true;
    }
  }
  return false;
}

class DemoOutfitsTest : public EconomyTest {};

TEST_F(DemoOutfitsTest, EveryMainCharacterHasAFreeACloverAndAPackageOutfitAndWearsTheBoughtOne) {
  std::string characters, clothes;
  const std::vector<int> codes = MainCharacters();
  ASSERT_EQ(codes.size(), 8U);
  for (const int code : codes) {
    characters += (characters.empty() ? "\"" : ", \"") + std::to_string(code) + "\": 1";
    clothes += (clothes.empty() ? "\"" : ", \"") + std::to_string(6000 + code * 10 + 1) + "\": 1";
  }
  // A summer afternoon: Sehui wears her day look, and her limited gown is on sale.
  server_ms_ = 1'750'000'000'000;
  SignInWith(R"("ITEM": {"2000": 1000}, "ROUND": {"MAIN_INDEX": 3}, "LOBBY_CHAR_INDEX": 1, "CHARACTER": {)" +
             characters + R"(}, "CLOTHES": {)" + clothes + "}");
  int clovers = 1000;
  const int price = dm().GetValue(Constants::kIVALUE_TYPICAL_CHARACTER_LIMIT_BUY_PRICE);
  ASSERT_GT(price, 0);
  for (const int code : codes) {
    SCOPED_TRACE("character " + std::to_string(code));
    bool changed = false;
    nm().ReqChangeTypicalCharacter(code, 0, [&] { changed = true; });
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(changed);
    auto* screen = gm().Push<UITypicalCharacter>(Constants::kPREFAB_UI_TYPICAL_CHARACTER);
    ASSERT_NE(screen, nullptr);
    const std::int64_t now = nm().GetCurrentUTCTime();
    const UITypicalCharacterClothesSlot *free = nullptr, *clover = nullptr, *package = nullptr;
    for (const UITypicalCharacterClothesSlot* slot : screen->Clothes()) {
      const CHAR_CLOTH_DATA& row = *slot->Data();
      if (row.DEFAULT == 1 || row.INTIMACY_LEVEL != 0) {
        if (free == nullptr) free = slot;
      } else if (slot->Look().price) {
        if (clover == nullptr) clover = slot;
      } else if (slot->Look().lock && InAPackage(row.INDEX, now)) {
        if (package == nullptr) package = slot;
      }
    }
    ASSERT_NE(free, nullptr);
    ASSERT_NE(clover, nullptr);
    ASSERT_NE(package, nullptr) << "an outfit not for clovers that a package on sale gives";
    EXPECT_EQ(clover->PriceText(), std::to_string(price));

    // Each of the character's outfits is drawn apart from every other.
    const auto rows = dm().GetClothesList(code);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto a =
          LoadBundlePicture(kBUNDLE::Costume, "Textures/Costume/" + std::to_string(rows[i]->INDEX));
      ASSERT_NE(a, nullptr) << rows[i]->INDEX;
      for (std::size_t j = 0; j < i; ++j) {
        const auto b =
            LoadBundlePicture(kBUNDLE::Costume, "Textures/Costume/" + std::to_string(rows[j]->INDEX));
        EXPECT_GT(Difference(*a, *b), 0.15) << rows[i]->INDEX << " looks like " << rows[j]->INDEX;
      }
    }

    // Bought with clovers at the screen's price, then put on.
    const int outfit = clover->Data()->INDEX;
    const_cast<UITypicalCharacterClothesSlot*>(clover)->OnBtn();
    ASSERT_TRUE(popup_->IsYesNoShown());
    popup_->OnBtnYes();
    ASSERT_TRUE(Settle());
    clovers -= price;
    EXPECT_EQ(dm().GetItemCount(Constants::kITEM_CLOVER), clovers);
    EXPECT_TRUE(dm().HasClothes(outfit));
    EXPECT_FALSE(clover->Look().price);
    const_cast<UITypicalCharacterClothesSlot*>(clover)->OnBtn();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(dm().UserData().LOBBY_CHAR_CLOTH_INDEX, outfit);
    bool worn = false;
    for (const UITypicalCharacterClothesSlot* slot : screen->Clothes()) {
      if (slot->Data()->INDEX == outfit) worn = slot->Look().worn;
    }
    EXPECT_TRUE(worn);
    gm().Pop<UITypicalCharacter>();
  }
  const auto merged = Records();
  const auto fresh = FreshRecords();
  EXPECT_EQ(merged, fresh) << Diff(merged, fresh);
}

}  // namespace
}  // namespace Vantor::testing
