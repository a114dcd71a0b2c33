// Random play against the backend's economy rules: legal requests made by the client's own
// builders over the demo's tables, mixed with mutated ones. After each, the account's counts must
// equal its starting grant plus its ledger, and every count that rose must have a rule's source.
// Runs for VT_ECONOMY_FUZZ_SECONDS (default 3); scripts/fuzz runs it longer.

#include <cstdlib>
#include <random>

#include "client/data/constants.h"
#include "server/economy/content_tables.h"
#include "server/economy/ledger_check.h"
#include "tests/client/net/net_fixture.h"

namespace Vantor {
namespace {

using Json = NetworkManager::Json;

// Rich enough that many moves can be paid for: 5000 clovers (item 2000) and 200 keys. The counts
// are also the base of the ledger check, which expects every later change to have its row. The two
// mails are what the mail move can collect.
constexpr const char* kStart = R"({
  "LOBBY_CHAR_INDEX": 1, "NICK": "Fuzz", "ITEM": {"1000": 200, "1001": 3, "2000": 5000},
  "ROUND": {"MAIN_INDEX": 3, "COMPLETE_STORY": {"1000": 1, "1001": 1, "1002": 1}},
  "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0}, "CHARACTER": {"1": 1}, "CLOTHES": {"6011": 1},
  "MAIL": {"1749990000000": {"MAIL_ID": 1749990000000, "TYPE": 1, "TITLE": "A", "MESSAGE": "a",
                             "REWARD": [{"INDEX": 2000, "QTY": 40}, {"INDEX": 4, "QTY": 1}]},
           "1749990000001": {"MAIL_ID": 1749990000001, "TYPE": 1, "TITLE": "B", "MESSAGE": "b",
                             "REWARD": [{"INDEX": 1000, "QTY": 3}, {"INDEX": 6043, "QTY": 1}]}},
  "RENEWAL": 1
})";

// Tags under which a count may rise: the gains, a bought choice, the tutorial's reward.
bool MayRaise(const std::string& tag) {
  // Compared only with ledger rows that raise an ITEM count. A new rule that grants items needs
  // its tag here, or CheckLedger fails on its first row.
  return tag == "ObtainMail" || tag == "Offerwall" || tag == "Investigation" || tag == "Promotion" ||
         tag == "ShareIllust" || tag == "LinkAccount" || tag == "SDRewardedAd" || tag == "ObtainItem" ||
         tag == "ExchangeItem" || tag == "BuySelect" || tag == "ImageSelectTutorial";
}

