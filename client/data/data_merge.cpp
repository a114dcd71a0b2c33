// Filling the user data and the server data from server JSON, and merging update answers.
// Server JSON is outside input: whatever its shape, a merge keeps what it can read, logs what it
// skips and leaves every record whole.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/json_values.h"
#include "platform/log/log.h"

namespace Vantor {

namespace {

using Json = nlohmann::json;
using json_values::ParseInt;
using json_values::ParseInt64;
using json_values::ToInt;

// Removes `key` from `root` and returns its value; none when absent or null.
std::optional<Json> Detach(Json& root, std::string_view key) {
  const auto it = root.find(key);
  if (it == root.end()) return std::nullopt;
  std::optional<Json> out;
  // A null leaves `out` empty but is still erased below, so the caller cannot tell null from
  // absent. Where the two differ, as for ROUND in MergeUpdate, the caller has to test contains()
  // before detaching.
  if (!it->is_null()) out = std::move(*it);
  // The key has to go, or the fill by name that later runs over the rest of `root` would meet it
  // as well.
  root.erase(it);
  return out;
}

// The pointer aims into the optional, so the optional has to outlive every use of it.
const Json* Ptr(const std::optional<Json>& node) { return node ? &*node : nullptr; }

// Overwrites the fields named in `node` and logs whatever could not be read.
template <engine::json::Record R>
void FillLogged(R& record, const Json& node, std::string_view where) {
  engine::json::FillReport report;
  engine::json::Fill(record, node, &report, std::string(where));
  for (const std::string& problem : report.problems) engine::LogWarning("merge: {}", problem);
}

std::optional<Json> ParseObject(std::string_view text, std::string_view what) {
  // With the third argument false, malformed text gives a discarded value instead of an exception,
  // and the check below turns that into an empty result.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::LogError("{}: the answer is no JSON object; nothing merged", what);
    return std::nullopt;
  }
  return parsed;
}

// An index key that does not parse: "DT" rides beside the indexes on purpose, anything else is
// worth a line in the log.
void NoteBadKey(std::string_view where, std::string_view key) {
  if (key != "DT") engine::LogWarning("merge {}: skipped key \"{}\"", where, key);
}

// Sets the quantity and does not add to it: with 3 held and 5 in the answer the row becomes 5, not
// 8. A quantity of 0 keeps its row.
void Upsert(std::vector<ITEM_DATA>& list, int code, int qty) {
  for (ITEM_DATA& row : list) {
    if (row.INDEX == code) {
      row.QTY = qty;
      return;
    }
  }
  list.push_back({code, qty});
}

// A code without a row reads as 0, the same as a row whose quantity is 0.
int LookUp(const std::vector<ITEM_DATA>& list, int code) {
  for (const ITEM_DATA& row : list) {
    if (row.INDEX == code) return row.QTY;
  }
  return 0;
}

// Replaces every "{0}" and resumes the search behind the inserted text, so an argument that itself
// contains "{0}" is not expanded again and the loop ends. For "{0} and {0}" with "Al", the first
// hit is at 0, the search resumes at 2, the next hit is at 7, and the result is "Al and Al".
std::string Format0(std::string pattern, const std::string& arg) {
  for (std::size_t at = pattern.find("{0}"); at != std::string::npos;
       at = pattern.find("{0}", at + arg.size())) {
    pattern.replace(at, 3, arg);
  }
  return pattern;
}

// Every object member, or every element of an array, in order.
template <class F>
void ForEachEntry(const Json& node, F&& f) {
  if (node.is_array() || node.is_object()) {
    for (const Json& entry : node) f(entry);
  }
}

}  // namespace

