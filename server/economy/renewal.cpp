/*
 * Turns an account's old progress into a refund mail. RenewLegacyAccount first adds up clovers and
 * keys from the choices, episodes and evidence still in the data, then erases them, so the
 * counting must stay ahead of the erasing. Setting RENEWAL to 1 keeps a second run from paying
 * again.
 */
#include "server/economy/renewal.h"

#include "server/economy/tuning_keys.h"

namespace backend::economy {
namespace {

constexpr long long kCloversPerEpisode = 80;
constexpr int kTitleText = 610015;
constexpr int kMessageText = 610016;

std::string TextOf(const ContentTables& tables, int code) {
  const auto it = tables.server_texts.find(code);
  return it == tables.server_texts.end() ? std::string() : it->second;
}

}  // namespace

bool RenewLegacyAccount(Json& data, const ContentTables& tables, std::int64_t now_ms) {
  const auto renewal = data.find("RENEWAL");
  // A missing flag, or one that is not a whole number, counts as already renewed.
  if (renewal == data.end() || IntOf(*renewal).value_or(1) != 0) return false;
  long long clovers = 0, keys = 0;
  // A choice is refunded once per list it is in.
  for (const char* record : {"ROUND", "SYNTHESIS", "FOLLOWING"}) {
    for (const int choice : MembersOf(data, record, "SELECT")) {
      if (const auto it = tables.legacy_select_clovers.find(choice);
          it != tables.legacy_select_clovers.end()) {
        clovers += it->second;
      }
    }
  }
  // Three episodes refund 3 * 80 = 240 clovers.
  clovers += kCloversPerEpisode * static_cast<long long>(MembersOf(data, "EPISODE").size());
  for (const int evidence : MembersOf(data, "EVIDENCE")) {
    if (const auto it = tables.legacy_evidence.find(evidence); it != tables.legacy_evidence.end()) {
      // In this table code holds the clovers and qty the keys.
      clovers += it->second.code;
      keys += it->second.qty;
    }
  }
  data["RENEWAL"] = 1;
  data["COMPLETE_NORMAL_ENDING_COUNT"] = 0;
  data["COMPLETE_BAD_ENDING_COUNT"] = 0;
  for (const char* key : {"FOLLOWING", "SIDE_FOLLOWING", "ROUND", "SYNTHESIS", "EPISODE", "EVIDENCE_PREV",
                          "EVIDENCE", "TUTORIAL"}) {
    data.erase(key);
  }
  // True even without a refund, since data was changed.
  if (clovers == 0 && keys == 0) return true;
  Json reward = Json::array();
  if (clovers != 0) reward.push_back({{"INDEX", kClover}, {"QTY", clovers}});
  if (keys != 0) reward.push_back({{"INDEX", kKey}, {"QTY", keys}});
  const std::string id = std::to_string(now_ms);
  // Written without OBTAIN_DT, so MailGrant sees the mail as unclaimed and can collect it.
  data["MAIL"][id] = {{"MAIL_ID", id},
                      {"TYPE", 1},
                      {"TITLE", TextOf(tables, kTitleText)},
                      {"MESSAGE", TextOf(tables, kMessageText)},
                      {"REWARD", std::move(reward)}};
  return true;
}

}  // namespace backend::economy
