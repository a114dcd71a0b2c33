// What every store promises, run against each: the same cases on SQLite and on PostgreSQL.

#include <algorithm>
#include <future>
#include <set>
#include <thread>

#include "tests/server/store_kinds.h"

namespace backend::testing {
namespace {

// Each case runs once per StoreKind on data of its own. A case may call Open several times; the
// stores then share `data_` and contend as separate server instances would.
class StoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which
    // afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::string skip;
    // An empty result means this kind cannot run here. Skipping in SetUp keeps the case's body
    // from running, so Open is never called with empty data.
    data_ = NewStoreData(GetParam(), dir_, skip);
    if (data_.empty()) GTEST_SKIP() << skip;
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown. The stores are
    // locals of the case's body and are already closed by now.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A store over the case's data; each one opened stands for another instance of the server.
  std::unique_ptr<Store> Open() { return OpenStoreAt(GetParam(), data_); }

  std::filesystem::path dir_;
  // What OpenStoreAt needs to reach the data: the file's path for SQLite, or what NewDatabase
  // returned for PostgreSQL.
  std::string data_;
};

// A read-modify-write of a counter in an account, which it creates when missing.
void AddOne(Store& store, const std::string& uid) {
  // The read and the write must share one transaction: if two callers both read 4 and both wrote
  // 5, one addition would be lost.
  store.Transact([&](Transaction& t) {
    auto a = t.LoadAccount(uid).value_or(Account{uid, 0, false, Json{{"N", 0}}});
    a.data["N"] = a.data["N"].get<int>() + 1;
    t.SaveAccount(a);
    return true;
  });
}

// Gives -1 when the account does not exist, which keeps that apart from a count of zero.
int CountOf(Store& store, const std::string& uid) {
  int n = -1;
  store.Transact([&](Transaction& t) {
    if (const auto a = t.LoadAccount(uid)) n = a->data["N"].get<int>();
    return false;
  });
  return n;
}

// Three works in turn commit, decline by returning false, and throw. Only the first may leave a
// trace once the store has been closed and opened again.
TEST_P(StoreContract, CommitsWhatReturnsTrueAndNothingElseAcrossReopening) {
  {
    auto store = Open();
    EXPECT_TRUE(store->Transact([](Transaction& t) {
      t.SaveAccount({"u1", 42, false, Json{{"NICK", "Ann"}, {"ITEM", {{"2000", 3}}}}});
      t.AppendLog("u1", 1, "BuySelect", Json{{"TAG", "BuySelect"}, {"N", 1}});
      t.AppendLog("u1", 2, "Promotion", Json{{"TAG", "Promotion"}, {"N", 2}});
      return true;
    }));
    EXPECT_FALSE(store->Transact([](Transaction& t) {
      t.SaveAccount({"u2", 1, false, Json::object()});
      return false;
    }));
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which is not the bool a work returns. The exception must reach the caller unchanged in type.
    EXPECT_THROW(store->Transact([](Transaction& t) -> bool {
      t.SaveAccount({"u3", 1, false, Json::object()});
      throw std::runtime_error("boom");
    }),
                 std::runtime_error);
  }
  auto store = Open();
  store->Transact([](Transaction& t) {
    const auto a = t.LoadAccount("u1");
    EXPECT_TRUE(a && a->session_dt == 42 && a->data["NICK"] == "Ann" && a->data["ITEM"]["2000"] == 3);
    EXPECT_FALSE(t.LoadAccount("u2"));
    EXPECT_FALSE(t.LoadAccount("u3"));
    // The log in the order it was written.
    const auto log = t.ReadLog("u1");
    EXPECT_EQ(log.size(), 2U);
    // A failed EXPECT does not stop the work, so the size is checked again before indexing.
    if (log.size() == 2) {
      EXPECT_EQ(log[1]["N"], 2);
    }
    EXPECT_TRUE(t.ReadLog("u2").empty());
    return false;
  });
  // The key order of the stored data is kept, as the client merges it.
  store->Transact([](Transaction& t) {
    // Compares the exact text, since comparing parsed values would not show the order. Sorted keys
    // would put ITEM before NICK.
    EXPECT_EQ(t.LoadAccount("u1")->data.dump(), R"({"NICK":"Ann","ITEM":{"2000":3}})");
    return false;
  });
}

TEST_P(StoreContract, TextIsBoundNeverSpliced) {
  auto store = Open();
  // The texts hold what would break a statement built by joining strings: a closing quote followed
  // by a second statement, the placeholder forms of both databases, a backslash, and characters of
  // several bytes. Each serves as key and as value.
  for (const std::string uid : {"x'); DROP TABLE accounts; --", "$1 \\ \" '' ? ?1 %s", "名前"}) {
    store->Transact([&](Transaction& t) {
      t.SaveAccount({uid, 1, false, Json{{"NICK", uid}}});
      t.PutSetting(uid, uid);
      return true;
    });
    store->Transact([&](Transaction& t) {
      const auto a = t.LoadAccount(uid);
      EXPECT_TRUE(a && a->data["NICK"] == uid) << uid;
      EXPECT_EQ(t.GetSetting(uid), uid);
      return false;
    });
  }
}

// Eight threads add 40 each, even ones through one instance and odd ones through the other, so the
// count must reach 8 * 40 = 320. The account does not exist at first, so its creation is raced as
// well.
TEST_P(StoreContract, ConcurrentUpdatesOfOneNewAccountFromTwoInstancesLoseNothing) {
  auto first = Open();
  auto second = Open();
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      for (int n = 0; n < 40; ++n) AddOne(i % 2 == 0 ? *first : *second, "shared");
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(CountOf(*first, "shared"), 320);
}

TEST_P(StoreContract, AWriteByAnotherInstanceMeanwhileIsNotLost) {
  auto store = Open();
  auto other = Open();
  AddOne(*store, "u");
  // Lives outside the work so that it survives a rerun.
  std::future<void> flagging;
  store->Transact([&](Transaction& t) {
    auto a = *t.LoadAccount("u");
    // The future is valid from the first run on, so a rerun does not start a second flagging.
    if (!flagging.valid()) {
      // Another instance flags the account while this work holds what it read. Depending on the
      // store it waits for this transaction, or commits first and this work runs again.
      flagging = std::async(std::launch::async, [&] {
        other->Transact([](Transaction& o) {
          o.SetFlagged("u", true);
          return true;
        });
      });
      // The wait has to be bounded: where the other instance waits for this transaction, waiting
      // for it to finish would block both for good.
      flagging.wait_for(std::chrono::milliseconds(200));
    }
    // In a first run the account was read unflagged, and it is now saved from that reading.
    a.data["N"] = 5;
    t.SaveAccount(a);
    return true;
  });
  // Makes sure the flagging has committed before the result is read, and rethrows here anything it
  // threw.
  flagging.get();
  store->Transact([&](Transaction& t) {
    const auto a = t.LoadAccount("u");
    EXPECT_TRUE(a->flagged);  // not written back over by what the work read
    EXPECT_EQ(a->data["N"], 5);
    return false;
  });
}

// If the store let only one transaction work at a time, the small update could be stuck behind the
// slow one, which would then give up after ten seconds and leave the flag false.
TEST_P(StoreContract, OneAccountsLongTransactionDoesNotHoldUpAnother) {
  auto store = Open();
  std::promise<void> other_done;
  auto done = other_done.get_future();
  bool other_finished_first = false;
  std::thread slow([&] {
    store->Transact([&](Transaction& t) {
      auto a = t.LoadAccount("big").value_or(Account{"big", 0, false, Json::object()});
      // The other account's whole transaction commits while this one is still working.
      other_finished_first = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
      a.data["X"] = 1;
      t.SaveAccount(a);
      return true;
    });
  });
  AddOne(*store, "small");
  other_done.set_value();
  // The join puts the thread's write of the flag before the read below, so a plain bool is enough.
  slow.join();
  EXPECT_TRUE(other_finished_first);
}

TEST_P(StoreContract, APurchaseIsAcceptedOncePerAccountEvenWhenItArrivesEverywhereAtOnce) {
  auto first = Open();
  auto second = Open();
  // A work may run more than once; only what its last run assigns counts.
  std::vector<int> accepted(8, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      (i % 2 == 0 ? *first : *second).Transact([&](Transaction& t) {
        // Each thread writes only its own element. Elements of vector<int> are separate objects,
        // which the packed bits of vector<bool> would not be.
        accepted[static_cast<std::size_t>(i)] =
            t.RecordPurchase("buyer", "pouch", "tx-1", 100, "receipt") ? 1 : 0;
        return true;
      });
    });
  }
  for (auto& t : threads) t.join();
  // All eight works commit, the refused ones too, so the count shows that exactly one was told the
  // purchase is new.
  EXPECT_EQ(std::count(accepted.begin(), accepted.end(), 1), 1);
  // Within one transaction too, and a rolled-back acceptance is no acceptance.
  first->Transact([](Transaction& t) {
    // The first call is seen by the second although neither is committed. Returning false undoes
    // it, which is why the other instance can accept tx-2 afterwards.
    EXPECT_TRUE(t.RecordPurchase("w", "p", "tx-2", 1, ""));
    EXPECT_FALSE(t.RecordPurchase("w", "p", "tx-2", 1, ""));
    return false;
  });
  second->Transact([](Transaction& t) {
    EXPECT_TRUE(t.RecordPurchase("w", "p", "tx-2", 1, ""));
    EXPECT_TRUE(t.RecordPurchase("w", "p", "tx-1", 1, "")) << "another account's transaction id is not this one's";
    return true;
  });
}