bool DataManager::SetUserData(std::string_view json) {
  std::optional<Json> root = ParseObject(json, "user data");
  // Nothing is dropped for an unreadable answer, the store's receipts included.
  if (!root) return false;
  // Has to come before the fill, because ParseToPurchase registers the receipts of the new answer
  // during it; clearing afterwards would drop those too.
  if (m_Hooks.clearKnownReceipts) m_Hooks.clearKnownReceipts();
  FillUserData(std::move(*root));
  // ParseToItem touches the ad switch only when the ad remover is listed in ITEM. An answer
  // without it would leave an earlier setting in force, so the switch is set once more from the
  // finished records.
  SetIgnoreAds(HasItem(Constants::kITEM_REMOVE_AD, 1, false));
  return true;
}

std::optional<USER_DATA> DataManager::ReadUserData(std::string_view json) {
  std::optional<Json> root = ParseObject(json, "user data");
  if (!root) return std::nullopt;
  // The fill works on the held records and tells the store and the screens what it read; here it
  // runs on a blank copy with those hooks off, and everything is put back, on any exit.
  DataHooks quiet = m_Hooks;
  // Only these five hooks are cleared; the others stay in force in the copy while the fill runs.
  quiet.setIgnoreAds = nullptr;
  quiet.hideBanner = nullptr;
  quiet.clearKnownReceipts = nullptr;
  quiet.addKnownReceipt = nullptr;
  quiet.mailChanged = nullptr;
  // The initialisers run in member order and before the fill, so the hooks, the records and the
  // flag are captured as they were. The flag has to be among them because FillUserData sets it to
  // true.
  struct Restore {
    DataManager& dm;
    DataHooks hooks;
    USER_DATA held;
    bool had;
    ~Restore() {
      dm.m_Hooks = std::move(hooks);
      dm.m_UserData = std::move(held);
      dm.m_bHasUserData = had;
    }
  } restore{*this, std::exchange(m_Hooks, std::move(quiet)), std::exchange(m_UserData, USER_DATA{}),
            m_bHasUserData};
  FillUserData(std::move(*root));
  // The return value is built before `restore` is destroyed, so the caller receives the filled
  // copy, and the destructor then puts the held records over the blank left here.
  return std::exchange(m_UserData, USER_DATA{});
}

// Takes the keys that have their own merge routine out of `root`, blanks the records, fills the
// plain fields by name and then merges the parts taken out. Because it starts from blank records,
// a key missing from the answer ends at its default instead of keeping the old value.
void DataManager::FillUserData(Json root) {
  static constexpr std::string_view kKept[] = {"ROUND",
                                               "SYNTHESIS",
                                               "ITEM",
                                               "CONSUME_ITEM",
                                               "FOLLOWING",
                                               "SIDE_FOLLOWING",
                                               "MAIL",
                                               "SIDE_STORY",
                                               "PURCHASE",
                                               "TWITTER_SHARED",
                                               "FACEBOOK_SHARED",
                                               "INSTAGRAM_SHARED",
                                               "EPISODE",
                                               "EVIDENCE_PREV",
                                               "EVIDENCE",
                                               "CHARACTER",
                                               "CLOTHES",
                                               "INTIMACY",
                                               "COMPLETE_TUTORIAL"};
  // Runs parallel to kKept: kept[i] holds the node of kKept[i], and stays empty when that key was
  // absent or null.
  std::optional<Json> kept[std::size(kKept)];
  for (std::size_t i = 0; i < std::size(kKept); ++i) kept[i] = Detach(root, kKept[i]);
  // The result is dropped on purpose of the call: a COMPLETE_STORY at the top level is removed
  // before the fill and goes into no record.
  Detach(root, "COMPLETE_STORY");
  const auto node = [&](std::string_view key) -> const Json* {
    for (std::size_t i = 0; i < std::size(kKept); ++i) {
      if (kKept[i] == key) return Ptr(kept[i]);
    }
    // Reached only for a key not listed in kKept, so a routine added below needs its key in that
    // list, or it would silently receive nothing.
    return nullptr;
  };

  m_UserData = USER_DATA{};
  FillLogged(m_UserData, root, "USER_DATA");
  m_bHasUserData = true;

  USER_DATA& u = m_UserData;
  ParseToRound(node("ROUND"));
  ParseToSynthesis(node("SYNTHESIS"));
  ParseToItem(u.ITEM, node("ITEM"));
  ParseToItem(u.CONSUME_ITEM, node("CONSUME_ITEM"), false);
  ParseToFollowing(u.FOLLOWING, node("FOLLOWING"));
  ParseToFollowing(u.SIDE_FOLLOWING, node("SIDE_FOLLOWING"));
  ParseToMail(node("MAIL"));
  ParseToPurchase(node("PURCHASE"));
  ParseToIntValue(u.SIDE_STORY, node("SIDE_STORY"));
  ParseToIntValue(u.TWITTER_SHARED, node("TWITTER_SHARED"));
  ParseToIntValue(u.FACEBOOK_SHARED, node("FACEBOOK_SHARED"));
  ParseToIntValue(u.INSTAGRAM_SHARED, node("INSTAGRAM_SHARED"));
  ParseToIntValue(u.EPISODE, node("EPISODE"));
  ParseToIntValue(u.EVIDENCE_PREV, node("EVIDENCE_PREV"));
  ParseToIntValue(u.EVIDENCE, node("EVIDENCE"));
  ParseToCharacter(u.CHARACTER, node("CHARACTER"));
  ParseToIntValue(u.CLOTHES, node("CLOTHES"));
  // No toasts here: the records were just blanked, so each character would be compared with the
  // level of 0 points and old progress would be announced as new.
  ParseToIntimacy(u.INTIMACY, node("INTIMACY"), false);
  ParseToTutorial(u.COMPLETE_TUTORIAL, node("COMPLETE_TUTORIAL"));
}