class EconomyPropertyTest : public testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::SetLogLevel(engine::LogLevel::kInfo);  // the backend's reasons for a refusal
    config_.new_user = backend::Json::parse(kStart);
    config_.calls_per_second = 0;    // far faster than a player
    server_ms_ = 1'750'000'000'000;  // inside the limited outfit's sale window
    StartBackend();
    UseDemoTables();
    SignInGuest();
    // These tables price the legal requests. The library is a temporary; the shared pointer keeps
    // the tables alive after it is gone.
    tables_ = backend::economy::ContentLibrary(VT_PACKED_CONTENT).Current();
    ASSERT_NE(tables_, nullptr);
    const char* seconds = std::getenv("VT_ECONOMY_FUZZ_SECONDS");
    seconds_ = seconds != nullptr ? std::atof(seconds) : 3.0;
    const char* seed = std::getenv("VT_ECONOMY_FUZZ_SEED");
    // A random seed explores new play on each run; the test puts it in its trace, so setting the
    // variable to it repeats the draws.
    seed_ = seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : std::random_device{}();
  }

  int Value(int key) const { return static_cast<int>(tables_->Value(key).value_or(0)); }

  // Sends and waits; true when the backend accepted it.
  bool Sent(const std::function<void(NetworkManager::Callback)>& send) {
    // The backend's clock keeps up with the game's, which the frames move.
    server_ms_ = std::max<std::int64_t>(server_ms_.load(), nm().GetCurrentUTCTime());
    bool ran = false;
    // Acceptance is judged by the callback alone: it runs on success and stays silent on a
    // refusal. Settle must finish before this returns, since the callback writes to a local.
    send([&] { ran = true; });
    EXPECT_TRUE(Settle());
    last_error_ = dm().UserData().ErrorCode;
    dm().UserData().ErrorCode = 0;
    // A refusal's popup is answered, as the player would.
    if (PopupShown()) popup_->OnBtnConfirm();
    return ran;
  }
  // A legal request is accepted.
  void Legal(const std::string& what, const std::function<void(NetworkManager::Callback)>& send) {
    EXPECT_TRUE(Sent(send)) << what << " was refused (" << last_error_ << ")";
  }

  // A legal request for the records as they are, or none when this kind has nothing left to do.
  std::optional<std::string> PlayLegal(std::mt19937& rng) {
    DataManager& d = dm();
    const int clovers = d.GetItemCount(Constants::kITEM_CLOVER);
    const int keys = d.GetItemCount(Constants::kITEM_KEY);
    // Eleven kinds, equally likely; 10 lands in the default branch. Each branch first checks the
    // client's records for what its request needs, so a refusal counts as a failure. The counts
    // above are read before the request and may be stale after it, which is why a branch sends one
    // request and returns.
    switch (std::uniform_int_distribution<int>(0, 10)(rng)) {
      case 0:
        if (clovers < Value(Constants::kIVALUE_HEART_PRICE)) return std::nullopt;
        Legal("exchange", [&](auto done) {
          nm().ReqExchangeItem(2000, Value(Constants::kIVALUE_HEART_PRICE), 1001, 1, done);
        });
        return "exchange";
      case 1:
        for (const auto& c : tables_->choices) {
          if (c.price > 0 && d.GetItemCount(c.index) == 0 && clovers >= c.price) {
            Legal("choice", [&](auto done) { nm().ReqBuySelect(c.index, 2000, c.price, done); });
            return "choice " + std::to_string(c.index);
          }
        }
        return std::nullopt;
      case 2:
        for (const auto& e : tables_->episodes) {
          if (!d.HasEpisode(e.index) && clovers >= e.price) {
            EPISODE_SEQ_DATA row;
            row.INDEX = e.index;
            // QTY carries the price here, not a number of episodes.
            row.QTY = e.price;
            Legal("episode", [&](auto done) { nm().ReqBuyEpisode(row, done); });
            return "episode " + std::to_string(e.index);
          }
        }
        return std::nullopt;
      case 3:
        for (const auto& s : tables_->directions) {
          // Type 5 picks the side stories out of the directions, and they are paid for in keys,
          // not clovers.
          if (s.type == 5 && !d.HasSideStory(s.index) && keys >= s.price) {
            Legal("side story", [&](auto done) { nm().ReqBuySideStory(s.index, s.price, done); });
            return "side story " + std::to_string(s.index);
          }
        }
        return std::nullopt;
      case 4:
        for (const auto& e : d.m_ListOfEvidenceData) {
          // A row is priced in keys when KEY is above zero and in clovers otherwise. With KEY 2
          // and CLOVER 50, two keys are enough and the clovers are not looked at.
          if (!d.HasEvidence(e.INDEX) && (e.KEY > 0 ? keys >= e.KEY : clovers >= e.CLOVER)) {
            const EVIDENCE_DATA row = e;
            Legal("evidence", [&](auto done) { nm().ReqBuyEvidence(row, done); });
            return "evidence " + std::to_string(e.INDEX);
          }
        }
        return std::nullopt;
      case 5: {
        const int type = std::uniform_int_distribution<int>(0, 2)(rng);
        // Three networks and the six illustrations 1051 to 1056 give 18 shares in all; a pair
        // already listed in the records has nothing left to reward.
        const int illust = 1051 + std::uniform_int_distribution<int>(0, 5)(rng);
        const auto& shared = type == 0   ? d.UserData().FACEBOOK_SHARED
                             : type == 1 ? d.UserData().TWITTER_SHARED
                                         : d.UserData().INSTAGRAM_SHARED;
        if (std::find(shared.begin(), shared.end(), illust) != shared.end()) return std::nullopt;
        Legal("share", [&](auto done) {
          nm().ReqSharedReward(type, illust, 2000, Value(Constants::kIVALUE_SHARE_NORMAL_ENDING), done);
        });
        return "share";
      }
      case 6:
        for (const int c : tables_->characters) {
          if (!d.IsBoughtCharacter(c) && clovers >= Value(Constants::kIVALUE_TYPICAL_CHARACTER_BUY_PRICE)) {
            Legal("character", [&](auto done) {
              nm().ReqBuyCharacter(c, Value(Constants::kIVALUE_TYPICAL_CHARACTER_BUY_PRICE), done);
            });
            return "character " + std::to_string(c);
          }
        }
        return std::nullopt;
      case 7:
        if (linked_) return std::nullopt;
        Legal("link", [&](auto done) {
          nm().ReqLinkReward(2000, Value(Constants::kIVALUE_CONNECT_ACCOUNT_REWARD), done);
        });
        linked_ = true;
        return "link";
      case 8:
        for (const auto& m : d.UserData().MAIL) {
          if (m.OBTAIN_DT != 0) continue;
          std::vector<std::pair<int, int>> rewards;
          for (const auto& r : m.REWARD) rewards.emplace_back(r.INDEX, r.QTY);
          // Copied because the answer is merged into the user data while Sent waits, and m refers
          // into that list.
          const MAIL_DATA mail = m;
          Legal("mail", [&](auto done) { nm().ReqObtainMail({mail}, rewards, done); });
          return "mail";
        }
        return std::nullopt;
      case 9:
        if (d.GetItemCount(Constants::kITEM_HEART) <
            Value(Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING))
          return std::nullopt;
        Legal("bad ending", [&](auto done) { nm().ReqBadEnding(1061, 0, 0, done); });
        return "bad ending";
      default:
        if (d.UserData().IMAGE_SELECT_TUTORIAL != 0) return std::nullopt;
        server_ms_ = std::max<std::int64_t>(server_ms_.load(), nm().GetCurrentUTCTime());
        // This request takes no callback, so Sent cannot judge it. The same steps are done by
        // hand: move the clock, settle, then read the error code, where 0 means accepted.
        nm().ReqImageSelectTutorial();
        EXPECT_TRUE(Settle());
        EXPECT_EQ(dm().UserData().ErrorCode, 0) << "the tutorial reward was refused";
        dm().UserData().ErrorCode = 0;
        if (PopupShown()) popup_->OnBtnConfirm();
        return "tutorial";
    }
  }

  // A legal packet of the client's builders, then bent one way.
  std::string PlayMutated(std::mt19937& rng) {
    // First a packet in one of three legal shapes, an exchange, a character purchase or an ad
    // reward, then one of seven changes to it. Whether the account can pay for the shape is not
    // checked, and nothing here expects a refusal; CheckLedger decides whether the outcome holds.
    Json packet = Json::object();
    const int clovers = dm().GetItemCount(Constants::kITEM_CLOVER);
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
      case 0:
        NetworkManager::ConvertToConsumeItem(packet,
                                             Json{{"2000", clovers - Value(Constants::kIVALUE_HEART_PRICE)},
                                                  {"1001", dm().GetItemCount(Constants::kITEM_HEART) + 1}});
        nm().AddLogJson(
            packet, kLOG::ExchangeItem,
            std::vector<std::pair<int, int>>{{2000, -Value(Constants::kIVALUE_HEART_PRICE)}, {1001, 1}});
        break;
      case 1:
        packet = nm().BuildBuyCharacterPacket(13, Value(Constants::kIVALUE_TYPICAL_CHARACTER_BUY_PRICE),
                                              nm().GetCurrentUTCTime());
        break;
      default:
        NetworkManager::ConvertToConsumeItem(packet, NetworkManager::CreateJson(2000, clovers + 5));
        nm().AddLogJson(packet, kLOG::SDRewardedAd, 2000, 5);
        packet["SHOW_SD_RV_DT"] = std::to_string(nm().GetCurrentUTCTime());
        break;
    }
    std::string how;
    const int amount = std::uniform_int_distribution<int>(1, 1000)(rng);
    switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
      case 0:
        packet["ITEM"]["2000"] = clovers + amount;
        how = "clovers raised";
        break;
      case 1:
        // May hit an item the account holds: drawing 1000 with an amount of 50 while 200 keys are
        // held sets them to 50, a loss that the log does not name.
        packet["ITEM"][std::to_string(std::uniform_int_distribution<int>(1, 9999)(rng))] = amount;
        how = "an item added";
        break;
      case 2:
        packet.erase("LOG");
        how = "the log dropped";
        break;
      case 3:
        // Where VALUE is a number, log and count move together: 40 in the log and 40 more clovers
        // agree with each other, so comparing the two alone would not expose it. Otherwise only
        // the count is raised. The contains test comes first because operator[] would add an empty
        // LOG.
        if (packet.contains("LOG") && packet["LOG"]["VALUE"].is_number()) packet["LOG"]["VALUE"] = amount;
        packet["ITEM"]["2000"] = clovers + amount;
        how = "log and count raised together";
        break;
      case 4:
        // Picks 2031 to 2033: an amount of 7 gives 7 % 3 = 1 and so 2032.
        packet["EPISODE"][std::to_string(2031 + amount % 3)] = 1;
        how = "an episode added";
        break;
      case 5:
        packet["INTIMACY"]["3"] = 100 + amount;
        how = "intimacy added";
        break;
      default:
        packet["CONSUME_ITEM"] = Json{{"2000", 0}};
        how = "spending forgotten";
        break;
    }
    // The result is not used: a bent packet may still be accepted, and what must hold then is the
    // ledger.
    Sent([&](auto done) { nm().ReqUpdateUserData(packet, done); });
    return "mutated: " + how;
  }

  // The account's counts against its ledger, and every rise against its source.
  void CheckLedger(const std::string& step) {
    const std::string uid = BackendConnection::Instance().GetUUID();
    service_->store().Transact([&](backend::Transaction& t) {
      const auto account = t.LoadAccount(uid);
      const auto rows = t.ReadLedger(uid);
      const auto bad = backend::economy::CheckAccountLedger(uid, account->data, config_.new_user, rows);
      EXPECT_FALSE(bad) << step << ": " << (bad ? bad->why : "");
      // Looks only at rows added since the last step, so a bad one is blamed on the step that
      // wrote it: with rows_seen_ at 4 and six rows now, rows 4 and 5 are checked. This relies on
      // ReadLedger giving the rows oldest first.
      for (std::size_t i = rows_seen_; i < rows.size(); ++i) {
        if (rows[i].change > 0 && rows[i].key == "ITEM") {
          EXPECT_TRUE(MayRaise(rows[i].tag)) << step << ": " << rows[i].tag << " raised " << rows[i].item;
        }
      }
      rows_seen_ = rows.size();
      return false;
    });
  }

  std::shared_ptr<const backend::economy::ContentTables> tables_;
  double seconds_ = 3;
  unsigned seed_ = 0;
  bool linked_ = false;
  int last_error_ = 0;
  std::size_t rows_seen_ = 0;
};

TEST_F(EconomyPropertyTest, CountsAlwaysEqualTheStartingGrantPlusTheLedger) {
  std::mt19937 rng(seed_);
  SCOPED_TRACE("VT_ECONOMY_FUZZ_SEED=" + std::to_string(seed_));
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds_);
  int legal = 0, mutated = 0;
  // Stops at the first failing step, so the messages name the request that broke the rule and not
  // those after it.
  while (std::chrono::steady_clock::now() < until && !HasFailure()) {
    std::string step;
    // One draw in four bends a packet. A legal kind with nothing left to do counts as no step and
    // is drawn again, with the deadline still ending the loop.
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
      step = PlayMutated(rng);
      ++mutated;
    } else if (auto played = PlayLegal(rng)) {
      step = *played;
      ++legal;
    } else {
      continue;
    }
    CheckLedger(step);
  }
  // A run in which one sort never happened would have shown nothing about it.
  EXPECT_GT(legal, 0);
  EXPECT_GT(mutated, 0);
  // And the client's records are what the backend holds.
  EXPECT_EQ(Records(), FreshRecords());
}

}  // namespace
}  // namespace Vantor
