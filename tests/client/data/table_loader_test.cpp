/*
 * Feeds small JSON tables to the loader and checks the records that come out. The tables live in
 * the fixture's map under a category and a path, so a test can replace, break or remove one
 * between two loads. Some tests go through DataManager's Initialization, which fills five lists
 * and reports failure as a whole; others call TableLoader directly for one record type. Bad input
 * is expected to cost as little as possible: a field its value, a list its element, a start-up one
 * table.
 */
#include "client/data/table_loader.h"

#include <gtest/gtest.h>

#include "tests/client/data/data_fixture.h"

namespace Vantor::testing {
namespace {

class TableLoaderTest : public DataTest {
 protected:
  // Rows kept just large enough for the checks below. VALUE repeats INDEX 100 on purpose: both
  // rows stay in the list, while the lookup returns the first.
  void AllFive() {
    Table("Scripts/VALUE",
          R"([{"INDEX": 100, "VALUE": 12}, {"INDEX": 100, "VALUE": 99}, {"INDEX": 8000, "VALUE": 3}])");
    Table(
        "Scripts/EVIDENCE",
        R"([{"INDEX": 1, "EVID_PRE": "EV_A", "DIR_INDEX": [{"INDEX": 1001}, {"INDEX": 1002}], "NEED_EVID": "",
               "UNKNOWN": {"deep": [1, 2]}}])");
    Table("Scripts/INTIMACY", R"([{"LV": 1, "MIN": 0, "MAX": 19}, {"LV": 2, "MIN": 20, "MAX": 49}])");
    Table("Scripts/CHAR_CLOTH", R"([{"INDEX": 3001, "CHAR_CODE": 3, "DEFAULT": 1, "CLOTH_TYPE": 1,
                                     "STDT": 1700000000123, "EDDT": 0}])");
    Table("Scripts/SHOP",
          R"([{"INDEX": 3301, "TAB": 1, "ITEM": [{"INDEX": 2000, "QTY": 300}], "AOS_ID": 3301}])");
  }
};

TEST_F(TableLoaderTest, InitializationLoadsTheFiveTablesInFileOrder) {
  AllFive();
  EXPECT_TRUE(dm().Initialization());
  EXPECT_EQ(dm().m_ListOfValueData.size(), 3u);
  EXPECT_EQ(dm().GetValue(100), 12) << "the first of two rows with one key wins";
  EXPECT_EQ(dm().GetValue(8000), 3);
  // A key without a row reads as 0, so a caller cannot tell it from a stored zero.
  EXPECT_EQ(dm().GetValue(100000), 0);

  const EVIDENCE_DATA* ev = dm().GetEvidenceData(1);
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->EVID_PRE, "EV_A");
  ASSERT_EQ(ev->DIR_INDEX.size(), 2u);
  EXPECT_EQ(ev->DIR_INDEX[1].INDEX, 1002);

  ASSERT_EQ(dm().m_ListOfClothesData.size(), 1u);
  EXPECT_EQ(dm().m_ListOfClothesData[0].CLOTH_TYPE, CHAR_CLOTH_DATA::kTYPE::Pay);
  // This value needs more than 32 bits, so narrowing the field to an int would fail here.
  EXPECT_EQ(dm().m_ListOfClothesData[0].STDT, 1700000000123);
  ASSERT_EQ(dm().m_ListOfShopData.size(), 1u);
  EXPECT_EQ(dm().m_ListOfShopData[0].ITEM[0].QTY, 300);
  EXPECT_EQ(dm().m_ListOfIntimacy.size(), 2u);

  // A second start-up does not double the rows.
  EXPECT_TRUE(dm().Initialization());
  EXPECT_EQ(dm().m_ListOfValueData.size(), 3u);
}

TEST_F(TableLoaderTest, InitializationReportsATableItCouldNotRead) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: the asset is missing
  };
  // Three different failures: no asset, text that ends inside the array, and valid JSON whose root
  // is an object.
  for (const Case& c :
       {Case{"missing", nullptr}, Case{"not JSON", "[{\"LV\": 1,"}, Case{"not an array", "{\"LV\": 1}"}}) {
    SCOPED_TRACE(c.name);
    // The previous pass left INTIMACY broken or erased, so each pass starts from a full set.
    tables.clear();
    AllFive();
    if (c.text == nullptr) {
      tables.erase("Scripts:Scripts/INTIMACY.json");
    } else {
      Table("Scripts/INTIMACY", c.text);
    }
    // Reset after the set-up, so that the error counted below comes from this pass's load.
    engine::ResetLogCounts();
    EXPECT_FALSE(dm().Initialization());
    EXPECT_GT(engine::LogErrorCount(), 0);
    EXPECT_TRUE(dm().m_ListOfIntimacy.empty());
    EXPECT_EQ(dm().GetValue(100), 12) << "the tables that could be read are there";
    EXPECT_EQ(dm().m_ListOfShopData.size(), 1u);
  }
}