UpdateMergeResult DataManager::MergeUpdate(std::string_view answer) {
  UpdateMergeResult result;
  std::optional<Json> root = ParseObject(answer, "update");
  if (!root) return result;
  Json& a = *root;
  result.merged = true;

  // These keys are detached before anything is merged, so the fill by name near the end sees only
  // plain fields.
  std::optional<Json> item = Detach(a, "ITEM");
  std::optional<Json> consumeItem = Detach(a, "CONSUME_ITEM");
  std::optional<Json> synthesis = Detach(a, "SYNTHESIS");
  std::optional<Json> sideStory = Detach(a, "SIDE_STORY");
  std::optional<Json> mail = Detach(a, "MAIL");
  std::optional<Json> purchase = Detach(a, "PURCHASE");
  std::optional<Json> twitter = Detach(a, "TWITTER_SHARED");
  std::optional<Json> facebook = Detach(a, "FACEBOOK_SHARED");
  std::optional<Json> instagram = Detach(a, "INSTAGRAM_SHARED");
  std::optional<Json> episode = Detach(a, "EPISODE");
  std::optional<Json> evidencePrev = Detach(a, "EVIDENCE_PREV");
  std::optional<Json> evidence = Detach(a, "EVIDENCE");
  std::optional<Json> character = Detach(a, "CHARACTER");
  std::optional<Json> clothes = Detach(a, "CLOTHES");
  std::optional<Json> intimacy = Detach(a, "INTIMACY");
  std::optional<Json> tutorial = Detach(a, "COMPLETE_TUTORIAL");

  USER_DATA& u = m_UserData;
  // Present with null clears these records; absent leaves them alone.
  if (a.contains("FOLLOWING")) ParseToFollowing(u.FOLLOWING, Ptr(Detach(a, "FOLLOWING")));
  // The optional returned by Detach lives until the end of the whole statement, which keeps the
  // pointer valid during the call. Storing that pointer for later use would leave it dangling.
  if (a.contains("SIDE_FOLLOWING")) ParseToFollowing(u.SIDE_FOLLOWING, Ptr(Detach(a, "SIDE_FOLLOWING")));
  if (a.contains("ROUND")) ParseToRound(Ptr(Detach(a, "ROUND")));

  // From here on, absent and null both arrive as a null pointer, and the routines return without
  // touching their records.
  ParseToItem(u.ITEM, Ptr(item));
  ParseToItem(u.CONSUME_ITEM, Ptr(consumeItem), false);
  ParseToMail(Ptr(mail));
  ParseToIntValue(u.SIDE_STORY, Ptr(sideStory));
  ParseToSynthesis(Ptr(synthesis));
  ParseToIntValue(u.TWITTER_SHARED, Ptr(twitter));
  ParseToIntValue(u.FACEBOOK_SHARED, Ptr(facebook));
  ParseToIntValue(u.INSTAGRAM_SHARED, Ptr(instagram));
  ParseToIntValue(u.EPISODE, Ptr(episode));
  ParseToPurchase(Ptr(purchase));
  ParseToIntValue(u.EVIDENCE_PREV, Ptr(evidencePrev));
  ParseToIntValue(u.EVIDENCE, Ptr(evidence));

  ParseToCharacter(u.CHARACTER, Ptr(character));
  ParseToIntValue(u.CLOTHES, Ptr(clothes));
  // Merged into the held points, so a level change against the previous state can be announced.
  ParseToIntimacy(u.INTIMACY, Ptr(intimacy), true);
  ParseToTutorial(u.COMPLETE_TUTORIAL, Ptr(tutorial));

  FillLogged(u, a, "USER_DATA");

  // A key sent as null was detached to an empty optional and therefore counts as not carried,
  // while the contains() test two lines down is true for a null as well.
  result.hadEvidencePrev = evidencePrev.has_value();
  result.hadConsumeItem = consumeItem.has_value();
  result.hadCompleteBadEndingCount = a.contains("COMPLETE_BAD_ENDING_COUNT");
  // Moved out last, because the CLOTHES merge above still reads this node.
  result.clothes = std::move(clothes);
  return result;
}

