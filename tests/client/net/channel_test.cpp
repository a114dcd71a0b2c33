// The request channel against the real backend: the update round trip through the merge, what
// each error answer shows, failures that run no callback, token refresh, and the clock.

#include <httplib.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "client/core/util_manager.h"
#include "client/data/constants.h"
#include "server/store.h"
#include "tests/client/net/net_fixture.h"

namespace Vantor {
namespace {

using Json = NetworkManager::Json;

// Starts each test with the same signed-in guest: ten keys (item 1000) held, five already spent in
// all, and two spent in the round. The numbers the tests expect are worked out from this grant, so
// changing it means changing them too.
class ChannelTest : public testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // Set before the backend starts and the guest signs in, because that sign-in creates the
    // account from this record.
    config_.new_user = backend::Json::parse(R"({
      "ITEM": {"1000": 10, "1001": 3, "2000": 30}, "CONSUME_ITEM": {"1000": 5},
      "ROUND": {"MAIN_INDEX": 1, "CONSUME_KEY": 2}, "RENEWAL": 1})");
    StartBackend();
    SignInGuest();
  }
  // What the backend holds for the signed-in account.
  backend::Account Stored() {
    backend::Account account;
    service_->store().Transact([&](backend::Transaction& t) {
      account = t.LoadAccount(BackendConnection::Instance().GetUUID()).value();
      return true;
    });
    return account;
  }
  void Store(const std::function<void(backend::Transaction&, const std::string& uid)>& change) {
    service_->store().Transact([&](backend::Transaction& t) {
      change(t, BackendConnection::Instance().GetUUID());
      return true;
    });
  }
  // Spending three of the ten keys held, on the side story that costs three.
  static Json SpendThreeKeys() {
    // The packet carries new totals, not differences: 10 - 3 leaves 7 in ITEM.
    // ConvertToConsumeItem works out the spending from the records held, so CONSUME_ITEM becomes 5
    // + 3 = 8 and the round's CONSUME_KEY 2 + 3 = 5. Only the log states the change itself, -3.
    // Build it while the client still holds ten keys, or the derived totals differ.
    Json packet = Json::object();
    packet["SIDE_STORY"] = NetworkManager::CreateJson(1043, std::int64_t{1});
    NetworkManager::ConvertToConsumeItem(packet, NetworkManager::CreateJson(Constants::kITEM_KEY, 7));
    nm().AddLogJson(packet, kLOG::BuySideStory, Constants::kITEM_KEY, -3);
    return packet;
  }
};

TEST_F(ChannelTest, AnUpdateRoundTripsThroughTheMerge) {
  const Json packet = SpendThreeKeys();
  Json sent = packet;
  sent.erase("LOG");
  EXPECT_EQ(sent.dump(),
            R"({"SIDE_STORY":{"1043":1},"ITEM":{"1000":7},"CONSUME_ITEM":{"1000":8},"ROUND":{"CONSUME_KEY":5}})");
  // This second reading of the clock equals the one in the log since no frame has run in between;
  // frames are what move it.
  EXPECT_EQ(packet["LOG"].dump(), R"({"TAG":"BuySideStory","KEY":1000,"VALUE":-3,"DT":)" +
                                      std::to_string(nm().GetCurrentUTCTime()) + R"(,"REWARD":null})");

  bool ran = false;
  nm().ReqUpdateUserData(packet, [&] { ran = true; });
  EXPECT_TRUE(progress_->gameObject().activeSelf()) << "the wait indicator shows while the call runs";
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(ran);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 7);
  EXPECT_EQ(dm().GetConsumeItemCount(Constants::kITEM_KEY), 8);
  EXPECT_EQ(dm().UserData().ROUND.CONSUME_KEY, 5);
  EXPECT_EQ(dm().UserData().ROUND.MAIN_INDEX, 1) << "the round keeps what the answer did not name";
  const auto merged = Records();
  EXPECT_EQ(merged, FreshRecords());
}

TEST_F(ChannelTest, WithoutOverwriteTheAnswerIsNotMergedButTheCallbackRuns) {
  bool ran = false;
  // The last argument turns the merge off, so the two sides end apart: the client still counts 10
  // keys while the backend has stored 7.
  nm().ReqUpdateUserData(
      SpendThreeKeys(), [&] { ran = true; }, false);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(ran);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 10);
  EXPECT_EQ(Stored().data["ITEM"]["1000"], 7);
}