TEST_F(TableLoaderTest, RowsKeepWhatTheyCanRead) {
  // Unknown keys are ignored, an absent list is empty, a wrong-typed value keeps its default and
  // an element that is no object is skipped.
  Table("Scripts/DIRECTION_SEQ", R"([
    {"INDEX": 1000, "SCEN_NUMBER": 1, "DIRECTION_FILE": "DIR_1000", "TYPE": 1, "EXTRA": true},
    {"INDEX": 1001, "SCEN_NUMBER": "two", "NEED_TYPE": 2, "NEED_INDEX": [{"INDEX": 5}, "x", {"INDEX": 6}]},
    7,
    {"INDEX": 1002, "QTY": 4294967296}
  ])");
  engine::ResetLogCounts();
  const auto rows = TableLoader::ParseToFile<DIRECTION_SEQ_DATA>("Scripts", "DIRECTION_SEQ");
  // Four elements give three rows: the bare 7 is dropped, and INDEX 1002 moves up from position 3
  // to 2.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].DIRECTION_FILE, "DIR_1000");
  EXPECT_TRUE(rows[0].NEED_INDEX.empty());
  EXPECT_EQ(rows[1].SCEN_NUMBER, 0);
  EXPECT_EQ(rows[1].NEED_TYPE, 2);
  // The same skipping applies inside a list: "x" is dropped, so 6 follows 5 directly.
  ASSERT_EQ(rows[1].NEED_INDEX.size(), 2u);
  EXPECT_EQ(rows[1].NEED_INDEX[1].INDEX, 6);
  EXPECT_EQ(rows[2].INDEX, 1002);
  // 4294967296 is 2 to the power of 32, one more than even an unsigned 32-bit field holds.
  EXPECT_EQ(rows[2].QTY, 0) << "out of range for 32 bits";
  EXPECT_GT(engine::LogWarningCount(), 0);
}

TEST_F(TableLoaderTest, BundleDataIsReadFreshFromItsCategory) {
  // The same path exists in a second category with other text; getting this string back would mean
  // the category was ignored.
  tables["Object:Scripts/English/ENDINGCREDIT.json"] = R"([{"INDEX": 1, "STRING": "VERIDANE"}])";
  Table("Scripts/English/ENDINGCREDIT", R"([{"INDEX": 1, "STRING": "from scripts"}, {"INDEX": 2}])");
  const auto credits =
      TableLoader::ParseToBundleData<CREDIT_DATA>("Scripts", "Scripts/English/ENDINGCREDIT", ".json");
  ASSERT_EQ(credits.size(), 2u);
  EXPECT_EQ(credits[0].STRING, "from scripts");
  EXPECT_EQ(credits[1].STRING, "");

  // The table changes between two calls, and the second must see INDEX 9, so the rows may not be
  // kept from the first.
  Table("Scripts/English/ENDINGCREDIT", R"([{"INDEX": 9, "STRING": "changed"}])");
  EXPECT_EQ(TableLoader::ParseToBundleData<CREDIT_DATA>("Scripts", "Scripts/English/ENDINGCREDIT", ".json")[0]
                .INDEX,
            9);
  // Here a missing table is just an empty list; ReadJsonArray below returns an empty optional,
  // which sets it apart from a table with no rows.
  EXPECT_TRUE(
      TableLoader::ParseToBundleData<CREDIT_DATA>("Scripts", "Scripts/English/NONE", ".json").empty());

  const auto array = dm().ReadJsonArray("Scripts/English/ENDINGCREDIT", ".json");
  ASSERT_TRUE(array.has_value());
  EXPECT_EQ(array->size(), 1u);
  EXPECT_FALSE(dm().ReadJsonArray("Scripts/NONE", ".json").has_value());
}

TEST_F(TableLoaderTest, DerivedRecordsFillTheirBaseFields) {
  Table("Scripts/ENDING_SEQ", R"([{"INDEX": 1051, "SCEN_NUMBER": 12, "TYPE": 93, "RESULT_INDEX": 1015,
                                    "NEED_INDEX": [{"INDEX": 101}]}])");
  const auto rows = TableLoader::ParseToFile<ENDING_SEQ_DATA>("Scripts", "ENDING_SEQ");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].INDEX, 1051);
  EXPECT_EQ(rows[0].TYPE, 93);
  EXPECT_EQ(rows[0].RESULT_INDEX, 1015);
  // Going through ToJson checks the way back as well: the derived record must also write this
  // field out.
  EXPECT_EQ(engine::json::ToJson(rows[0])["SCEN_NUMBER"], 12);
}

}  // namespace
}  // namespace Vantor::testing