void DataManager::ParseToRound(const Json* node) {
  ROUND_DATA& round = m_UserData.ROUND;
  // Null wipes the round, so a caller must not pass it merely because the key is missing;
  // MergeUpdate checks for the key first.
  if (node == nullptr || node->is_null()) {
    round.Clear();
    return;
  }
  MergeWithIndexSets(round, *node, "ROUND",
                     {{"CUT_SCENE", &round.CUT_SCENE},
                      {"SELECT", &round.SELECT},
                      {"COMPLETE_STORY", &round.COMPLETE_STORY}});
}

void DataManager::ParseToSynthesis(const Json* node) {
  // Unlike ROUND, a null SYNTHESIS changes nothing; only a null on one of its inner sets clears
  // that set.
  if (node == nullptr || node->is_null()) return;
  SYNTHESIS_DATA& s = m_UserData.SYNTHESIS;
  MergeWithIndexSets(
      s, *node, "SYNTHESIS",
      {{"CUT_SCENE", &s.CUT_SCENE}, {"COMPLETE_STORY", &s.COMPLETE_STORY}, {"SELECT", &s.SELECT}});
}

void DataManager::ParseToFollowing(FOLLOWING_DATA& record, const Json* node) {
  if (node == nullptr || node->is_null()) {
    record.Clear();
    return;
  }
  // INTIMACY is kept out of the fill as well, but not listed as an index set: its values are
  // points per character, which ParseToIntimacy reads, whereas an index set uses the keys alone.
  const bool merged = MergeWithIndexSets(record, *node, "FOLLOWING",
                                         {{"SELECT", &record.SELECT},
                                          {"CUT_SCENE", &record.CUT_SCENE},
                                          {"COMPLETE_STORY", &record.COMPLETE_STORY}},
                                         "INTIMACY");
  // The node was no object and has been logged; the pending intimacy stays with the rest of the
  // record.
  if (!merged) return;
  const Json* gained = json_values::Find(node, "INTIMACY");
  // Deleted on the server means no intimacy is pending any more; keeping it would grant it twice.
  if (gained != nullptr && gained->is_null()) {
    record.INTIMACY.clear();
  } else {
    // Without a toast, since these are the points held in the following record and not the
    // character's own total in USER_DATA.
    ParseToIntimacy(record.INTIMACY, gained, false);
  }
}

