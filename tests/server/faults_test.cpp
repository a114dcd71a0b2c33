/*
 * Tests the fault injector at three levels: parsing a spec and writing it back, the plans that
 * Next draws over a run of calls, and the effect on a running service. KindsMet turns a run into a
 * string with one letter a call, so that the pattern can be compared with the list of calls that
 * produced it. What a call meets depends on the seed and on the calls before it, so each run
 * starts from a newly built Faults.
 */
#include "server/faults.h"

#include <string>
#include <vector>

#include "server/store.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

TEST(Faults, TheSettingsParseAndASeedRepeatsItsRun) {
  std::string error;
  const auto s = FaultSettings::Parse("fail=0.2,lose=0.1,delay=3,jitter=2,seed=7", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->ToString(), "fail=0.2,lose=0.1,delay=3,jitter=2,seed=7");
  // The two injectors are drawn from in turn, so any state shared between them would show up as a
  // mismatch.
  Faults a(*s), b(*s);
  int failed = 0, lost = 0;
  for (int i = 0; i < 2000; ++i) {
    const auto pa = a.Next("onUpdateUserData");
    const auto pb = b.Next("onUpdateUserData");
    ASSERT_EQ(pa.kind, pb.kind);
    ASSERT_EQ(pa.delay_ms, pb.delay_ms);
    // A delay of 3 with a jitter of 2 spans 3 - 2 = 1 to 3 + 2 = 5 ms.
    EXPECT_GE(pa.delay_ms, 1);
    EXPECT_LE(pa.delay_ms, 5);
    // Every kind other than kNone and kLose counts as a failure, so the share given by fail is
    // measured over all failing kinds together.
    failed += pa.kind != Faults::Kind::kNone && pa.kind != Faults::Kind::kLose ? 1 : 0;
    lost += pa.kind == Faults::Kind::kLose ? 1 : 0;
  }
  // Of 2000 calls about 400 should fail and 200 be lost; the margins accept 320 to 480 and 140 to
  // 260.
  EXPECT_NEAR(failed / 2000.0, 0.2, 0.04);
  EXPECT_NEAR(lost / 2000.0, 0.1, 0.03);
  EXPECT_EQ(Faults(FaultSettings{}).Next("onGetAllV2").kind, Faults::Kind::kNone);
}