// Grants without a transaction are counted per account and product; a proof is spent once, by
// whoever spends it, and a rolled-back spend is not spent.
TEST_P(StoreContract, PurchasesAreCountedPerAccountAndProofsAreSpentOnce) {
  auto store = Open();
  store->Transact([&](Transaction& t) {
    EXPECT_TRUE(t.RecordPurchase("ann", "3201", "tx-1", 1, "p"));
    // An empty transaction id does not take part in the duplicate check: both of these grants are
    // accepted and counted, unlike a repeated tx-1.
    EXPECT_TRUE(t.RecordPurchase("ann", "3209", "", 2, "p"));
    EXPECT_TRUE(t.RecordPurchase("ann", "3209", "", 3, "p"));
    EXPECT_TRUE(t.RecordPurchase("bob", "3209", "", 4, "p"));
    EXPECT_TRUE(t.UseProof("ad", "AD.7", "ann", 1));
    EXPECT_FALSE(t.UseProof("ad", "AD.7", "ann", 1));
    EXPECT_TRUE(t.UseProof("restore", "AD.7", "ann", 1)) << "sources are apart";
    return true;
  });
  store->Transact([&](Transaction& t) {
    // Two grants without an id give 2. The purchase of product 3201 by the same account is not
    // among them.
    EXPECT_EQ(t.CountPurchases("ann", "3209"), 2);
    EXPECT_EQ(t.CountPurchases("bob", "3209"), 1);
    EXPECT_EQ(t.CountPurchases("bob", "3201"), 0);
    // Account, product and transaction id must all match, and an empty id proves no ownership even
    // though such purchases were recorded.
    EXPECT_TRUE(t.OwnsPurchase("ann", "3201", "tx-1"));
    EXPECT_FALSE(t.OwnsPurchase("bob", "3201", "tx-1"));
    EXPECT_FALSE(t.OwnsPurchase("ann", "3305", "tx-1"));
    EXPECT_FALSE(t.OwnsPurchase("ann", "3209", ""));
    // The spender is not part of what makes a proof unique, so a proof spent by ann is gone for
    // bob too.
    EXPECT_FALSE(t.UseProof("ad", "AD.7", "bob", 2));
    return false;
  });
  store->Transact([&](Transaction& t) {
    // Spent and rolled back here, then accepted again in the next transaction, which shows that
    // the rollback released it.
    EXPECT_TRUE(t.UseProof("ad", "AD.8", "ann", 3));
    return false;
  });
  store->Transact([&](Transaction& t) {
    EXPECT_TRUE(t.UseProof("ad", "AD.8", "ann", 3));
    return false;
  });
}

