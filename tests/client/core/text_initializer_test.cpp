/*
 * Checks the component that writes a numbered text into a label when its screen is created. The
 * fixture writes a one-row local table into a temporary resource folder and loads it; Screen()
 * then builds a template around the component and returns the label, so a test only compares the
 * resulting text.
 */
#include "client/core/text_initializer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "client/core/text_manager.h"
#include "platform/storage/folders.h"
#include "platform/templates/templates.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

class TextInitializerTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    const auto root = tempDir() / "res";
    std::filesystem::create_directories(root / "Scripts/English");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // table is loaded below.
    std::ofstream(root / "Scripts/English/STRING_LOCAL.json") << R"([{"INDEX": 40001, "STRING": "OK"}])";
    engine::Folders::SetResources(root);
    TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL");
  }
  // The label starts as "placeholder", so an empty result proves that the component wrote to it.
  engine::UILabel* Screen(int code, bool local) {
    AddTemplateJson("Prefabs/Test/Caption", R"({"name": "Root", "children": [
      {"name": "Caption", "components": [{"type": "UILabel", "fields": {"text": "placeholder"}},
        {"type": "TextInitializer", "fields": {"m_Label": "Caption", "m_nTextCode": )" +
                                                std::to_string(code) + R"(, "m_bLocalText": )" +
                                                (local ? "true" : "false") + "}}]}]}");
    engine::SceneObject* root = engine::Templates::Instantiate("Prefabs/Test/Caption");
    return root->transform().GetChild(0)->gameObject().GetComponent<engine::UILabel>();
  }
};

TEST_F(TextInitializerTest, FillsItsLabelOnceAndRemovesItself) {
  engine::UILabel* label = Screen(40001, true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "OK");
  // The text is there straight after instantiation, but the component's removal is checked only
  // after a frame has run.
  Frames(1);
  EXPECT_EQ(label->gameObject().GetComponent<TextInitializer>(), nullptr);
}

TEST_F(TextInitializerTest, ReadsTheChosenTableAndAMissingNumberIsEmpty) {
  // The number exists in the local table, so an empty text shows that the flag picks the other
  // table and that there is no fallback.
  EXPECT_EQ(Screen(40001, false)->text(), "");  // not in the bundle table
  EXPECT_EQ(Screen(40999, true)->text(), "");
}

}  // namespace
}  // namespace Vantor