TEST(Faults, ParsingTakesOnlyWhatItCanAim) {
  struct Case {
    const char* spec;
    const char* settings;  // as written back; null: refused
    const char* error;     // a part of the refusal's reason
  };
  // Fields left out are written back with their defaults, while only and first appear just when
  // they were given. The pair fail=0.8,lose=0.5 is refused for its sum of 1.3, although each share
  // is valid by itself.
  const Case cases[] = {
      {"fail=1,only=onUpdateUserData", "fail=1,lose=0,delay=0,jitter=0,seed=1,only=onUpdateUserData", ""},
      {"first=2,lose=0.5", "fail=0,lose=0.5,delay=0,jitter=0,seed=1,first=2", ""},
      {"only=onGetAllV2,first=3,delay=10", "fail=0,lose=0,delay=10,jitter=0,seed=1,only=onGetAllV2,first=3",
       ""},
      {"", "fail=0,lose=0,delay=0,jitter=0,seed=1", ""},
      {"fail=2", nullptr, "a share from 0 to 1"},
      {"lose=-1", nullptr, "a share from 0 to 1"},
      {"fail=0.8,lose=0.5", nullptr, "exceed 1"},
      {"delay=x", nullptr, "a whole number"},
      {"noise=1", nullptr, "no fault named \"noise\""},
      {"fail", nullptr, "NAME=VALUE"},
      // A misspelt function would aim the faults at nothing.
      {"fail=1,only=onUpdateUserDta", nullptr, "no callable function is named \"onUpdateUserDta\""},
      {"fail=1,only=", nullptr, "no callable function"},
      {"fail=1,first=0", nullptr, "a whole number from 1"},
      {"fail=1,first=-2", nullptr, "a whole number from 1"},
      {"fail=1,first=two", nullptr, "a whole number from 1"},
      // Aimed, but at nothing to do.
      {"only=onUpdateUserData,first=2", nullptr, "none is named"},
      {"first=2,seed=4", nullptr, "none is named"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto s = FaultSettings::Parse(c.spec, error);
    if (c.settings != nullptr) {
      ASSERT_TRUE(s) << c.spec << ": " << error;
      EXPECT_EQ(s->ToString(), c.settings) << c.spec;
      // What is written back reads back the same.
      EXPECT_EQ(FaultSettings::Parse(s->ToString(), error)->ToString(), c.settings) << c.spec;
    } else {
      EXPECT_FALSE(s) << c.spec;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.spec << ": " << error;
    }
  }
}

// The kinds that a run of calls meets, one letter a call: - untouched, F failed, L lost.
std::string KindsMet(const char* spec, const std::vector<std::string>& calls) {
  std::string error;
  const auto s = FaultSettings::Parse(spec, error);
  // The refusal becomes the result, so a bad spec fails its comparison with the reason in the
  // message.
  if (!s) return "refused: " + error;
  Faults faults(*s);
  std::string seen;
  for (const auto& call : calls) {
    const auto plan = faults.Next(call);
    // A call that is delayed and nothing else shows as d; a delay that comes with a loss or a
    // failure is not shown.
    seen += plan.kind == Faults::Kind::kNone   ? (plan.delay_ms > 0 ? 'd' : '-')
            : plan.kind == Faults::Kind::kLose ? 'L'
                                               : 'F';
  }
  return seen;
}

TEST(Faults, AimedFaultsMeetOnlyTheirCalls) {
  const std::string all = "onGetAllV2", update = "onUpdateUserData", active = "onUpdateActiveDT";
  // Updates stand at positions 1, 3, 4 and 6, counted from 0, so aiming at them with first=2 marks
  // positions 1 and 3.
  const std::vector<std::string> story = {all, update, active, update, update, all, update};
  struct Case {
    const char* spec;
    const char* seen;
  };
  const Case cases[] = {
      {"fail=1", "FFFFFFF"},
      {"lose=1", "LLLLLLL"},
      {"fail=1,only=onUpdateUserData", "-F-FF-F"},
      {"fail=1,first=2", "FF-----"},
      // The first two calls of the function, whatever runs between them.
      {"fail=1,only=onUpdateUserData,first=2", "-F-F---"},
      {"lose=1,only=onGetAllV2,first=1", "L------"},
      {"delay=5,only=onUpdateActiveDT", "--d----"},
      {"fail=1,only=onGetServerDataV2", "-------"},
  };
  for (const auto& c : cases) EXPECT_EQ(KindsMet(c.spec, story), c.seen) << c.spec;

  // Calls outside the aim draw nothing: the aimed calls meet the same faults with or without them.
  const char* shared = "fail=0.5,seed=11,only=onUpdateUserData";
  const std::string alone = KindsMet(shared, std::vector<std::string>(6, update));
  const std::string mixed =
      KindsMet(shared, {update, all, update, active, update, all, update, update, update});
  std::string aimed_only;
  // These are the positions of the six updates in the mixed run; the calls at 1, 3 and 5 are
  // outside the aim.
  for (std::size_t i : {0, 2, 4, 6, 7, 8}) aimed_only += mixed[i];
  EXPECT_EQ(aimed_only, alone);
  // Both letters must occur, or the comparison above could pass merely because every call failed
  // or none did.
  EXPECT_NE(alone.find('F'), std::string::npos);
  EXPECT_NE(alone.find('-'), std::string::npos);
}

using AimedFaultsTest = ServerTest;

TEST_F(AimedFaultsTest, TheFirstUpdatesFailUnstoredAndTheRestOfTheAccountWorks) {
  std::string error;
  // With fail=1 each aimed call fails and first=2 ends that after two, so sign-up, GetAll and the
  // third update go through.
  config_.faults = *FaultSettings::Parse("fail=1,only=onUpdateUserData,first=2", error);
  StartService();
  auto s = SignUp();
  GetAll(s);
  for (const char* nick : {"Ann", "Bea"}) {
    const auto reply = Update(s, Json{{"NICK", nick}});
    EXPECT_GE(reply.status, 500) << nick;
    EXPECT_NE(reply.body["error"]["status"], nullptr) << nick;
  }
  // Refused before they ran: nothing of them was stored.
  EXPECT_NE(GetAll(s)["NICK"], "Ann");
  EXPECT_NE(GetAll(s)["NICK"], "Bea");
  const auto third = Update(s, Json{{"NICK", "Cleo"}});
  ASSERT_EQ(third.status, 200);
  EXPECT_EQ(third.answer()["NICK"], "Cleo");
  EXPECT_EQ(GetAll(s)["NICK"], "Cleo");
}

}  // namespace
}  // namespace backend::testing
