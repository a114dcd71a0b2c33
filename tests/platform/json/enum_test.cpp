/*
 * Checks that enums declared through the two macros keep their numbers and can be turned into
 * names and back. The lookups are tried with known members, with values and names that do not
 * exist, and with enums nested in a class.
 */
#include "platform/json/enum.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Members without a value count on from the one before: Second is 2, and Last is 32 + 1 = 33.
VT_VALUED_ENUM(kSAMPLE, int, First = 1, Second, Gap = 10, Shifted = 1 << 5, Last)

struct Screen {
  VT_VALUED_MEMBER_ENUM(kNOTIFY, int, Refresh, Show = 3, Hide)
};
// Shares the enum's name and two member names with Screen, so a mix-up between the two would show.
struct OtherScreen {
  VT_VALUED_MEMBER_ENUM(kNOTIFY, int, Hide = 0, Refresh = 7)
};

TEST(EnumNames, MembersKeepTheirValuesAndNames) {
  const auto& entries = EnumInfo<kSAMPLE>().entries();
  ASSERT_EQ(entries.size(), 5U);
  const std::pair<kSAMPLE, std::string_view> expected[] = {{kSAMPLE::First, "First"},
                                                           {kSAMPLE::Second, "Second"},
                                                           {kSAMPLE::Gap, "Gap"},
                                                           {kSAMPLE::Shifted, "Shifted"},
                                                           {kSAMPLE::Last, "Last"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].value, expected[i].first);
    EXPECT_EQ(entries[i].name, expected[i].second);
  }
  EXPECT_EQ(static_cast<int>(kSAMPLE::Last), 33);
  EXPECT_EQ(EnumTypeName<kSAMPLE>(), "kSAMPLE");
}

TEST(EnumNames, UnknownValuesAndNamesAreReportedAsAbsent) {
  // 4 lies in the gap between Second = 2 and Gap = 10.
  EXPECT_EQ(EnumName(static_cast<kSAMPLE>(4)), "");
  EXPECT_FALSE(IsEnumMember(static_cast<kSAMPLE>(4)));
  EXPECT_EQ(EnumFromName<kSAMPLE>("Gap"), kSAMPLE::Gap);
  EXPECT_EQ(EnumFromName<kSAMPLE>("gap"), std::nullopt);
  EXPECT_EQ(EnumFromName<kSAMPLE>(""), std::nullopt);
}

TEST(EnumNames, NestedEnumsAreFoundThroughTheirClass) {
  EXPECT_EQ(EnumName(Screen::kNOTIFY::Hide), "Hide");
  EXPECT_EQ(static_cast<int>(Screen::kNOTIFY::Hide), 4);
  EXPECT_EQ(EnumName(OtherScreen::kNOTIFY::Refresh), "Refresh");
  EXPECT_EQ(EnumFromName<OtherScreen::kNOTIFY>("Show"), std::nullopt);
}

}  // namespace
}  // namespace engine
