/*
 * Checks the caution screen, which fades in, stays, fades out, removes itself and then tells the
 * lobby to go on. A small lobby layer defined here records the codes it receives, so the test can
 * see both that the message came and that it came only at the end.
 */
#include "client/core/ui_caution.h"

#include <gtest/gtest.h>

#include "platform/templates/register.h"
#include "tests/client/core/screen_fixture.h"

// Stands in for the lobby, which lives above the core: it hears its codes by name.
class UILobby : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Refresh, Tutorial, Play)
  void Notify(const Vantor::NotifyCode& code) override {
    // A code that does not convert to this enumeration gives an empty result and is not recorded.
    if (auto c = code.To<kNOTIFY>()) heard.push_back(*c);
  }
  std::vector<kNOTIFY> heard;
};
// The registered name is what the template built in the first test refers to.
VT_REGISTER_COMPONENT(UILobby, "TestLobby")

namespace Vantor {
namespace {

using UICautionTest = testing::ScreenTest;

TEST_F(UICautionTest, FadesInStaysFadesOutThenStartsThePrologue) {
  MakeUIRoot();
  AddTemplate("Lobby", "TestLobby");
  auto* lobby = gm().Push<UILobby>("Lobby");
  ASSERT_NE(lobby, nullptr);
  auto* caution = gm().Push<UICaution>("Prefabs/UI/Caution/UICaution");
  ASSERT_NE(caution, nullptr);
  EXPECT_TRUE(caution->EscapeEvent);
  EXPECT_FLOAT_EQ(caution->Alpha(), 0);
  // The checks fit one second for each phase: half visible at 0.5, full at 1.5, half again at 2.5,
  // and gone by 3.1.
  RunSeconds(0.5);
  EXPECT_NEAR(caution->Alpha(), 0.5F, 0.05F);
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(caution->Alpha(), 1);
  RunSeconds(1.0);
  EXPECT_NEAR(caution->Alpha(), 0.5F, 0.1F);
  EXPECT_TRUE(lobby->heard.empty());
  PressBack();  // swallowed
  EXPECT_TRUE(gm().HasKey<UICaution>());
  RunSeconds(0.6);
  EXPECT_FALSE(gm().HasKey<UICaution>());
  EXPECT_EQ(lobby->heard, std::vector<UILobby::kNOTIFY>{UILobby::kNOTIFY::Play});
}

TEST_F(UICautionTest, NoFadeTimeSkipsBothFades) {
  MakeUIRoot();
  // The template's fields override the timing, so only the stay of 0.5 seconds is left: present at
  // 0.4, gone at 0.6.
  AddTemplateJson("NoFade", R"({"components": [{"type": "UICaution", "fields": {"kFADE_TIME": 0, "kSTAY": 0.5}}]})");
  auto* caution = gm().Push<UICaution>("NoFade");
  ASSERT_NE(caution, nullptr);
  RunSeconds(0.4);
  EXPECT_TRUE(gm().HasKey<UICaution>());
  RunSeconds(0.2);
  EXPECT_FALSE(gm().HasKey<UICaution>());
}

}  // namespace
}  // namespace Vantor
