/*
 * Checks the shared message popup: its text, its confirm or yes/no buttons, and what happens to
 * their callbacks. The fixture pushes one popup, which stays registered and hidden until a test
 * gives it a message. Pressing a button, or the back key in its place, runs the matching callback
 * and hides the popup for later use. Tests call the button handlers directly, except the last,
 * which goes through the button in the template.
 */
#include "client/core/ui_base_popup.h"

#include <gtest/gtest.h>

#include "client/core/initialization.h"
#include "client/core/text_manager.h"
#include "platform/ui/button.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

class UIBasePopupTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The root is built before the push, so that the popup has a place in the scene.
    MakeUIRoot();
    popup = gm().Push<UIBasePopup>(Initialization::kPOPUP);
    ASSERT_NE(popup, nullptr);
  }
  UIBasePopup* popup = nullptr;
};

TEST_F(UIBasePopupTest, StartsHiddenAndShowsAMessageWithItsButtons) {
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_TRUE(popup->EscapeEvent);
  EXPECT_EQ(popup->Depth, 100);  // from the template's panel
  popup->UpdateUI("Saved.");
  int yes = 0;
  popup->UpdateYesButton("Sure", [&] { ++yes; });
  popup->UpdateNoButton("Later", nullptr);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_EQ(popup->Message(), "Saved.");
  EXPECT_TRUE(popup->IsYesNoShown());
  EXPECT_FALSE(popup->IsConfirmShown());
  popup->OnBtnYes();
  EXPECT_EQ(yes, 1);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_FALSE(popup->IsYesNoShown());
  EXPECT_TRUE(gm().HasKey<UIBasePopup>());  // hidden, still registered
  popup->UpdateUI("Again");
  // The message was shown again without setting the buttons, so a callback left over from the
  // first round would raise the count to 2.
  popup->OnBtnYes();  // the callback ran once and was cleared
  EXPECT_EQ(yes, 1);
}

TEST_F(UIBasePopupTest, TheBackKeyActsAsConfirmOrNoUnlessIgnored) {
  struct Case {
    bool confirm;
    bool ignore;
    const char* expected;
  };
  // Back means confirm on a one-button popup and no on a two-button one. When ignored, nothing is
  // heard and the popup stays open, which is why its active state is compared with the ignore
  // flag.
  for (const Case c : {Case{true, false, "confirm"}, Case{false, false, "no"}, Case{true, true, ""}}) {
    SCOPED_TRACE(c.expected);
    std::string heard;
    popup->UpdateUI("Message");
    if (c.confirm) {
      popup->UpdateConfirmButton(1, false, [&] { heard = "confirm"; });
    } else {
      // The yes callback is set as well, so that a back key wrongly sent to it would be heard.
      popup->UpdateYesButton("Yes", [&] { heard = "yes"; });
      popup->UpdateNoButton("No", [&] { heard = "no"; });
    }
    popup->SetIgnoreBackgroundTouch(c.ignore);
    PressBack();
    EXPECT_EQ(heard, c.expected);
    EXPECT_EQ(popup->gameObject().activeSelf(), c.ignore);
    // The callbacks hold a reference to this pass's local string, so they are dropped before it
    // goes out of scope. The same popup serves the next case.
    popup->DisposeObject();
  }
}

TEST_F(UIBasePopupTest, TextCodesComeFromTheLocalOrTheBundleTable) {
  ASSERT_TRUE(TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
  // The flag selects the table: false reads the local texts, true the bundle texts.
  popup->UpdateUI(40005, false);
  EXPECT_EQ(popup->Message(), TextManager::Instance().GetText(40005));
  EXPECT_FALSE(popup->Message().empty());
  popup->UpdateYesButton(40001, false, nullptr);
  popup->UpdateNoButton(40002, true, nullptr);  // no bundle table loaded: empty, not the local text
  auto label = [this](const char* path) {
    return popup->transform().Find(path)->gameObject().GetComponent<engine::UILabel>()->text();
  };
  EXPECT_EQ(label("Window/YesNo/Yes/Label"), "OK");
  EXPECT_EQ(label("Window/YesNo/No/Label"), "");
}

TEST_F(UIBasePopupTest, ACallbackMayShowThePopupAgain) {
  popup->UpdateUI("First");
  popup->UpdateConfirmButton(1, false, [this] {
    popup->UpdateUI("Second");
    popup->UpdateConfirmButton(2, false, nullptr);
  });
  // The callback fills the popup again while the press is still being handled. If hiding or
  // clearing came after the callback, the second message and its button would be lost.
  popup->OnBtnConfirm();
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_EQ(popup->Message(), "Second");
  EXPECT_TRUE(popup->IsConfirmShown());
}

TEST_F(UIBasePopupTest, TheButtonsAreWiredInTheTemplate) {
  popup->UpdateUI("Tap");
  bool confirmed = false;
  popup->UpdateConfirmButton(1, false, [&] { confirmed = true; });
  auto* button = popup->transform().Find("Window/Confirm/Button");
  ASSERT_NE(button, nullptr);
  auto* ui = button->gameObject().GetComponent<engine::UIButton>();
  ASSERT_NE(ui, nullptr);
  // Clicking the button component itself, not calling OnBtnConfirm(), fails if the template no
  // longer links the two.
  ui->OnClick();
  EXPECT_TRUE(confirmed);
}

}  // namespace
}  // namespace Vantor
