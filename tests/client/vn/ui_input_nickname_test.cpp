/*
 * Covers the nickname screen from checking a name to closing after the backend answers. A
 * submitted name is trimmed and validated, then sent as a request that the test settles with
 * Accept or Reject. The screen pauses the story while it is open and closes only on acceptance, or
 * on the back key when it is a rename.
 */
#include "client/vn/ui_input_nickname.h"

#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

class UIInputNickNameTest : public testing::StoryScreenTest {
 protected:
  // The optional callback runs when the screen is disposed, which lets a test count closings.
  UIInputNickName* Push(std::function<void()> onDispose = {}) {
    auto* input = gm().Push<UIInputNickName>(Constants::kPREFAB_UI_INPUT_NICKNAME, std::move(onDispose));
    EXPECT_NE(input, nullptr);
    return input;
  }
};

TEST_F(UIInputNickNameTest, ValidNamesFollowTheLengthRowAndForbiddenCharacters) {
  SetValue(Constants::kIVALUE_INPUT_NICKNAME_MAX, 6);
  // The limit of 6 counts neither bytes nor visible characters. Three emoji fit and one more
  // letter does not, so an emoji counts as two: 3 x 2 = 6 passes, 6 + 1 = 7 fails.
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"Mira", true},    {"Sixsix", true},  {"Sevenxx", false}, {"", false},       {"Jo-an", false},
      {"a[b]", false},   {"x{y}", false},   {"a,b", false},     {"#1", false},     {"a:b", false},
      {"a/b", false},    {"<b>", false},    {"서희", true},     {"😀😀😀", true}, {"😀😀😀x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UIInputNickName::IsValied(c.name), c.valid) << c.name;

  data().m_ListOfValueData.clear();
  EXPECT_FALSE(UIInputNickName::IsValied("Mira")) << "without the VALUE row no length is allowed";
}

TEST_F(UIInputNickNameTest, SubmitTrimsRefusesBadNamesAndClosesOnlyWhenAccepted) {
  SetValue(Constants::kIVALUE_INPUT_NICKNAME_MAX, 12);
  int disposed = 0;
  UIInputNickName* input = Push([&] { ++disposed; });
  EXPECT_EQ(director->pauses, 1);
  // The hyphen is forbidden, so the name is turned down with a toast and no request goes out.
  input->OnBtnSubmit("Jo-an");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"That name cannot be used."});
  EXPECT_TRUE(services->calls.empty());
  input->OnBtnSubmit("  Mira  ");
  // Sent while the first request is still unanswered, so it must be dropped.
  input->OnBtnSubmit("Mira");
  ASSERT_EQ(services->calls, std::vector<std::string>{"nick Mira first"}) << "trimmed, and sent once";
  EXPECT_TRUE(gm().HasKey<UIInputNickName>()) << "open until the backend accepted it";
  services->Accept();
  EXPECT_FALSE(gm().HasKey<UIInputNickName>());
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(director->resumes, 1);
}

TEST_F(UIInputNickNameTest, AFailedRequestKeepsTheInputForASecondTry) {
  SetValue(Constants::kIVALUE_INPUT_NICKNAME_MAX, 12);
  UIInputNickName* input = Push();
  input->OnBtnSubmit("Mira");
  // A rejection must also lift the block on sending again, or the second submit below would do
  // nothing.
  services->Reject();
  EXPECT_TRUE(gm().HasKey<UIInputNickName>());
  input->OnBtnSubmit("Mira");
  EXPECT_EQ(services->calls, (std::vector<std::string>{"nick Mira first", "nick Mira first"}));
  services->Accept();
  EXPECT_FALSE(gm().HasKey<UIInputNickName>());
}

TEST_F(UIInputNickNameTest, TheBackKeyClosesOnlyARename) {
  Push();
  PressBack();
  EXPECT_TRUE(gm().HasKey<UIInputNickName>()) << "the first name must be entered";
  // Change turns the screen into a rename: the request then says "rename" instead of "first", and
  // the back key may close it, here even with the request unanswered.
  gm().Notify<UIInputNickName>(UIInputNickName::kNOTIFY::Change);
  SetValue(Constants::kIVALUE_INPUT_NICKNAME_MAX, 12);
  gm().GetObject<UIInputNickName>()->OnBtnSubmit("Mira");
  EXPECT_EQ(services->calls, std::vector<std::string>{"nick Mira rename"});
  PressBack();
  EXPECT_FALSE(gm().HasKey<UIInputNickName>());
}

}  // namespace
}  // namespace Vantor
