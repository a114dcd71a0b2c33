/*
 * Pins values that other data depends on: the spelling of a stored key, the codes and names of the
 * game enumerations, and the lookup of positions by code. The position assets are built from JSON
 * written in the tests, so no bundle is needed.
 */
#include "client/data/constants.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/data/character_constants.h"
#include "client/data/evidence_constants.h"
#include "client/data/game_enums.h"
#include "platform/json/fill.h"

namespace Vantor {
namespace {

// The parts are simply joined: "NewEvidence", "u-42" and 3105 give "NewEvidenceu-423105". Adding a
// separator would change the key.
TEST(Constants, NewEvidenceKeyJoinsUserAndIndexWithoutSeparators) {
  EXPECT_EQ(Constants::NewEvidenceKey("u-42", 3105), "NewEvidenceu-423105");
  EXPECT_EQ(Constants::NewEvidenceKey("", 7), "NewEvidence7");
}

TEST(Constants, GameEnumerationsKeepTheirCodesAndNames) {
  // Codes are table and backend values; names appear in analytics events and stored settings.
  EXPECT_EQ(engine::EnumName(static_cast<kCHARACTER>(13)), "HyeonTaejun");
  // Codes have gaps: eight characters are listed although one has code 13. An unlisted code gives
  // an empty name.
  EXPECT_EQ(engine::EnumName(static_cast<kCHARACTER>(2)), "");
  EXPECT_EQ(engine::EnumFromName<kCHARACTER>("JeongJaeyun"), static_cast<kCHARACTER>(9));
  // The entry counts catch an added or dropped member that the single name checks would miss.
  EXPECT_EQ(engine::EnumInfo<kCHARACTER>().entries().size(), 8U);
  EXPECT_EQ(engine::EnumName(static_cast<kLOGIN_TYPE>(5)), "GameCenter");
  EXPECT_EQ(engine::EnumName(static_cast<kLOG>(18)), "ExchangeItem");
  EXPECT_EQ(engine::EnumInfo<kLOG>().entries().size(), 19U);
  EXPECT_EQ(engine::EnumName(static_cast<kACHIEVEMENT>(30)), "BuyCharacter_All");
  EXPECT_EQ(engine::EnumInfo<kACHIEVEMENT>().entries().size(), 30U);
  EXPECT_EQ(engine::EnumName(static_cast<kCHAR_CODE>(2)), "Sehui_2");
  EXPECT_EQ(engine::EnumName(static_cast<kMAIL_TYPE>(2)), "Expire");
  EXPECT_EQ(engine::EnumName(static_cast<kVOICE_DOWNLOAD>(2)), "NotDownload");
}

// Code 3 appears twice in the first list to show that the earlier row wins, and the second list
// has its own row for 3 to show that the lists aren't mixed.
TEST(Constants, PositionAssetsFindTheFirstMatchingRowOrZero) {
  const auto json = nlohmann::json::parse(R"({
    "m_ListOfEvidencePos": [{"CODE": 3, "POS_x": 10.5, "POS_y": -4}, {"CODE": 3, "POS_x": 99, "POS_y": 99}],
    "m_ListOfNewEvidencePos": [{"CODE": 3, "POS_x": 70.5, "POS_y": 86}]})");
  const auto evidence = engine::json::FromJson<EvidenceConstants>(json);
  EXPECT_EQ(evidence.GetEvidencePos(3), (engine::Vec2{10.5F, -4.0F}));
  EXPECT_EQ(evidence.GetNewEvidencePos(3), (engine::Vec2{70.5F, 86.0F}));
  EXPECT_EQ(evidence.GetEvidencePos(4), engine::Vec2{});

  const auto characters = engine::json::FromJson<CharacterConstants>(nlohmann::json::parse(
      R"({"m_ListOfFacePos": [{"CODE": 101, "POS_x": 0, "POS_y": 330}], "m_ListOfTypicalCharPos": []})"));
  EXPECT_EQ(characters.GetFacePos(101), (engine::Vec2{0.0F, 330.0F}));
  // The JSON has no list for this lookup, and the one below is empty; both must give the zero
  // position.
  EXPECT_EQ(characters.GetScriptFacePos(101), engine::Vec2{});
  EXPECT_EQ(characters.GetTypicalPos(1), engine::Vec2{});
}

}  // namespace
}  // namespace Vantor
