// Queries on the player's records and the tables: items, progress, mail, intimacy, outfits, the
// shop, illustrations and the night form of the lobby character.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/core/date_time.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/progress_queries.h"
#include "client/data/story_kinds.h"
#include "client/data/json_values.h"
#include "platform/log/log.h"

namespace Vantor {

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The result points into `list` and is good only until that vector changes. With duplicate codes
// the first row wins.
const ITEM_DATA* FindItem(const std::vector<ITEM_DATA>& list, int code) {
  for (const ITEM_DATA& row : list) {
    if (row.INDEX == code) return &row;
  }
  return nullptr;
}

}  // namespace

// ---- items ----

bool DataManager::HasItem(int itemCode, int qty, bool showPopup) {
  // A missing row fails even for a `qty` of 0, so the item must be listed as well as sufficient.
  const ITEM_DATA* row = FindItem(m_UserData.ITEM, itemCode);
  if (row != nullptr && row->QTY >= qty) return true;
  if (showPopup) {
    // Stays 0 for an item without a shortage text of its own, which ShowShortagePopup shows as an
    // empty message.
    int text = 0;
    if (itemCode == Constants::kITEM_CLOVER) text = 51019;
    if (itemCode == Constants::kITEM_KEY) text = 51016;
    ShowShortagePopup(text);
  }
  return false;
}

int DataManager::GetItemCount(int code) const {
  // Unlike FindItem, Count answers 0 for code 0 without searching the list.
  return ProgressQueries::Count(m_UserData.ITEM, code);
}

int DataManager::GetConsumeItemCount(int code) const {
  return ProgressQueries::Count(m_UserData.CONSUME_ITEM, code);
}

// ---- progress ----

bool DataManager::HasRoundSelect(int i) const { return Contains(m_UserData.ROUND.SELECT, i); }
bool DataManager::HasSynthesisSelect(int i) const { return Contains(m_UserData.SYNTHESIS.SELECT, i); }
// Index 0 never counts as seen, even if the stored list holds a 0.
bool DataManager::HasRoundCutScene(int i) const { return i != 0 && Contains(m_UserData.ROUND.CUT_SCENE, i); }
bool DataManager::HasSynthesisCutScene(int i) const {
  return i != 0 && Contains(m_UserData.SYNTHESIS.CUT_SCENE, i);
}
// Wider than the two checks above: it searches both lists and, while FOLLOWING.INDEX is non-zero,
// the cut scenes of that episode too.
bool DataManager::HasCutScene(int i) const {
  return ProgressQueries::HasCutScene(m_UserData, i);
}
bool DataManager::HasRoundCompleteStory(int i) const { return Contains(m_UserData.ROUND.COMPLETE_STORY, i); }
bool DataManager::HasSynthesisCompleteStory(int i) const {
  return Contains(m_UserData.SYNTHESIS.COMPLETE_STORY, i);
}
bool DataManager::HasSideStory(int i) const { return Contains(m_UserData.SIDE_STORY, i); }
bool DataManager::HasEpisode(int i) const { return Contains(m_UserData.EPISODE, i); }
bool DataManager::HasEvidence(int i) const { return Contains(m_UserData.EVIDENCE, i); }
bool DataManager::HasEvidencePrev(int i) const { return Contains(m_UserData.EVIDENCE_PREV, i); }

// ---- mail ----

const MAIL_DATA* DataManager::GetMailData(std::int64_t mailID) const {
  for (const MAIL_DATA& mail : m_UserData.MAIL) {
    if (mail.MAIL_ID == mailID) return &mail;
  }
  return nullptr;
}

// Language names must match exactly. The result points into `mail`, which has to outlive it.
const MailLocalizationData* DataManager::FindLocalization(const MAIL_DATA& mail) const {
  const std::string language = CurrentLanguage();
  for (const MailLocalizationData& loc : mail.LOCALIZATION) {
    if (loc.LANGUAGE == language) return &loc;
  }
  return nullptr;
}

// Falls back in two steps: the current language, then the first localization whatever its
// language, and the mail's own TITLE only when it has no localizations.
std::string DataManager::GetMailTitle(const MAIL_DATA& mail) const {
  if (const MailLocalizationData* loc = FindLocalization(mail)) return loc->TITLE;
  return mail.LOCALIZATION.empty() ? mail.TITLE : mail.LOCALIZATION.front().TITLE;
}

std::string DataManager::GetMailMessage(const MAIL_DATA& mail) const {
  if (const MailLocalizationData* loc = FindLocalization(mail)) return loc->MESSAGE;
  return mail.LOCALIZATION.empty() ? mail.MESSAGE : mail.LOCALIZATION.front().MESSAGE;
}

