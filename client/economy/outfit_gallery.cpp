/*
 * Pairs three prefab paths with callbacks that fill the matching scene object. Every callback
 * first runs SamplePlayer, which writes outfit rows, prices, a player record and a server time
 * into the DataManager singleton, then looks up the screen's component and sets it up. That data
 * is shared by whatever else reads DataManager, so no callback relies on what an earlier one left
 * there.
 */
#include "client/economy/outfit_gallery.h"

#include "client/core/text_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/ui_typical_character.h"
#include "client/economy/ui_typical_character_buy_popup.h"
#include "client/economy/ui_typical_character_popup.h"
#include "platform/scene/scene_object.h"

namespace Vantor {
namespace {

// Character 1 owns her default and a bought outfit; character 3 is owned; a limited outfit is on
// sale, another waits for intimacy.
void SamplePlayer() {
  DataManager& data = DataManager::Instance();
  // Assigning the whole list drops the outfit rows held before. 6012 is owned and worn, 6013 is
  // unowned with a sale window, and 6014 is unowned and asks for intimacy level 3.
  data.m_ListOfClothesData = {
      {.INDEX = 6011, .CHAR_CODE = 1, .SLOT = 1, .DEFAULT = 1},
      {.INDEX = 6012, .CHAR_CODE = 1, .SLOT = 2, .CLOTH_TYPE = CHAR_CLOTH_DATA::kTYPE::Pay},
      {.INDEX = 6013, .CHAR_CODE = 1, .SLOT = 3, .CLOTH_TYPE = CHAR_CLOTH_DATA::kTYPE::Pay, .STDT = 1, .EDDT = 4'000'000'000'000},
      {.INDEX = 6014, .CHAR_CODE = 1, .SLOT = 4, .INTIMACY_LEVEL = 3},
      {.INDEX = 6031, .CHAR_CODE = 3, .SLOT = 1, .DEFAULT = 1},
  };
  data.m_ListOfValueData = {{Constants::kIVALUE_TYPICAL_CHARACTER_BUY_PRICE, 300},
                            {Constants::kIVALUE_TYPICAL_CHARACTER_CHANGE_PRICE, 50},
                            {Constants::kIVALUE_TYPICAL_CHARACTER_LIMIT_BUY_PRICE, 1200}};
  data.SetUserData(R"({"LOBBY_CHAR_INDEX": 1, "LOBBY_CHAR_CLOTH_INDEX": 6012, "CHARACTER": {"1": 1, "3": 1},
                       "CLOTHES": {"6011": 1, "6012": 1, "6031": 1}, "ITEM": {"2000": 2400}})");
  // This time lies between 6013's STDT of 1 and EDDT of 4,000,000,000,000, so its window is open.
  data.SetServerData(R"({"DT": 1800000000000})");
  TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL");
}

}  // namespace

// The callbacks capture nothing, so `add` may keep them and run them later in any order.
void AddOutfitGallerySamples(
    const std::function<void(std::string path, std::function<void(engine::SceneObject&)> fill)>& add) {
  add(std::string(Constants::kPREFAB_UI_TYPICAL_CHARACTER), [](engine::SceneObject& root) {
    SamplePlayer();
    if (auto* screen = root.GetComponent<UITypicalCharacter>()) screen->Initialization();
  });
  add(std::string(Constants::kPREFAB_UI_TYPICAL_CHARACTER_BUY_POPUP), [](engine::SceneObject& root) {
    SamplePlayer();
    if (auto* popup = root.GetComponent<UITypicalCharacterBuyPopup>()) {
      popup->Initialization();
      // The sample's CHARACTER record holds 1 and 3, so 4 is a code it lacks.
      popup->UpdateUI(4);
    }
  });
  add(std::string(Constants::kPREFAB_UI_TYPICAL_CHARACTER_POPUP), [](engine::SceneObject& root) {
    SamplePlayer();
    if (auto* popup = root.GetComponent<UITypicalCharacterPopup>()) {
      popup->Initialization();
      // 3 is in the CHARACTER record but is not the LOBBY_CHAR_INDEX, which is 1.
      popup->UpdateUI(3);
    }
  });
}

}  // namespace Vantor
