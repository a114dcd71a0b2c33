// The item popup: what it shows, and that it reports how it closed exactly once.

#include "client/economy/ui_item_popup.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/core/game_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor::testing {
namespace {

using kRESULT = UIItemPopup::kRESULT;

// Opens the item popup, closes it in different ways and checks what its callback receives. Open
// pushes the prefab and then fills it with UpdateUI, which also hands over the callback; each
// result is appended to results, so a missing or a repeated report shows in the vector's size.
// Tests run a frame around a close, because the popup's removal may finish only then.
class UIItemPopupTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeUIRoot();
  }
  UIItemPopup* Open() {
    auto* popup = gm().Push<UIItemPopup>("Prefabs/UI/Popup/UIItemPopup");
    EXPECT_NE(popup, nullptr);
    if (popup != nullptr)
      popup->UpdateUI("Spend clovers?", 2000, 5, [this](kRESULT r) { results.push_back(r); });
    return popup;
  }
  std::vector<kRESULT> results;
};

TEST_F(UIItemPopupTest, ShowsTheMessageTheItemAndTheAmount) {
  UIItemPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Title(), "Spend clovers?");
  EXPECT_EQ(popup->Quantity(), "x 5");
  EXPECT_EQ(popup->Icon(), "ITEM_2000");
  EXPECT_TRUE(popup->EscapeEvent);
}

TEST_F(UIItemPopupTest, TheBundleTextsFormTheQuestionAndTheAmount) {
  FakeBundles bundles;
  ResourceManager::Instance().Initialization("Assets/", true);
  bundles.Put<engine::TextAsset>("scripts", "Assets/Scripts/English/STRING_SERVER.json",
                                 R"([{"INDEX": 51311, "STRING": "Spend hearts to play it again?"},
                                     {"INDEX": 51312, "STRING": "x {0}, {0} in all"}])");
  ASSERT_TRUE(
      TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER", ".json"));
  auto* popup = gm().Push<UIItemPopup>("Prefabs/UI/Popup/UIItemPopup");
  ASSERT_NE(popup, nullptr);
  // This overload takes the codes of the two texts; the item code and the amount follow.
  popup->UpdateUI(51311, 51312, 1001, 3, [](kRESULT) {});
  EXPECT_EQ(popup->Title(), "Spend hearts to play it again?");
  // Both places marked {0} are filled with the amount 3, not just the first.
  EXPECT_EQ(popup->Quantity(), "x 3, 3 in all");
  EXPECT_EQ(popup->Icon(), "ITEM_1001");
}

TEST_F(UIItemPopupTest, EachCloseReportsOnceAndLeavesTheStack) {
  const std::pair<kRESULT, std::function<void(UIItemPopup&)>> kCases[] = {
      {kRESULT::Confirm, [](UIItemPopup& p) { p.OnTouchConfirm(); }},
      {kRESULT::Cancel, [](UIItemPopup& p) { p.OnTouchCancel(); }},
      {kRESULT::Escape, [this](UIItemPopup&) { PressBack(); }},
  };
  for (const auto& [expected, close] : kCases) {
    // Emptied for each way of closing, so the comparison below finds exactly one result from this
    // round.
    results.clear();
    UIItemPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Frames(1);
    // The popup may be destroyed by its own close. The Ref can be tested for that before the
    // second touch, which a raw pointer can't.
    engine::Ref<UIItemPopup> alive(popup);
    close(*popup);
    if (alive) alive->OnTouchConfirm();  // a second touch in the closing frame
    Frames(1);
    EXPECT_EQ(results, std::vector<kRESULT>{expected}) << EnumName(expected);
    EXPECT_FALSE(gm().HasKey<UIItemPopup>());
  }
}

TEST_F(UIItemPopupTest, ClosedByNoButtonItReportsNone) {
  ASSERT_NE(Open(), nullptr);
  Frames(1);
  gm().Clear();  // as a sign-out clears the screens
  Frames(1);
  // Removal without a button still reports, and does so once, so a caller waiting for the result
  // isn't left hanging.
  EXPECT_EQ(results, std::vector<kRESULT>{kRESULT::None});
}

TEST_F(UIItemPopupTest, TheResultMayOpenItAgain) {
  UIItemPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  UIItemPopup* second = nullptr;
  // Replaces the callback set by Open. It runs inside OnTouchConfirm, so the captured local second
  // is still alive and is set as soon as that call returns.
  popup->UpdateUI("First", 1001, 1, [&](kRESULT) {
    second = gm().Push<UIItemPopup>("Prefabs/UI/Popup/UIItemPopup");
    if (second != nullptr) second->UpdateUI("Second", 2000, 10, [](kRESULT) {});
  });
  popup->OnTouchConfirm();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, popup);
  EXPECT_EQ(second->Title(), "Second");
  // The lookup must give the new popup even though no frame has passed since the first one closed.
  EXPECT_EQ(gm().GetObject<UIItemPopup>(), second);
}

}  // namespace
}  // namespace Vantor::testing