// Without a match this goes straight to the mail's own link; unlike the title and message, it does
// not borrow the first localization's.
std::string DataManager::GetMailOpenURL(const MAIL_DATA& mail) const {
  if (const MailLocalizationData* loc = FindLocalization(mail)) return loc->OPEN_URL;
  return mail.OpenURL;
}

// ---- intimacy ----

int DataManager::GetCurrentIntimacy(int charCode) const {
  // In the INTIMACY list a row's INDEX is a character code and its QTY the points.
  const ITEM_DATA* row = FindItem(m_UserData.INTIMACY, charCode);
  return row != nullptr ? row->QTY : 0;
}

int DataManager::GetIntimacyLevel(int value) const {
  int level = 0;
  for (const INTIMACY_DATA& row : m_ListOfIntimacy) {
    // Both ends of a range count, and where ranges overlap the highest level wins, so the order of
    // the table does not matter.
    if (row.MIN <= value && value <= row.MAX) level = std::max(level, row.LV);
  }
  // A value that no range holds gets the top level, which covers points beyond the last MAX. An
  // empty table gives 0.
  return level != 0 ? level : GetMaxIntimacyLevel();
}

int DataManager::GetMaxIntimacyLevel() const {
  int level = 0;
  for (const INTIMACY_DATA& row : m_ListOfIntimacy) level = std::max(level, row.LV);
  return level;
}

int DataManager::GetMaxIntimacyExp() const {
  int most = 0;
  for (const INTIMACY_DATA& row : m_ListOfIntimacy) most = std::max(most, row.MAX);
  return most;
}

// Splits the scale from 0 to the top row's MAX into equal stretches and returns how far `value` is
// through its own stretch, so the gauge refills once per stretch.
float DataManager::GetIntimacyFillAmount(int value) const {
  const int maxLv = GetMaxIntimacyLevel();
  const auto top = std::find_if(m_ListOfIntimacy.begin(), m_ListOfIntimacy.end(),
                                [&](const INTIMACY_DATA& row) { return row.LV == maxLv; });
  // Without a usable top row there is no scale to fill against.
  if (top == m_ListOfIntimacy.end() || top->MAX <= 0) return 0.0f;
  // The division is done in double because an integer one would drop the fraction; points beyond
  // MAX are capped at a full gauge.
  const double r = std::min(1.0, static_cast<double>(value) / static_cast<double>(top->MAX));
  // A full scale must leave here, since the remainder below would wrap 1.0 round to an empty
  // gauge.
  if (r >= 1.0) return static_cast<float>(r);
  // Integer division: the number of whole stretches, each covering as many levels as the gauge has
  // points.
  const int a = maxLv / Constants::kINTIMACY_UI_POINT_COUNT;
  // Fewer levels than gauge points: one stretch is the whole gauge.
  if (a <= 0) return static_cast<float>(r);
  const double b = 1.0 / a;
  // Takes the remainder of r within its stretch and scales it to 0..1. With a = 2, MAX = 100 and
  // value = 75: r = 0.75, b = 0.5, floor(1.5) = 1, so (0.75 - 0.5) * 2 = 0.5. A value of 50 starts
  // the second stretch at 0.
  return static_cast<float>((r - b * std::floor(r / b)) * a);
}

// ---- outfits and characters ----

bool DataManager::IsClothes(int index) const {
  return std::any_of(m_ListOfClothesData.begin(), m_ListOfClothesData.end(),
                     [&](const CHAR_CLOTH_DATA& row) { return row.INDEX == index; });
}

bool DataManager::HasClothes(int index) const { return Contains(m_UserData.CLOTHES, index); }

// Code 0 selects the outfits of all characters. The pointers refer to rows of m_ListOfClothesData
// and dangle if that table is reloaded.
std::vector<const CHAR_CLOTH_DATA*> DataManager::GetClothesList(int charCode) const {
  std::vector<const CHAR_CLOTH_DATA*> out;
  for (const CHAR_CLOTH_DATA& row : m_ListOfClothesData) {
    if (charCode == 0 || row.CHAR_CODE == charCode) out.push_back(&row);
  }
  return out;
}

// The first matching row in table order decides; 0 means the character has no such outfit.
int DataManager::GetDefaultClothes(int charCode) const {
  for (const CHAR_CLOTH_DATA& row : m_ListOfClothesData) {
    if (row.CHAR_CODE == charCode && row.DEFAULT == 1) return row.INDEX;
  }
  return 0;
}

std::vector<int> DataManager::GetDefaultClothesList(int charCode) const {
  std::vector<int> out;
  for (const CHAR_CLOTH_DATA& row : m_ListOfClothesData) {
    if (row.CHAR_CODE == charCode && row.DEFAULT != 0) out.push_back(row.INDEX);
  }
  return out;
}

