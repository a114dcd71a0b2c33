#pragma once
// DataManager: the static tables kept for the whole run, the player's records from one get-all to
// the next with the routines that merge server answers into them, the server data, and the
// queries screens and requests ask of both.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/singleton.h"
#include "client/data/config_data.h"
#include "client/data/content_records.h"
#include "client/data/data_hooks.h"
#include "client/data/direction_records.h"
#include "client/data/server_records.h"
#include "client/data/table_loader.h"
#include "client/data/table_records.h"
#include "client/data/user_records.h"

namespace Vantor {

// What an update answer carried, for the request layer's follow-ups (marks, notifications,
// achievements, analytics) once the records are merged.
struct UpdateMergeResult {
  bool merged = false;  // false when the answer was no JSON object; nothing changed then
  bool hadEvidencePrev = false;
  bool hadConsumeItem = false;
  bool hadCompleteBadEndingCount = false;
  std::optional<nlohmann::json> clothes;  // the "CLOTHES" node, for the bought-outfit event
};

class DataManager : public SingletonObject<DataManager> {
 public:
  using Json = nlohmann::json;

  DataHooks& Hooks() { return m_Hooks; }

  // ---- static tables ----

  // Loads VALUE, EVIDENCE, INTIMACY, CHAR_CLOTH and SHOP from the Scripts category. True only when
  // every one of them was read; a missing one is logged and its list stays empty.
  bool Initialization();

  template <engine::json::Record T>
  bool ParseToData(std::vector<T>& list, std::string_view fileName, std::string_view extension) {
    return TableLoader::ParseToData(list, TableLoader::kScripts, fileName, extension);
  }
  std::optional<Json> ReadJsonArray(std::string_view fileName, std::string_view extension) {
    return TableLoader::ReadJsonArray(TableLoader::kScripts, fileName, extension);
  }

  // VALUE of the first row with that key; 0 when there is none.
  int GetValue(int index) const;
  const EVIDENCE_DATA* GetEvidenceData(int index) const;

  // ---- user data and server data ----

  USER_DATA& UserData() { return m_UserData; }
  const USER_DATA& UserData() const { return m_UserData; }
  const SERVER_DATA& ServerData() const { return m_ServerData; }
  bool HasUserData() const { return m_bHasUserData; }
  // The local settings, read fresh from the preference store on every access.
  CONFIG_DATA ConfigData() const;
  void SetConfigData(const CONFIG_DATA& config);
  // Stores the login type as the next start's automatic sign-in.
  void SetAutoLogin(kLOGIN_TYPE type);
  bool HasServerData() const { return m_bHasServerData; }

  // Replaces the user data with a whole copy (the get-all answer). False, with the records left
  // as they were, when the text is no JSON object.
  bool SetUserData(std::string_view json);
  // The records a get-all answer holds, read as SetUserData reads them but into a copy of their
  // own: the held records, the store's receipts and the screens are left alone. None when the
  // text is no JSON object.
  std::optional<USER_DATA> ReadUserData(std::string_view json);
  // Replaces the server data; false, with it left as it was, when the text is no JSON object.
  bool SetServerData(std::string_view json);
  // Merges an update answer key by key in the fixed order and overwrites the remaining fields.
  UpdateMergeResult MergeUpdate(std::string_view answer);

  // Fills the user data anew from a get-all answer; SetUserData adds what follows from it.
  void FillUserData(Json root);
  // Merge routines; each takes a node that may be absent (nullptr).
  void ParseToRound(const Json* node);
  void ParseToSynthesis(const Json* node);
  void ParseToFollowing(FOLLOWING_DATA& record, const Json* node);
  // `owned` is the ITEM list (not CONSUME_ITEM): only owning the ad remover switches ads off.
  void ParseToItem(std::vector<ITEM_DATA>& list, const Json* node, bool owned = true);
  void ParseToIntValue(std::vector<int>& list, const Json* node) const;
  void ParseToCharacter(std::vector<int>& list, const Json* node) const { ParseToIntValue(list, node); }
  void ParseToTutorial(std::vector<int>& list, const Json* node) const { ParseToIntValue(list, node); }
  void ParseToIntimacy(std::vector<ITEM_DATA>& list, const Json* node, bool showLevelUpToast);
  void ParseToMail(const Json* node);
  void ParseToPurchase(const Json* node);
  void ParseToPlatformData(const Json* node);
  void ParseToNoticeData(const Json* node);

  // ---- items ----

  // True when ITEM holds at least `qty` of the code. Otherwise false, and with `showPopup` the
  // shortage popup offers the shop (51019 for clovers, 51016 for keys, no text for other codes).
  bool HasItem(int itemCode, int qty, bool showPopup);
  int GetItemCount(int code) const;
  int GetConsumeItemCount(int code) const;

  // ---- progress ----