TEST_F(ChannelTest, AnotherDevicesSessionShowsTheDuplicatePopupAndConfirmingSignsOut) {
  int titles = 0;
  nm().Hooks().pushTitle = [&] { ++titles; };
  Store([](backend::Transaction& t, const std::string& uid) {
    auto account = t.LoadAccount(uid).value();
    account.session_dt += 1;  // another device signed in since
    t.SaveAccount(account);
  });
  EXPECT_FALSE(Update(SpendThreeKeys()));
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40057, false));
  EXPECT_TRUE(popup_->IsConfirmShown());
  // The code stays in the user data while the popup is up, and neither side has taken the update:
  // both still count 10 keys.
  EXPECT_EQ(dm().UserData().ErrorCode, 1000);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 10);
  EXPECT_EQ(Stored().data["ITEM"]["1000"], 10);
  ASSERT_EQ(dm().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::Guest);

  popup_->OnBtnConfirm();
  Frames(2);
  EXPECT_EQ(dm().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::None);
  EXPECT_TRUE(BackendConnection::Instance().GetUUID().empty());
  EXPECT_EQ(titles, 1);
  EXPECT_TRUE(gm().HasKey<UIBasePopup>());
  EXPECT_TRUE(gm().HasKey<UINetworkProgress>());
}

TEST_F(ChannelTest, AFlaggedAccountShowsTheAbusePopupWithTheSupportMail) {
  std::string mailUrl;
  UtilManager::Instance().SetOpener([&](const std::string& url, std::string&) {
    mailUrl = url;
    return true;
  });
  Store([](backend::Transaction& t, const std::string& uid) { t.SetFlagged(uid, true); });
  EXPECT_FALSE(Update(SpendThreeKeys()));
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(),
            UIBasePopup::GetText(40022, false) + "\n" + UIBasePopup::GetText(40023, false));
  // This popup asks a question where the duplicate sign-in one only confirms; Yes is what opens
  // the mail.
  EXPECT_TRUE(popup_->IsYesNoShown());
  EXPECT_EQ(dm().UserData().ErrorCode, 1001);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 10);

  popup_->OnBtnYes();
  const std::string uid = BackendConnection::Instance().GetUUID();
  EXPECT_NE(mailUrl.find("mailto:"), std::string::npos);
  EXPECT_NE(mailUrl.find(uid), std::string::npos) << mailUrl;
  EXPECT_NE(mailUrl.find("Guest"), std::string::npos) << mailUrl;
}

TEST_F(ChannelTest, ARefusedUpdateShowsTheGenericPopupAndStoresNothing) {
  const auto before = Records();
  Json packet = Json::object();
  Json items = Json::object();
  // Eleven keys spent out of ten leaves 10 - 11 = -1, which must be refused. The clovers beside
  // it, 30 down to 25, would be affordable alone and show that no part of a refused packet is
  // stored.
  items["1000"] = -1;
  items["2000"] = 25;
  NetworkManager::ConvertToConsumeItem(packet, items);
  nm().AddLogJson(packet, kLOG::BuySideStory, Constants::kITEM_KEY, -11);
  EXPECT_FALSE(Update(packet));
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40005, false));
  EXPECT_TRUE(popup_->IsConfirmShown());
  EXPECT_NE(dm().UserData().ErrorCode, 0);
  popup_->OnBtnConfirm();
  EXPECT_FALSE(PopupShown());
  // The refusal leaves its code in the user data, so it is reset before the records are compared
  // with those taken earlier.
  dm().UserData().ErrorCode = 0;
  EXPECT_EQ(Records(), before);
  EXPECT_EQ(FreshRecords(), before);
}

TEST_F(ChannelTest, ErrorCodesOfAnswersAreToldApart) {
  struct Case {
    const char* answer;
    bool error;
    int text;  // the popup's local text; 0 for none
  };
  // An empty answer, one without ERROR and one with ERROR 0 all pass. Of the codes here, 7 falls
  // to the general text, while 1000 has a text of its own.
  const Case cases[] = {
      {"", false, 0},
      {"{}", false, 0},
      {R"({"ERROR":0})", false, 0},
      {R"({"ITEM":{}})", false, 0},
      {R"({"ERROR":7})", true, 40005},
      {R"({"ERROR":1000})", true, 40057},
  };
  for (const auto& c : cases) {
    // Each case starts with the popup closed and the code at zero, or it could pass on what the
    // case before it left.
    popup_->OnBtnConfirm();
    dm().UserData().ErrorCode = 0;
    EXPECT_EQ(nm().IsResultError(c.answer), c.error) << c.answer;
    EXPECT_EQ(PopupShown(), c.text != 0) << c.answer;
    if (c.text != 0) {
      EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(c.text, false)) << c.answer;
      EXPECT_EQ(dm().UserData().ErrorCode, nlohmann::json::parse(c.answer)["ERROR"].get<int>());
    }
  }
}

TEST_F(ChannelTest, AnUpdateAnswerWithNothingInItMergesNothing) {
  const auto before = Records();
  nm().ResUpdateUserData("{}");
  EXPECT_EQ(Records(), before);
}