// Works out which outfits the character would have earned after gaining `checkAddIntimacy` points,
// without storing the points or granting anything.
std::vector<int> DataManager::GetNewIntimacyClothesList(int charCode, int checkAddIntimacy) const {
  // Added in 64 bits and then clamped, because two large ints could overflow: 2147483647 + 10
  // becomes 2147483647.
  const long long sum = static_cast<long long>(GetCurrentIntimacy(charCode)) + checkAddIntimacy;
  const int points = static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  const int level = GetIntimacyLevel(points);
  std::vector<int> out;
  for (const CHAR_CLOTH_DATA& row : m_ListOfClothesData) {
    // Level 0 marks an outfit that intimacy does not give. At level 3 the rows for levels 1 to 3
    // pass, so outfits missed at earlier levels are listed too.
    if (row.CHAR_CODE != charCode || row.INTIMACY_LEVEL == 0 || row.INTIMACY_LEVEL > level) continue;
    if (!HasClothes(row.INDEX)) out.push_back(row.INDEX);
  }
  return out;
}

bool DataManager::IsBoughtCharacter(int charCode) const { return Contains(m_UserData.CHARACTER, charCode); }

// ---- shop ----

const SHOP_DATA* DataManager::GetShopDataList(std::string_view productID) const {
  for (const SHOP_DATA& row : m_ListOfShopData) {
    // Compared as text, so a product ID that is not a number simply fails to match, and so does
    // one with leading zeros.
    if (std::to_string(row.AOS_ID) == productID) return &row;
  }
  return nullptr;
}

// Buyable only before any synthesis is completed and while MAIN_INDEX lies between the two limits,
// both included.
bool DataManager::IsSpecialPackageBuyable() const {
  const USER_DATA& u = m_UserData;
  if (u.SYNTHESIS.COMPLETE_COUNT != 0) return false;
  const int m = u.ROUND.MAIN_INDEX;
  if (m < Constants::kSHOP_SPECIAL_PACKAGE_BEGIN_MAIN_INDEX ||
      m > Constants::kSHOP_SPECIAL_PACKAGE_END_MAIN_INDEX) {
    return false;
  }
  // At the last index the offer stands only until an episode is under way.
  if (m == Constants::kSHOP_SPECIAL_PACKAGE_END_MAIN_INDEX) return u.FOLLOWING.INDEX == 0;
  return true;
}

// ---- illustrations and sharing ----

int DataManager::GetIllustIndex(const BASE_DIRECTION_SEQ_DATA& row) {
  // A minus sign would land in the middle of the digits built below, so a negative number yields
  // 0, meaning no illustration.
  if (row.SCEN_NUMBER < 0) return 0;
  const bool ending = StoryKind::IsEnding(row.TYPE);
  // Endings append the plain number, so 3 gives 90003 and 12 gives 900012. Other rows pad it to
  // two digits, so 5 gives 91005 and 12 gives 91012.
  const std::string digits =
      ending ? fmt::format("9000{}", row.SCEN_NUMBER) : fmt::format("910{:02d}", row.SCEN_NUMBER);
  // Digits too long for an int also end as 0.
  return json_values::ParseInt(digits).value_or(0);
}

bool DataManager::HasShared(const std::vector<int>& shared, const BASE_DIRECTION_SEQ_DATA& row) const {
  const int illust = GetIllustIndex(row);
  // A share counts whether it was recorded under the illustration's index or the row's own. The
  // test for 0 keeps a row without an illustration from matching a stored 0.
  return (illust != 0 && Contains(shared, illust)) || Contains(shared, row.INDEX);
}

bool DataManager::HasTwitterShared(const BASE_DIRECTION_SEQ_DATA& row) const {
  return HasShared(m_UserData.TWITTER_SHARED, row);
}
bool DataManager::HasFacebookShared(const BASE_DIRECTION_SEQ_DATA& row) const {
  return HasShared(m_UserData.FACEBOOK_SHARED, row);
}
bool DataManager::HasInstagramShared(const BASE_DIRECTION_SEQ_DATA& row) const {
  return HasShared(m_UserData.INSTAGRAM_SHARED, row);
}

// ---- night ----

bool DataManager::IsNightAt(std::int64_t epochMillis) {
  // Night where the player is: the hour on the device's clock, not at UTC.
  const int hour = DateTime::Local(epochMillis).hour;
  // Night spans midnight, hence "or": 19:00 to 06:59 is night and 07:00 to 18:59 is day.
  return hour < 7 || hour >= 19;
}

bool DataManager::IsNightSehui() const {
  // Without the running clock, the server's time at its last answer is the best estimate.
  const std::int64_t now = m_Hooks.serverTime ? m_Hooks.serverTime() : m_ServerData.DT;
  return IsNightAt(now);
}

}  // namespace Vantor