  bool HasRoundSelect(int i) const;
  bool HasSynthesisSelect(int i) const;
  bool HasSelect(int i) const { return HasRoundSelect(i) || HasSynthesisSelect(i); }
  bool HasRoundCutScene(int i) const;
  bool HasSynthesisCutScene(int i) const;
  bool HasCutScene(int i) const;
  bool HasRoundCompleteStory(int i) const;
  bool HasSynthesisCompleteStory(int i) const;
  bool HasCompleteStory(int i) const { return HasRoundCompleteStory(i) || HasSynthesisCompleteStory(i); }
  bool HasSideStory(int i) const;
  bool HasEpisode(int i) const;
  bool HasEvidence(int i) const;
  bool HasEvidencePrev(int i) const;
  int GetEvidenceCount() const { return static_cast<int>(m_UserData.EVIDENCE.size()); }
  // Distinct choices of the round, then of all playthroughs, that `isImageSelect` calls image
  // choices (the story director's choice table knows which are).
  template <class Predicate>
  int GetSelectedImageCount(Predicate&& isImageSelect) const;

  // ---- evidence ----

  // Rows that the direction yields and whose prerequisite card, if any, is owned; file order.
  std::vector<const EVIDENCE_DATA*> GetObtainEvidenceData(int directionIndex) const;
  // True when the card's follow-up card exists and is already available.
  bool IsDuplicateEvidenceData(int index) const;

  // ---- mail ----

  const MAIL_DATA* GetMailData(std::int64_t mailID) const;
  std::string GetMailTitle(const MAIL_DATA& mail) const;
  std::string GetMailMessage(const MAIL_DATA& mail) const;
  std::string GetMailOpenURL(const MAIL_DATA& mail) const;

  // ---- intimacy ----

  int GetCurrentIntimacy(int charCode) const;
  int GetIntimacyLevel(int value) const;
  int GetCurrentIntimacyLevel(int charCode) const { return GetIntimacyLevel(GetCurrentIntimacy(charCode)); }
  int GetMaxIntimacyLevel() const;
  int GetMaxIntimacyExp() const;
  float GetIntimacyFillAmount(int value) const;

  // ---- outfits and characters ----

  bool IsClothes(int index) const;
  bool HasClothes(int index) const;
  std::vector<const CHAR_CLOTH_DATA*> GetClothesList(int charCode) const;
  int GetDefaultClothes(int charCode) const;
  std::vector<int> GetDefaultClothesList(int charCode) const;
  std::vector<int> GetNewIntimacyClothesList(int charCode, int checkAddIntimacy) const;
  bool IsBoughtCharacter(int charCode) const;
  int GetHasCharacter() const { return static_cast<int>(m_UserData.CHARACTER.size()); }

  // ---- shop ----

  const std::vector<SHOP_DATA>& GetShopDataList() const { return m_ListOfShopData; }
  // First row whose AOS_ID in decimal equals `productID`, on every platform.
  const SHOP_DATA* GetShopDataList(std::string_view productID) const;
  bool IsSpecialPackageBuyable() const;

  // ---- illustrations and sharing ----

  // 910 and the scene in two digits for a story row, 9000 and the scene for an ending; 0 when the
  // scene number cannot form one.
  static int GetIllustIndex(const BASE_DIRECTION_SEQ_DATA& row);
  bool HasTwitterShared(const BASE_DIRECTION_SEQ_DATA& row) const;
  bool HasFacebookShared(const BASE_DIRECTION_SEQ_DATA& row) const;
  bool HasInstagramShared(const BASE_DIRECTION_SEQ_DATA& row) const;

  // ---- night ----

  // True before 07:00 and from 19:00 on, on the device's local clock, at the running server time.
  bool IsNightSehui() const;
  static bool IsNightAt(std::int64_t epochMillis);

  // The lists the manager keeps for the whole run.
  std::vector<VALUE_DATA> m_ListOfValueData;
  std::vector<EVIDENCE_DATA> m_ListOfEvidenceData;
  std::vector<INTIMACY_DATA> m_ListOfIntimacy;
  std::vector<CHAR_CLOTH_DATA> m_ListOfClothesData;
  std::vector<SHOP_DATA> m_ListOfShopData;

 private:
  friend class SingletonObject<DataManager>;
  DataManager() = default;

  void SetIgnoreAds(bool ignore);
  // Fills the record by name apart from its index sets (and `alsoApart`), then merges each set:
  // added to, or cleared by a null. False, with nothing changed, when `node` is no object.
  template <class R>
  bool MergeWithIndexSets(R& record, const Json& node, std::string_view where,
                          std::initializer_list<std::pair<std::string_view, std::vector<int>*>> sets,
                          std::string_view alsoApart = {});
  // What the core layer offers, unless a hook overrides it.
  std::string CurrentLanguage() const;
  std::string BundleText(int code) const;
  void ShowToast(const std::string& text);
  void ShowShortagePopup(int textCode);
  const MailLocalizationData* FindLocalization(const MAIL_DATA& mail) const;
  bool HasShared(const std::vector<int>& shared, const BASE_DIRECTION_SEQ_DATA& row) const;

  DataHooks m_Hooks;
  USER_DATA m_UserData;
  SERVER_DATA m_ServerData;
  bool m_bHasUserData = false;
  bool m_bHasServerData = false;
};

template <class Predicate>
int DataManager::GetSelectedImageCount(Predicate&& isImageSelect) const {
  std::vector<int> seen;
  int count = 0;
  for (const std::vector<int>* list : {&m_UserData.ROUND.SELECT, &m_UserData.SYNTHESIS.SELECT}) {
    for (int index : *list) {
      if (std::find(seen.begin(), seen.end(), index) != seen.end()) continue;
      seen.push_back(index);
      if (isImageSelect(index)) ++count;
    }
  }
  return count;
}

}  // namespace Vantor
