/*
 * Checks the content linter by writing small content trees to disk, running the reader and the
 * linter over them with one shared report, and comparing the rendered error lines. The tests start
 * from content that passes and then spoil one part of it, so an expected message can be tied to
 * that change. Locations are part of what is checked: a syntax error carries line and column, a
 * bad value carries its row, counted from 1, and its field.
 */
#include "tools/pack/lint.h"

#include <gtest/gtest.h>

#include "tests/support/engine_test.h"
#include "tests/tools/pack/content_fixture.h"
#include "tools/pack/content.h"

namespace pack {
namespace {

class LintTest : public engine::testing::EngineTest {
 protected:
  // Reads and lints the tree under src and returns the errors in the report's sorted order,
  // leaving out messages of other severities. Both steps fill the same report, so what the reader
  // finds comes out beside the linter's own findings.
  std::vector<std::string> Errors() {
    LintReport report;
    auto content = ReadContent(tempDir() / "src", report);
    LintContent(content, report);
    std::vector<std::string> out;
    for (const auto& m : report.Sorted()) {
      if (m.severity == Severity::kError) out.push_back(m.ToString());
    }
    return out;
  }
  void Write(const std::string& file, const std::string& text) { testing::WriteText(tempDir() / "src" / file, text); }
};

TEST_F(LintTest, CleanContentHasNoErrors) {
  testing::WriteCleanContent(tempDir() / "src");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(LintTest, EachFaultIsNamedByFileRowAndField) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;  // the start of the one error message
  };
  // The text replaces the named file whole; an empty text means the file is deleted. The file
  // blamed can differ from the file changed: giving SELECT.json only code 8 is reported in
  // DIR_1.json, whose row 2 asks for code 7. Columns count from 1: in the second line of the
  // syntax case the repeated comma is character 14.
  const std::vector<Case> cases = {
      {"JSON syntax error", "scripts/Scripts/DIR_1.json", "[\n {\"INDEX\": 1,,\n]",
       "scripts/Scripts/DIR_1.json:2:14: error: JSON syntax error"},
      {"repeated INDEX in a direction file", "scripts/Scripts/DIR_1.json",
       R"([{"INDEX":1,"BG":{"BG_IMG":"SKY"}},{"INDEX":2,"SELECT":{"SELECT_CODE":7}},{"INDEX":3},{"INDEX":4},{"INDEX":2}])",
       "scripts/Scripts/DIR_1.json: row 5: INDEX: error: INDEX 2 repeats row 2"},
      {"repeated INDEX in a script file", "scripts/Scripts/English/SCR_1.json",
       R"([{"INDEX":1,"SCRIPT":"a"},{"INDEX":1,"SCRIPT":"b"}])",
       "scripts/Scripts/English/SCR_1.json: row 2: INDEX: error"},
      {"choice leading to a missing row", "scripts/Scripts/SELECT.json",
       R"([{"SELECT_CODE":7,"INDEX_BUTTON":3},{"SELECT_CODE":7,"INDEX_BUTTON":9}])",
       "scripts/Scripts/SELECT.json: row 2: INDEX_BUTTON: error: the choice leads to row 9"},
      {"choice code without choices", "scripts/Scripts/SELECT.json", R"([{"SELECT_CODE":8,"INDEX_BUTTON":3}])",
       "scripts/Scripts/DIR_1.json: row 2: SELECT.SELECT_CODE: error: no choice row"},
      {"unknown text id", "scripts/Scripts/English/STRING_SERVER.json", R"([{"INDEX":700002,"STRING":"x"}])",
       "scripts/Scripts/DIRECTION_SEQ.json: row 1: STRING_INDEX: error: text id 700001"},
      {"repeated text id", "scripts/Scripts/English/STRING_SERVER.json",
       R"([{"INDEX":700001,"STRING":"x"},{"INDEX":700001,"STRING":"y"}])",
       "scripts/Scripts/English/STRING_SERVER.json: row 2: INDEX: error"},
      {"missing picture", "bg/Textures/BG/SKY.png", "", "scripts/Scripts/DIR_1.json: row 1: BG.BG_IMG: error"},
      {"missing direction file", "scripts/Scripts/DIRECTION_SEQ.json",
       R"([{"INDEX":1000,"DIRECTION_FILE":"DIR_9","SCRIPT_FILE":"SCR_1","STRING_INDEX":700001}])",
       "scripts/Scripts/DIRECTION_SEQ.json: row 1: DIRECTION_FILE: error: the direction file Scripts/DIR_9.json"},
      {"missing script file", "scripts/Scripts/DIRECTION_SEQ.json",
       R"([{"INDEX":1000,"DIRECTION_FILE":"DIR_1","SCRIPT_FILE":"SCR_9","STRING_INDEX":700001}])",
       "scripts/Scripts/DIRECTION_SEQ.json: row 1: SCRIPT_FILE: error"},
      {"table that is not an array", "scripts/Scripts/SELECT.json", R"({"SELECT_CODE":7})",
       "scripts/Scripts/SELECT.json: error: the file must be a JSON array"},
      {"picture that is not a PNG", "bg/Textures/BG/SKY.png", "GIF89a....",
       "bg/Textures/BG/SKY.png: error: not a PNG"},
  };
  for (const auto& c : cases) {
    // Starts over for each case, or the damage of earlier cases would add errors that have nothing
    // to do with this one.
    std::filesystem::remove_all(tempDir() / "src");
    testing::WriteCleanContent(tempDir() / "src");
    if (*c.text == '\0') {
      std::filesystem::remove(tempDir() / "src" / c.file);
    } else {
      Write(c.file, c.text);
    }
    auto errors = Errors();
    // Stops before errors.front() below could be read from an empty vector.
    ASSERT_FALSE(errors.empty()) << c.what;
    bool found = false;
    // With position 0, rfind can match only at the start, so this is a prefix test.
    for (const auto& e : errors) found = found || e.rfind(c.expected, 0) == 0;
    EXPECT_TRUE(found) << c.what << "\n  first error: " << errors.front();
  }
}

TEST_F(LintTest, FacesMustBeSpritesOfTheCharactersAtlas) {
  testing::WriteCleanContent(tempDir() / "src");
  Write("scripts/Scripts/DIR_1.json", R"([
 {"INDEX":1,"CHARACTER":{"CHAR_CODE":3,"CHAR_FACE":2}},
 {"INDEX":2,"CHARACTER":{"CHAR_CODE":4,"CHAR_FACE":1}}
])");
  // Char_3 gets an atlas that holds sprite 1 only, so face 2 is missing from it, while Char_4 gets
  // no atlas at all. The messages name the packed .asset, not the .atlas.json source.
  Write("atlas/Atlas/Char_3.atlas.json", R"({"sprites":{"1":"Faces/1.png"}})");
  Write("atlas/Atlas/Faces/1.png", testing::TinyPng());
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "scripts/Scripts/DIR_1.json: row 1: CHARACTER.CHAR_FACE: error: the atlas Atlas/Char_3.asset "
                       "has no sprite \"2\"");
  EXPECT_EQ(errors[1], "scripts/Scripts/DIR_1.json: row 2: CHARACTER.CHAR_FACE: error: the atlas Atlas/Char_4.asset "
                       "is not in the atlas bundle");
}

}  // namespace
}  // namespace pack
