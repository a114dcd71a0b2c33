/*
 * Feeds one text input to a fresh DataManager and checks that the player's records keep their
 * rules. The input is cut into sections: the first is loaded as both server data and user data,
 * and the others are merged in order, with CheckRecords run after each step. The result is an
 * empty string when the rules hold, otherwise the first problem found.
 */
#include "tests/fuzz/data/data_merge_fuzz.h"

#include <algorithm>
#include <set>
#include <vector>

#include "client/data/constants.h"
#include "client/data/data_manager.h"

namespace Vantor::fuzz {

namespace {

// Returns views into the input, so the input must outlive them. There is at least one section,
// even for empty input, which lets the caller use front(). A separator uses up its closing
// newline: "\n---\n---\n" is cut once and gives "" and "---\n".
std::vector<std::string_view> Sections(std::string_view input) {
  std::vector<std::string_view> out;
  constexpr std::string_view kCut = "\n---\n";
  while (true) {
    const auto at = input.find(kCut);
    out.push_back(input.substr(0, at));
    if (at == std::string_view::npos) break;
    input.remove_prefix(at + kCut.size());
  }
  return out;
}

// Duplicates collapse in the set: {4, 7, 4} gives size 2 against 3.
bool Unique(const std::vector<int>& list) {
  return std::set<int>(list.begin(), list.end()).size() == list.size();
}

// An empty result means no problem. A count of zero is accepted; a repeated INDEX or a negative
// QTY is not.
std::string CheckCounts(const std::vector<ITEM_DATA>& list, std::string_view name) {
  std::set<int> codes;
  for (const ITEM_DATA& row : list) {
    if (!codes.insert(row.INDEX).second) return std::string(name) + ": a code appears twice";
    if (row.QTY < 0) return std::string(name) + ": a negative count";
  }
  return {};
}

// Checks the stored lists first, then calls readers and the JSON writer on the same records. Their
// results are dropped, because the point is that they get through whatever data was merged.
std::string CheckRecords(DataManager& dm) {
  const USER_DATA& u = dm.UserData();
  const std::vector<const std::vector<int>*> sets = {&u.ROUND.SELECT,
                                                     &u.ROUND.COMPLETE_STORY,
                                                     &u.ROUND.CUT_SCENE,
                                                     &u.SYNTHESIS.SELECT,
                                                     &u.SYNTHESIS.CUT_SCENE,
                                                     &u.SYNTHESIS.COMPLETE_STORY,
                                                     &u.FOLLOWING.SELECT,
                                                     &u.FOLLOWING.CUT_SCENE,
                                                     &u.FOLLOWING.COMPLETE_STORY,
                                                     &u.SIDE_FOLLOWING.SELECT,
                                                     &u.SIDE_STORY,
                                                     &u.EPISODE,
                                                     &u.EVIDENCE_PREV,
                                                     &u.EVIDENCE,
                                                     &u.CHARACTER,
                                                     &u.CLOTHES,
                                                     &u.COMPLETE_TUTORIAL,
                                                     &u.TWITTER_SHARED,
                                                     &u.FACEBOOK_SHARED,
                                                     &u.INSTAGRAM_SHARED};
  for (const auto* set : sets) {
    if (!Unique(*set)) return "an index set holds an index twice";
  }
  for (const auto& [list, name] :
       {std::pair{&u.ITEM, "ITEM"}, std::pair{&u.CONSUME_ITEM, "CONSUME_ITEM"},
        std::pair{&u.INTIMACY, "INTIMACY"}, std::pair{&u.FOLLOWING.INTIMACY, "FOLLOWING"}}) {
    if (std::string problem = CheckCounts(*list, name); !problem.empty()) return problem;
  }
  std::set<std::int64_t> mailIds;
  for (const MAIL_DATA& mail : u.MAIL) {
    if (!mailIds.insert(mail.MAIL_ID).second) return "two mails share an id";
    for (const BASED_ITEM_DATA& reward : mail.REWARD) {
      // A reward with ITEM_CODE 0 is exempt. Otherwise both fields must agree, so ITEM_CODE 12
      // with INDEX 0 is reported.
      if (reward.ITEM_CODE != 0 && reward.INDEX != reward.ITEM_CODE) return "a reward was not indexed";
    }
    // The readers must cope with whatever a mail holds.
    (void)dm.GetMailTitle(mail);
    (void)dm.GetMailOpenURL(mail);
  }
  (void)dm.IsSpecialPackageBuyable();
  (void)dm.HasItem(Constants::kITEM_CLOVER, 1, false);
  (void)dm.GetNewIntimacyClothesList(3, u.ROUND.MAIN_INDEX);
  (void)engine::json::ToJson(u).dump();
  return {};
}

}  // namespace

std::string RunDataMergeCase(std::string_view input) {
  // Starts from a new instance, so a case gives the same result whatever ran before it.
  DataManager::DestroyInstance();
  DataManager& dm = DataManager::Instance();
  dm.m_ListOfIntimacy = {{1, 0, 19}, {2, 20, 49}, {3, 50, 99}};
  dm.m_ListOfClothesData = {{3001, 3, 1, 1, 0}, {3002, 3, 2, 0, 2}};
  // The hooks are replaced before data is loaded. Code 50026 yields a text with a placeholder, and
  // other codes yield their own number, so no text table is needed.
  dm.Hooks().bundleText = [](int code) { return code == 50026 ? std::string("{0}!") : std::to_string(code); };
  dm.Hooks().showToast = [](const std::string&) {};
  dm.Hooks().currentLanguage = [] { return std::string("English"); };

  const std::vector<std::string_view> sections = Sections(input);
  dm.SetServerData(sections.front());
  dm.SetUserData(sections.front());
  std::string problem = CheckRecords(dm);
  // Stops at the first problem, so later sections cannot hide or replace it.
  for (std::size_t i = 1; i < sections.size() && problem.empty(); ++i) {
    dm.MergeUpdate(sections[i]);
    problem = CheckRecords(dm);
  }
  // dm refers to nothing after this; problem is a string of its own and can still be returned.
  DataManager::DestroyInstance();
  return problem;
}

}  // namespace Vantor::fuzz
