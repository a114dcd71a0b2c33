// Every table the demo content ships fills its record without a problem and with no key the
// record lacks, so a misspelt field on either side shows here rather than as a silent default.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "client/data/content_records.h"
#include "client/data/direction_records.h"
#include "client/data/table_loader.h"
#include "client/data/table_records.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

using Json = nlohmann::json;

// The demo sits beside the built-in resources in the source tree.
std::filesystem::path DemoScripts() {
  // With the variable set to /src/resources this gives /src/demo/scripts. The value must not end
  // in a slash, since parent_path would then strip only the slash. Unset gives an empty path,
  // which the test treats as a reason to skip.
  const char* resources = std::getenv("VT_RESOURCE_DIR");
  return resources != nullptr ? std::filesystem::path(resources).parent_path() / "demo/scripts"
                              : std::filesystem::path();
}

// Keys of `element` that `record` has no field for, and the fill's problems.
template <class T>
std::vector<std::string> Check(const Json& element) {
  T record{};
  engine::json::FillReport report;
  engine::json::Fill(record, element, &report);
  std::vector<std::string> out = report.problems;
  // The record written back as JSON supplies the list of known names. This needs ToJson to write
  // fields that still hold their default, or a row that spells out such a value would be reported.
  const Json fields = engine::json::ToJson(record);
  for (const auto& [key, value] : element.items()) {
    if (!fields.contains(key)) {
      out.push_back("unknown key " + key);
    } else if (value.is_object() && fields[key].is_object()) {
      // One level of nesting is compared: a stray B inside object A is reported as "unknown key
      // A.B". Keys of objects inside a list are not compared here.
      for (const auto& [inner, unused] : value.items()) {
        if (!fields[key].contains(inner)) out.push_back("unknown key " + key + "." + inner);
      }
    }
  }
  return out;
}

class DemoTablesTest : public engine::testing::EngineTest {};

TEST_F(DemoTablesTest, EveryRowFillsItsRecordExactly) {
  const std::filesystem::path demo = DemoScripts();
  // A tree without the demo skips, but once the folder exists a single absent table is a failure.
  if (demo.empty() || !std::filesystem::exists(demo)) GTEST_SKIP() << "no demo content in this tree";
  using Checker = std::function<std::vector<std::string>(const Json&)>;
  // The list is written by hand, not read from the folder, so a new demo table is checked only
  // after it is added here with its record type.
  const std::vector<std::pair<std::string, Checker>> tables = {
      {"Scripts/VALUE", Check<VALUE_DATA>},
      {"Scripts/EVIDENCE", Check<EVIDENCE_DATA>},
      {"Scripts/INTIMACY", Check<INTIMACY_DATA>},
      {"Scripts/CHAR_CLOTH", Check<CHAR_CLOTH_DATA>},
      {"Scripts/SHOP", Check<SHOP_DATA>},
      {"Scripts/DIRECTION_SEQ", Check<DIRECTION_SEQ_DATA>},
      {"Scripts/ENDING_SEQ", Check<ENDING_SEQ_DATA>},
      {"Scripts/BAD_ENDING", Check<BAD_ENDING_DATA>},
      {"Scripts/EPISODE_SEQ", Check<EPISODE_SEQ_DATA>},
      {"Scripts/CUTSCENE_PHOTO", Check<CUTSCENE_PHOTO_DATA>},
      {"Scripts/PROFILE", Check<PROFILE_DATA>},
      {"Scripts/TOOLTIP", Check<TOOLTIP_DATA>},
      {"Scripts/REVIEW", Check<REVIEW_DATA>},
      {"Scripts/TUTORIAL", Check<TUTORIAL_DATA>},
      {"Scripts/TUTORIAL_DIRECTION_SEQ", Check<TUTORIAL_DIRECTION_DATA>},
      {"Scripts/INVESTIGATE_JOURNAL", Check<INVESTIGATION_REWARD_DATA>},
      {"Scripts/ACHIEVEMENT", Check<ACHIEVEMENT_DATA>},
      {"Scripts/LEGACY_SELECT", Check<LEGACY_SELECT_DATA>},
      {"Scripts/LEGACY_EVIDENCE", Check<LEGACY_EVIDENCE_DATA>},
      {"Scripts/ADS", Check<BASE_AD_DATA>},
      {"Scripts/English/ENDINGCREDIT", Check<CREDIT_DATA>},
  };
  for (const auto& [path, check] : tables) {
    SCOPED_TRACE(path);
    std::ifstream in(demo / (path + ".json"));
    ASSERT_TRUE(in) << "the demo lacks this table";
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<Json> rows = TableLoader::ParseArray(text.str(), path);
    ASSERT_TRUE(rows.has_value());
    // An empty table would otherwise pass, because the row loop below would have nothing to check.
    EXPECT_FALSE(rows->empty());
    for (std::size_t i = 0; i < rows->size(); ++i) {
      ASSERT_TRUE((*rows)[i].is_object()) << "row " << i;
      // Problems are added without stopping, so one run lists the bad keys of all rows. The ASSERT
      // lines above end the whole test at the first unreadable table or non-object row.
      for (const std::string& problem : check((*rows)[i])) ADD_FAILURE() << "row " << i << ": " << problem;
    }
  }
}

}  // namespace
}  // namespace Vantor