template <class R>
bool DataManager::MergeWithIndexSets(
    R& record, const Json& node, std::string_view where,
    std::initializer_list<std::pair<std::string_view, std::vector<int>*>> sets, std::string_view alsoApart) {
  if (!node.is_object()) {
    engine::LogWarning("merge {}: expected object, got {}; kept as it was", where, node.type_name());
    return false;
  }
  // The keys are erased from a copy because `node` is const and its sets are still read in the
  // loop below.
  Json rest = node;
  for (const auto& [key, list] : sets) rest.erase(key);
  if (!alsoApart.empty()) rest.erase(alsoApart);
  FillLogged(record, rest, where);
  // Each set has its own outcome. With 3 held, {"7":1} gives 3 and 7, null gives an empty list,
  // and an absent key or a value of another type leaves 3 alone.
  for (const auto& [key, list] : sets) {
    const Json* value = json_values::Find(&node, key);
    // The server answers null for a list the request deleted; adding nothing would keep stale
    // entries of a finished or reset playthrough.
    if (value != nullptr && value->is_null()) {
      list->clear();
    } else if (value != nullptr && !value->is_object()) {
      engine::LogWarning("merge {}.{}: expected object, got {}", where, key, value->type_name());
    } else {
      ParseToIntValue(*list, value);
    }
  }
  return true;
}

// The keys are the data and the values are never looked at. A list holding 3 merged with
// {"3":1,"8":1} becomes 3, 8. Entries are only added here; clearing is up to the caller.
void DataManager::ParseToIntValue(std::vector<int>& list, const Json* node) const {
  if (node == nullptr || node->is_null()) return;
  if (!node->is_object()) {
    engine::LogWarning("merge: index set expected object, got {}", node->type_name());
    return;
  }
  for (const auto& [key, value] : node->items()) {
    if (key.empty()) continue;
    const std::optional<int> index = ParseInt(key);
    if (!index) {
      NoteBadKey("index set", key);
      continue;
    }
    // Keeps each index in the list once, which GetEvidenceCount and GetHasCharacter rely on, as
    // they return the plain list size.
    if (std::find(list.begin(), list.end(), *index) == list.end()) list.push_back(*index);
  }
}

void DataManager::ParseToItem(std::vector<ITEM_DATA>& list, const Json* node, bool owned) {
  if (node == nullptr || node->is_null()) return;
  if (!node->is_object()) {
    engine::LogWarning("merge items: expected object, got {}", node->type_name());
    return;
  }
  for (const auto& [key, value] : node->items()) {
    const std::optional<int> code = ParseInt(key);
    if (!code) {
      NoteBadKey("items", key);
      continue;
    }
    const std::optional<int> count = ToInt(value);
    // An unreadable or negative count skips this item only: its held quantity stays and the loop
    // goes on with the next key.
    if (!count || *count < 0) {
      engine::LogWarning("merge items: item {} has no usable count ({})", *code, value.dump());
      continue;
    }
    Upsert(list, *code, *count);
    // The switch follows the new count in both directions: 1 or more turns ads off and hides the
    // banner, 0 turns the ignoring off again. CONSUME_ITEM passes `owned` as false and so never
    // reaches this.
    if (owned && *code == Constants::kITEM_REMOVE_AD) {
      SetIgnoreAds(*count >= 1);
      if (*count >= 1 && m_Hooks.hideBanner) m_Hooks.hideBanner();
    }
  }
}