TEST_F(ChannelTest, ALostCallIsTriedAgainThenRunsTheFailureAndSaysSo) {
  service_->Stop();
  // Two delays allow two more tries. The failure can come no sooner than 0.2 + 0.4 = 0.6 seconds
  // after the first try, so at 0.5 neither callback may have run.
  nm().SetRetryDelays({0.2, 0.4});
  bool ran = false, failed = false;
  nm().ReqUpdateUserData(SpendThreeKeys(), [&] { ran = true; }, true, [&] { failed = true; });
  RunSeconds(0.5);
  EXPECT_TRUE(progress_->gameObject().activeSelf()) << "the wait indicator stays up while it tries again";
  EXPECT_FALSE(failed);
  ASSERT_TRUE(FramesUntil([&] { return failed || ran; }, 30));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(failed);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40005, false));
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 10);
}

TEST_F(ChannelTest, AnAnswerThatIsNoObjectTakesTheFailurePath) {
  // A peer that answers every update with a JSON text that is no object.
  httplib::Server peer;
  // The envelope is well formed and its result is a string that parses as JSON; only the text
  // within is an array where the merge needs an object.
  peer.Post(".*", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":"[1,2]"})", "application/json");
  });
  peer.set_keep_alive_max_count(1);
  const int port = peer.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { peer.listen_after_bind(); });
  auto endpoints = *BackendConnection::Instance().Endpoints();
  endpoints.functions_url = "http://127.0.0.1:" + std::to_string(port) + "/veridane-local/us-central1";
  BackendConnection::Instance().Configure(endpoints, [this] { return client_s_.load(); });
  nm().DisposeObject();
  bool ran = false, failed = false;
  nm().ReqUpdateUserData(SpendThreeKeys(), [&] { ran = true; }, true, [&] { failed = true; });
  // From here to the join the checks are EXPECT, not ASSERT: an early return would destroy a
  // joinable thread, which ends the whole program.
  EXPECT_TRUE(FramesUntil([&] { return failed || ran; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(PopupShown());
  peer.stop();
  serving.join();
}

TEST_F(ChannelTest, TheWaitIndicatorStaysUpUntilTheLastSourceEnds) {
  // An ad that fails to load in the background while a request runs.
  nm().ReqUpdateUserData(SpendThreeKeys(), {});
  // A second source that starts and ends inside the request's wait. Hiding on its end alone would
  // take the indicator away from the request still running.
  progress_->UpdateState(true);
  progress_->UpdateState(false);
  EXPECT_TRUE(progress_->gameObject().activeSelf());
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(progress_->gameObject().activeSelf());
}

TEST_F(ChannelTest, ACallThatCompletesWithNoResultEndsItsWaitAsAFailure) {
  // A peer that answers every call with a null result.
  httplib::Server peer;
  peer.Post(".*", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":null})", "application/json");
  });
  peer.set_keep_alive_max_count(1);  // closes each connection, so stopping does not wait on it
  const int port = peer.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { peer.listen_after_bind(); });
  auto endpoints = *BackendConnection::Instance().Endpoints();
  endpoints.functions_url = "http://127.0.0.1:" + std::to_string(port) + "/veridane-local/us-central1";
  BackendConnection::Instance().Configure(endpoints, [this] { return client_s_.load(); });
  nm().DisposeObject();  // the next call makes a functions client for the new address

  std::optional<bool> reported;
  // Here the callback gets the raw result and an error flag, and a null result must arrive as an
  // empty string with the flag set.
  nm().StartRequest(NetworkManager::kFUNC_GET_ALL, nlohmann::json::object(),
                    [&](const std::string& result, bool isError) {
                      EXPECT_TRUE(result.empty());
                      reported = isError;
                    });
  EXPECT_TRUE(FramesUntil([&] { return reported.has_value(); }));
  EXPECT_EQ(reported, std::optional<bool>(true));
  peer.stop();
  serving.join();
}

TEST_F(ChannelTest, AnExpiredTokenIsRefreshedAndTheCallSucceeds) {
  // The backend's clock runs past the token's hour; the client's has not noticed.
  server_ms_ += 3700 * 1000;
  // 3,700 seconds pass the token's 3,600 by 100, while the client's own clock stands still, so it
  // sends the old token. The refusal, the refresh and the second try must all stay hidden from the
  // caller, who sees one success.
  EXPECT_TRUE(Update(SpendThreeKeys()));
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_KEY), 7);
}

TEST_F(ChannelTest, TheClockIsTheServerTimePlusTheRunningTimeWithoutAZoneOffset) {
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  // Seoul is nine hours ahead of UTC, so a zone offset slipping in would shift the result by
  // 32,400,000 ms, far outside the window checked below.
  setenv("TZ", "Asia/Seoul", 1);
  tzset();
  // From a cleared tick, as a server answer leaves it: the sign-in's own frames do not count.
  gm().ClearTick();
  RunSeconds(1.5);
  const std::int64_t server = dm().ServerData().DT;
  const std::int64_t now = nm().GetCurrentUTCTime();
  EXPECT_GE(now, server + 1400);
  EXPECT_LE(now, server + 1800);
  // An unset TZ and an empty one can mean different zones, so the two are restored differently,
  // and tzset then applies the old zone for later tests.
  if (old != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace Vantor
