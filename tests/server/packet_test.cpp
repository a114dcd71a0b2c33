#include "server/packet.h"

#include <gtest/gtest.h>

#include "server/error_codes.h"

namespace backend {
namespace {

// Holding 10 keys, 3 hearts and 50 clovers.
Json Stored() {
  return Json::parse(R"({"ITEM": {"1000": 10, "1001": 3, "2000": 50}, "IMAGE_SELECT_TUTORIAL": 0,
                         "CHARACTER": {"12": 1}})");
}

struct Case {
  const char* what;
  const char* packet;
  int error;  // 0: accepted
};

TEST(PacketChecks, CountChangesMustBeWhatTheLogSays) {
  const Case cases[] = {
      {"a spend with its entry", R"({"ITEM":{"1000":7},"LOG":{"TAG":"BuySideStory","KEY":1000,"VALUE":-3}})",
       0},
      {"a reward with its entry",
       R"({"ITEM":{"2000":60},"LOG":{"TAG":"SDRewardedAd","KEY":2000,"VALUE":10}})", 0},
      {"hearts spent, written as a positive amount",
       R"({"ITEM":{"1001":1},"LOG":{"TAG":"SpendHeart","KEY":1001,"VALUE":2}})", 0},
      {"an exchange of clovers for a heart",
       R"({"ITEM":{"2000":40,"1001":4},"LOG":{"TAG":"ExchangeItem","KEY":null,"VALUE":null,
           "REWARD":[{"INDEX":2000,"QTY":-10},{"INDEX":1001,"QTY":1}]}})",
       0},
      {"mail rewards, a character among them",
       R"({"ITEM":{"2000":55},"CHARACTER":{"14":1},"LOG":{"TAG":"ObtainMail","REWARD":[{"INDEX":2000,"QTY":5},{"INDEX":14,"QTY":1}]}})",
       0},
      {"a bought choice recorded as an owned item",
       R"({"ITEM":{"30101":1,"2000":45},"LOG":{"TAG":"BuySelect","KEY":2000,"VALUE":-5}})", 0},
      {"the image-choice tutorial reward, once", R"({"IMAGE_SELECT_TUTORIAL":1,"ITEM":{"2000":70}})", 0},
      {"an unchanged count needs no entry", R"({"ITEM":{"1000":10}})", 0},
      {"a count below 0", R"({"ITEM":{"1000":-1},"LOG":{"TAG":"BuyChar","KEY":1000,"VALUE":-11}})",
       kErrorNegativeCount},
      {"a change without an entry", R"({"ITEM":{"2000":99}})", kErrorUnaccounted},
      {"more than the entry says", R"({"ITEM":{"2000":99},"LOG":{"TAG":"Offerwall","KEY":2000,"VALUE":5}})",
       kErrorUnaccounted},
      {"an item the entry does not name",
       R"({"ITEM":{"1000":20,"2000":55},"LOG":{"TAG":"Offerwall","KEY":2000,"VALUE":5}})", kErrorUnaccounted},
      {"a spending tag raising a count",
       R"({"ITEM":{"2000":60},"LOG":{"TAG":"BuyClothes","KEY":2000,"VALUE":10}})", kErrorGainNotAllowed},
      {"a bought choice may not mint currency",
       R"({"ITEM":{"1000":11,"2000":45},"LOG":{"TAG":"BuySelect","KEY":2000,"VALUE":-5}})",
       kErrorUnaccounted},
      {"an unknown tag", R"({"ITEM":{"2000":60},"LOG":{"TAG":"Gift","KEY":2000,"VALUE":10}})",
       kErrorMalformedPacket},
      {"a count that is not a whole number", R"({"ITEM":{"2000":"lots"}})", kErrorMalformedPacket},
      {"a fractional count", R"({"ITEM":{"2000":1.5}})", kErrorMalformedPacket},
      {"intimacy below 0", R"({"INTIMACY":{"12":-4,"DT":"5"}})", kErrorNegativeCount},
      {"the session stamp", R"({"DT":1})", kErrorProtectedKey},
  };
  for (const auto& c : cases) {
    Json data = Stored();
    const Json before = data;
    const auto result = ApplyPacket(data, Json::parse(c.packet));
    EXPECT_EQ(result.error, c.error) << c.what << ": " << result.detail;
    if (c.error != 0) {
      EXPECT_EQ(data, before) << c.what << " changed the data";
    }
  }
}

TEST(PacketChecks, TheTutorialRewardIsGrantedOnlyOnce) {
  Json data = Stored();
  ASSERT_EQ(ApplyPacket(data, Json::parse(R"({"IMAGE_SELECT_TUTORIAL":1,"ITEM":{"2000":70}})")).error, 0);
  EXPECT_EQ(ApplyPacket(data, Json::parse(R"({"IMAGE_SELECT_TUTORIAL":2,"ITEM":{"2000":90}})")).error,
            kErrorUnaccounted);
}

TEST(PacketPatch, NullDeletesObjectsMergeOtherValuesAreSet) {
  Json data = Json::parse(R"({"ROUND":{"MAIN_INDEX":3,"SELECT":{"1":5}},"NICK":"a","MAIL":{"1":{"T":1}}})");
  const auto result = ApplyPacket(data, Json::parse(R"({
    "ROUND": {"SELECT": null, "CUT_SCENE": {"9": 1}}, "NICK": "b", "MAIL": {"1": null, "2": {"T": 2}},
    "FOLLOWING": null, "HEART": {"AD_QTY": 1}})"));
  ASSERT_EQ(result.error, 0);
  EXPECT_EQ(data,
            Json::parse(R"({"ROUND":{"MAIN_INDEX":3,"CUT_SCENE":{"9":1}},"NICK":"b","MAIL":{"2":{"T":2}},
                                  "HEART":{"AD_QTY":1}})"));
  EXPECT_EQ(result.answer["FOLLOWING"], nullptr);
  EXPECT_EQ(result.answer["ROUND"], data["ROUND"]);
}

}  // namespace
}  // namespace backend