void DataManager::ParseToIntimacy(std::vector<ITEM_DATA>& list, const Json* node, bool showLevelUpToast) {
  if (node == nullptr || node->is_null()) return;
  if (!node->is_object()) {
    engine::LogWarning("merge INTIMACY: expected object, got {}", node->type_name());
    return;
  }
  for (const auto& [key, value] : node->items()) {
    const std::optional<int> charCode = ParseInt(key);
    if (!charCode) {
      NoteBadKey("INTIMACY", key);
      continue;
    }
    const std::optional<int> points = ToInt(value);
    if (!points || *points < 0) {
      engine::LogWarning("merge INTIMACY: character {} has no usable points ({})", *charCode, value.dump());
      continue;
    }
    // Has to be read before the Upsert, which overwrites the old points; afterwards both levels
    // would be equal and no toast would appear. A character not yet listed counts as having 0
    // points.
    const int before = GetIntimacyLevel(LookUp(list, *charCode));
    Upsert(list, *charCode, *points);
    if (showLevelUpToast && GetIntimacyLevel(*points) != before) {
      // The text stored under the character code is put into the "{0}" of text 50026.
      ShowToast(Format0(BundleText(50026), BundleText(*charCode)));
    }
  }
}

// Merges by mail id: null removes a mail, an object updates the held one or appends a new one, and
// mails the node does not name stay as they are.
void DataManager::ParseToMail(const Json* node) {
  if (node == nullptr || node->is_null()) return;
  if (!node->is_object()) {
    engine::LogWarning("merge MAIL: expected object, got {}", node->type_name());
    return;
  }
  std::vector<MAIL_DATA>& box = m_UserData.MAIL;
  for (const auto& [key, value] : node->items()) {
    const std::optional<std::int64_t> id = ParseInt64(key);
    if (!id) {
      engine::LogWarning("merge MAIL: skipped key \"{}\"", key);
      continue;
    }
    if (value.is_null()) {
      // Removing an id that is not in the box does nothing, so a repeated deletion is harmless.
      std::erase_if(box, [&](const MAIL_DATA& m) { return m.MAIL_ID == *id; });
      continue;
    }
    if (!value.is_object()) {
      engine::LogWarning("merge MAIL {}: expected object, got {}", key, value.type_name());
      continue;
    }
    const std::string& decimal = key;  // a lambda may not capture a structured binding
    auto it = std::find_if(box.begin(), box.end(),
                           [&](const MAIL_DATA& m) { return std::to_string(m.MAIL_ID) == decimal; });
    // insert may move the whole box, so the iterator has to be taken from its return value. It
    // then points at the blank mail, which is filled below just like a held one.
    if (it == box.end()) it = box.insert(box.end(), MAIL_DATA{});
    FillLogged(*it, value, "MAIL." + key);
    // The key is the mail's id; a body that names another would make the mail unreachable.
    if (it->MAIL_ID != *id) {
      // An id of 0 means the body gave none, which is normal for a new mail and not worth a
      // warning.
      if (it->MAIL_ID != 0) engine::LogWarning("merge MAIL {}: body names mail {}", key, it->MAIL_ID);
      it->MAIL_ID = *id;
    }
    // A reward that names an ITEM_CODE is given the same number as INDEX, so readers of INDEX find
    // the item; with a code of 0 the INDEX stays as filled.
    for (BASED_ITEM_DATA& reward : it->REWARD) {
      if (reward.ITEM_CODE != 0) reward.INDEX = reward.ITEM_CODE;
    }
  }
  // Called once after the whole node and not per mail, so listeners see the finished box. A
  // missing node or one of the wrong type returns earlier and does not call it.
  if (m_Hooks.mailChanged) m_Hooks.mailChanged();
}

// Stores nothing in the user data: the receipts go straight to the hook. The node has two levels,
// product id and then time, with the transaction as a string: {"p1":{"1000":"t"}} reports p1, 1000
// and t.
void DataManager::ParseToPurchase(const Json* node) {
  if (node == nullptr || node->is_null()) return;
  if (!node->is_object()) {
    engine::LogWarning("merge PURCHASE: expected object, got {}", node->type_name());
    return;
  }
  for (const auto& [productId, receipts] : node->items()) {
    if (!receipts.is_object()) {
      engine::LogWarning("merge PURCHASE {}: expected object, got {}", productId, receipts.type_name());
      continue;
    }
    for (const auto& [timeKey, transaction] : receipts.items()) {
      const std::optional<std::int64_t> time = ParseInt64(timeKey);
      // One bad receipt is skipped by itself; the product's other receipts are still reported.
      if (!time || !transaction.is_string()) {
        engine::LogWarning("merge PURCHASE {}: skipped receipt \"{}\"", productId, timeKey);
        continue;
      }
      if (m_Hooks.addKnownReceipt) m_Hooks.addKnownReceipt(productId, *time, transaction.get<std::string>());
    }
  }
}