// The same entry id arrives eight times, but the amount held must be 5 and not 8 * 5 = 40.
TEST_P(StoreContract, AnOfferwallCreditIsKeptOnceAndClaimsSpendWhatItHolds) {
  auto first = Open();
  auto second = Open();
  std::vector<int> kept(8, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      (i % 2 == 0 ? *first : *second).Transact([&](Transaction& t) {
        kept[static_cast<std::size_t>(i)] = t.AddOfferwallEntry("tapjoy:c1", "w", "tapjoy", 5, 1) ? 1 : 0;
        return true;
      });
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), 1), 1);
  second->Transact([](Transaction& t) {
    EXPECT_EQ(t.OfferwallHeld("w"), 5);
    // A claim is an entry with a negative amount under an id of its own. The amount held is the
    // sum of the entries, so 5 - 3 leaves the 2 that the other instance reads.
    EXPECT_TRUE(t.AddOfferwallEntry("claim:1", "w", "claim", -3, 2));
    return true;
  });
  first->Transact([](Transaction& t) {
    EXPECT_EQ(t.OfferwallHeld("w"), 2);
    EXPECT_EQ(t.OfferwallHeld("someone else"), 0);
    return false;
  });
}

// Saving the account or the setting a second time in the same transaction must replace the first
// value, and the later transaction must find the last one: stamp 8 and "2".
TEST_P(StoreContract, AWorkReadsBackWhatItWrote) {
  auto store = Open();
  store->Transact([&](Transaction& t) {
    t.SaveAccount({"w", 7, false, Json{{"NICK", "Wes"}}});
    const auto a = t.LoadAccount("w");
    EXPECT_TRUE(a && a->data["NICK"] == "Wes");
    t.SaveAccount({"w", 8, false, Json{{"NICK", "Wes"}}});
    t.PutSetting("k", "1");
    EXPECT_EQ(t.GetSetting("k"), "1");
    t.PutSetting("k", "2");
    EXPECT_EQ(t.GetSetting("k"), "2");
    return true;
  });
  store->Transact([&](Transaction& t) {
    EXPECT_EQ(t.LoadAccount("w")->session_dt, 8);
    EXPECT_EQ(t.GetSetting("k"), "2");
    return false;
  });
}