bool DataManager::SetServerData(std::string_view json) {
  std::optional<Json> root = ParseObject(json, "server data");
  if (!root) return false;
  std::optional<Json> platform = Detach(*root, "PLATFORM");
  std::optional<Json> notice = Detach(*root, "NOTICE");
  // Taken out and dropped, so the MAIL part of the server data reaches neither SERVER_DATA nor the
  // player's mail box.
  Detach(*root, "MAIL");
  // Filled from what is left: the detached parts have their own readers, and filling NOTICE here
  // too would list every notice twice.
  m_ServerData = SERVER_DATA{};
  FillLogged(m_ServerData, *root, "SERVER_DATA");
  m_bHasServerData = true;
  // Has to follow the reset and the fill above, because both parts write into m_ServerData. Of
  // PLATFORM, only the "AOS" branch is read.
  ParseToPlatformData(json_values::Find(Ptr(platform), "AOS"));
  ParseToNoticeData(Ptr(notice));
  return true;
}

// Builds the platform record in two layers: the fields common to all builds first, then those of
// the VERSION entry that matches this build, which override them.
void DataManager::ParseToPlatformData(const Json* node) {
  if (node == nullptr || node->is_null()) return;
  if (!node->is_object()) {
    engine::LogWarning("server data PLATFORM: expected object, got {}", node->type_name());
    return;
  }
  Json rest = *node;
  const std::optional<Json> versions = Detach(rest, "VERSION");
  // Filled as a local, so the stored record is replaced in one step at the end and nothing of an
  // earlier one shines through.
  PlatformData platform;
  FillLogged(platform, rest, "PLATFORM");
  bool chosen = false;
  if (versions) {
    ForEachEntry(*versions, [&](const Json& entry) {
      // The first match wins. With a build code of 42 and entries for 41, 42 and 42, the second is
      // applied and the third ignored.
      if (chosen || !entry.is_object()) return;
      const Json* code = json_values::Find(&entry, "VERSION_CODE");
      // ToInt gives an optional, and an empty one never equals the constant, so an entry whose
      // code cannot be read is no match.
      if (code != nullptr && ToInt(*code) == Constants::kVERSION_CODE) {
        FillLogged(platform, entry, "PLATFORM.VERSION");
        chosen = true;
      }
    });
  }
  // Without a matching entry the common fields are stored alone.
  m_ServerData.PLATFORM = platform;
}

void DataManager::ParseToNoticeData(const Json* node) {
  // NOTICE is grouped by language, and only the group of the current one is read; if there is no
  // such group, the list stays as it is.
  const Json* notices = json_values::Find(node, CurrentLanguage());
  if (notices == nullptr) return;
  ForEachEntry(*notices, [&](const Json& entry) {
    if (!entry.is_object()) {
      engine::LogWarning("server data NOTICE: skipped {} entry", entry.type_name());
      return;
    }
    // A new record per entry, so a field missing in one notice cannot carry over from the one
    // before.
    NoticeData notice;
    FillLogged(notice, entry, "NOTICE");
    // Appends without looking for duplicates, so the list has to be emptied before each load, as
    // SetServerData does with its reset.
    m_ServerData.NOTICE.push_back(std::move(notice));
  });
}

void DataManager::SetIgnoreAds(bool ignore) {
  // The hook may be unset, as it is while ReadUserData runs, and calling an empty std::function
  // would throw.
  if (m_Hooks.setIgnoreAds) m_Hooks.setIgnoreAds(ignore);
}

}  // namespace Vantor