TEST_P(StoreContract, KeptAnswersAreFoundAndOnlyTheLatestWindowStays) {
  auto store = Open();
  // With a window of 3 and 40 answers, requests 38 to 40 must remain. At most 3 + 16 = 19 may be
  // found, so request 1 is certainly gone whatever the batches.
  constexpr int kWindow = 3;
  constexpr int kSent = 40;
  for (int i = 1; i <= kSent; ++i) {
    store->Transact([&](Transaction& t) {
      t.KeepAnswer("a", "req-" + std::to_string(i), "answer " + std::to_string(i), kWindow);
      return true;
    });
  }
  store->Transact([&](Transaction& t) {
    int kept = 0;
    for (int i = 1; i <= kSent; ++i) kept += t.FindAnswer("a", "req-" + std::to_string(i)) ? 1 : 0;
    // Older ones may go in batches, so a few more than the window can stay for a while.
    EXPECT_GE(kept, kWindow);
    EXPECT_LE(kept, kWindow + 16);
    EXPECT_FALSE(t.FindAnswer("a", "req-1"));
    // Starts at 40 - 3 + 1 = 38, the oldest answer still inside the window.
    for (int i = kSent - kWindow + 1; i <= kSent; ++i)
      EXPECT_EQ(t.FindAnswer("a", "req-" + std::to_string(i)), "answer " + std::to_string(i));
    EXPECT_FALSE(t.FindAnswer("b", "req-40"));  // another account's ids are its own
    return false;
  });
}

TEST_P(StoreContract, UsersLinksAndRefreshTokens) {
  auto store = Open();
  store->Transact([&](Transaction& t) {
    t.CreateUser("u", 100);
    t.AddLink("u", {"google.com", "g-1", "u@example.com", "U"});
    t.AddLink("u", {"facebook.com", "f-1", "", ""});
    t.PutRefreshToken("hash-1", "u", "google.com", 100);
    return true;
  });
  store->Transact([&](Transaction& t) {
    // Moves only the time of the last login; the creation time stays at 100.
    t.TouchUser("u", 250);
    return true;
  });
  store->Transact([&](Transaction& t) {
    const auto u = t.LoadUser("u");
    EXPECT_TRUE(u && u->created_ms == 100 && u->last_login_ms == 250);
    if (u) {
      EXPECT_EQ(u->links.size(), 2U);
      // The links come back with facebook.com first although it was added second, so their order
      // does not depend on when they were added.
      EXPECT_EQ(u->links[0].provider, "facebook.com");
      EXPECT_EQ(u->links[1].email, "u@example.com");
    }
    EXPECT_EQ(t.FindLink("google.com", "g-1"), "u");
    // A link is found by provider and account together: f-1 exists, but under the other provider.
    EXPECT_FALSE(t.FindLink("google.com", "f-1"));
    const auto grant = t.FindRefreshToken("hash-1");
    EXPECT_TRUE(grant && grant->uid == "u" && grant->provider == "google.com" && grant->signed_in_ms == 100);
    EXPECT_FALSE(t.FindRefreshToken("hash-2"));
    EXPECT_FALSE(t.LoadUser("nobody"));
    return false;
  });
}

// Sign-ins of one provider account arriving at several instances at once: one user owns the link.
TEST_P(StoreContract, ConcurrentFirstSignInsMakeOneUser) {
  auto first = Open();
  auto second = Open();
  std::vector<std::string> owners(6);
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i) {
    threads.emplace_back([&, i] {
      (i % 2 == 0 ? *first : *second).Transact([&](Transaction& t) {
        // A work that comes second, or is run again after losing the race, finds the winner's link
        // here and has nothing to commit.
        if (auto owner = t.FindLink("google.com", "same")) {
          owners[static_cast<std::size_t>(i)] = *owner;
          return false;
        }
        // Each thread would create a different user, so two winners would show up as two distinct
        // owners below.
        const std::string uid = "user-" + std::to_string(i);
        t.CreateUser(uid, 1);
        t.AddLink(uid, {"google.com", "same", "", ""});
        owners[static_cast<std::size_t>(i)] = uid;
        return true;
      });
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<std::string>(owners.begin(), owners.end()).size(), 1U);
  first->Transact([&](Transaction& t) {
    const auto owner = t.LoadUser(owners[0]);
    // Exactly one link on the owner shows that the works that lost added none to it.
    EXPECT_TRUE(owner && owner->links.size() == 1);
    return false;
  });
}

// Instances starting at once each make the keys they find missing: every one ends with the same.
TEST_P(StoreContract, GeneratedSettingsAgreeAcrossInstances) {
  // Eight threads over four stores put two on each, so the race happens within an instance as well
  // as between instances.
  std::vector<std::unique_ptr<Store>> stores;
  for (int i = 0; i < 4; ++i) stores.push_back(Open());
  std::vector<std::string> values(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      stores[static_cast<std::size_t>(i % 4)]->Transact([&](Transaction& t) {
        auto& value = values[static_cast<std::size_t>(i)];
        if (auto v = t.GetSetting("signing_key")) {
          value = *v;
          return false;
        }
        // The thread's own key is only a candidate until the commit. If the work runs again, the
        // branch above replaces it with the stored one, so the value left at the end is what the
        // database holds.
        value = "key-" + std::to_string(i);
        t.PutSetting("signing_key", value);
        return true;
      });
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<std::string>(values.begin(), values.end()).size(), 1U);
}

// Runs each case above for both kinds; StoreKindName supplies the ending of each case's name,
// SQLite or PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres),
                         StoreKindName);

}  // namespace
}  // namespace backend::testing
