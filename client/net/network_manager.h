#pragma once
// NetworkManager: the one place that calls the backend's functions. It shows the wait indicator
// while a call runs, tells errors from answers and shows the player each error's popup, merges
// update answers into the records in their fixed order, keeps the client's clock, and builds the
// request payloads (PACKETs). A failed request runs no callback; a merged one runs it after the
// records have changed.
//
//   NetworkManager::Instance().ReqBuyClothes(outfit, price, [] { RefreshSlots(); });

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/singleton.h"
#include "client/data/content_records.h"
#include "client/data/direction_records.h"
#include "client/data/game_enums.h"
#include "client/data/table_records.h"
#include "client/data/user_records.h"
#include "client/net/auth_state.h"
#include "client/net/network_hooks.h"
#include "client/net/screen_codes.h"
#include "platform/scene/task.h"
#include "platform/services/callable_client.h"

namespace Vantor {

struct SHOP_DATA;

class NetworkManager : public SingletonGameObject<NetworkManager> {
 public:
  // PACKETs keep their keys in the order they are added.
  using Json = nlohmann::ordered_json;
  using Callback = std::function<void()>;
  using ResultCallback = std::function<void(const std::string& result, bool isError)>;

  static constexpr const char* kFUNC_GET_ALL = "onGetAllV2";
  static constexpr const char* kFUNC_GET_SERVER_DATA = "onGetServerDataV2";
  static constexpr const char* kFUNC_UPDATE_USER_DATA = "onUpdateUserData";
  static constexpr const char* kFUNC_UPDATE_ACTIVE_DT = "onUpdateActiveDT";

  NetworkHooks& Hooks() { return m_Hooks; }

  // ---- the channel ----

  // The functions client, made on first use from the backend connection; none when unconfigured.
  std::shared_ptr<engine::CallableClient> FunctionsInstance();
  void DisposeObject() override;
  // Calls one function and reports once with (result text, isError). A transport failure, and a
  // call that completes with no result, report isError with empty text. Start it on this object.
  engine::Task RequestFunction(std::string functionName, std::optional<nlohmann::json> envelope,
                               ResultCallback callback);
  // A transport failure or time-out is tried again after each of these waits (seconds), under the
  // same envelope, before it is reported; the wait indicator stays up meanwhile.
  void SetRetryDelays(std::vector<double> delays) { m_RetryDelays = std::move(delays); }
  // A fresh request id: 128 random bits as hex.
  [[nodiscard]] static std::string NewRequestId();
  // Starts RequestFunction on this object.
  void StartRequest(std::string functionName, std::optional<nlohmann::json> envelope,
                    ResultCallback callback);

  // ---- errors ----

  // True when the answer's "ERROR" is set and not 0; its popup is shown then.
  bool IsResultError(std::string_view result);
  // False for empty text; otherwise the generic error popup, and true.
  bool IsError(std::string_view error);
  void ShowErrorPopup(int localTextCode, Callback callback);
  void ShowAbusePopup();

  // ---- clock ----

  // The server's time plus the time the app has run since it arrived, in epoch milliseconds.
  [[nodiscard]] std::int64_t GetCurrentUTCTime() const;

  // ---- updates ----

  // Sends the PACKET to the update function. On an answer that is no error it merges it (when
  // `overwrite`) and runs `callback`.
  // Every envelope carries a request id made once per request, kept across the channel's retries,
  // so the backend applies a repeated delivery once. `failure` runs instead of `callback` when the
  // request did not change the records (transport failure after the retries, an error answer, an
  // answer that is no object), so a screen waiting on it can give the player a second try.
  void ReqUpdateUserData(const Json& packet, Callback callback, bool overwrite = true, Callback failure = {});
  void ResUpdateUserData(std::string_view result);
  [[nodiscard]] static int GetItemQty(int itemCode);

  // ---- PACKET builders ----

  static Json CreateJson(int itemCode, int count);
  static Json CreateJson(int index, std::int64_t time);
  Json CreateJson(const std::vector<int>& indexes) const;
  // Index 0 adds nothing.
  static void AddJson(Json& object, int index, int value);
  static void AddJson(Json& object, int index, std::int64_t time);
  void AddJson(Json& object, const std::vector<int>& indexes) const;
  // Adds "ITEM", then "CONSUME_ITEM" and "ROUND" for what the item-count object spends.
  static void ConvertToConsumeItem(Json& root, const Json& itemCount);
  void AddLogJson(Json& root, kLOG tag, int key, int value) const;
  void AddLogJson(Json& root, kLOG tag, const std::vector<ITEM_DATA>& rewards) const;
  void AddLogJson(Json& root, kLOG tag, const std::vector<std::pair<int, int>>& rewards) const;
  static Json CreateMailRewardJson(const std::vector<ITEM_DATA>& rewards);
  static Json CreateMailRewardJson(const std::vector<std::pair<int, int>>& rewards);
  // Index-time object of A then B, each index once, at `now`.
  static Json IndexTimes(const std::vector<int>& a, const std::vector<int>& b, std::int64_t now);
  // Evidence the direction (and each listed direction) yields that has no preview yet; null when none.
  Json AddEvidencePrevJson(int directionIndex, const std::vector<int>* indexes, std::int64_t now) const;

  // ---- account requests ----

  void ReqGetServerData(Callback success, Callback failure);
  void SignIn(kLOGIN_TYPE type);
  void ReqGetAll(kAUTH_STATE state);
  void ReqRenewal();
  void SignOut();
  void ReqReset();
  void ReqFixedIndexError(Callback callback);
  void ReqInputNickName(const std::string& nick, bool firstInput, Callback callback, Callback failure = {});
  void ReqTutorial(int tutorialIndex, Callback callback, Callback failure = {});
  void ReqReview(Callback callback);
  [[nodiscard]] float GetInvestigationRemainTime() const;
  [[nodiscard]] double GetMailRemainTime(const MAIL_DATA& mail) const;
  // The renewal's PACKET for the records as they are; read from the legacy tables.
  Json BuildRenewalPacket(const std::vector<LEGACY_SELECT_DATA>& selects,
                          const std::vector<LEGACY_EVIDENCE_DATA>& evidence) const;

  // ---- story requests ----

  void ReqSaveStoryData(const FOLLOWING_DATA& following, Callback callback, Callback failure = {});
  void ReqFinishStory(const DIRECTION_SEQ_DATA& direction, Callback callback, Callback failure = {});
  void ReqResetMainStory(const BASE_DIRECTION_SEQ_DATA& ending,
                         std::function<void(bool firstCollect)> callback, Callback failure = {});
  void ReqFinishSideStory(const DIRECTION_SEQ_DATA& direction, Callback callback, Callback failure = {});
  void ReqBadEnding(int badIndex, int itemCode, int qty, Callback callback, Callback failure = {});
  void ReqFailureBadEnding(int badIndex, Callback callback, Callback failure = {});
  void ReqBuySelect(int selectIndex, int itemCode, int qty, Callback callback, Callback failure = {});
  void ReqSkip(int sceneNumber, Callback callback, Callback failure = {});
  void ReqStartInvestigation(const INVESTIGATION_REWARD_DATA& reward, Callback callback);
  void ReqImageSelectTutorial();

  // The story PACKETs, built from the records as they are at `now`.
  Json BuildSaveStoryPacket(const FOLLOWING_DATA& following, bool sideStory, std::int64_t now) const;
  Json BuildFinishStoryPacket(const DIRECTION_SEQ_DATA& direction, std::int64_t now) const;
  Json BuildResetMainStoryPacket(const BASE_DIRECTION_SEQ_DATA& ending, std::int64_t now) const;
  Json BuildFinishSideStoryPacket(const DIRECTION_SEQ_DATA& direction, std::int64_t now) const;
  Json BuildBadEndingPacket(int badIndex, int itemCode, int qty, std::int64_t now) const;
  // Adds the bad ending to the round's list first, as the round is about to end with it.
  Json BuildFailureBadEndingPacket(int badIndex, std::int64_t now);

  // ---- economy requests ----

  // `receipt`: the store's signed receipt, the backend's proof of the purchase.
  void OnPurchase(const std::string& productId, const std::string& transactionId, const std::string& receipt,
                  Callback confirmPending);
  // A page-visit reward has no receipt; a store purchase or a restore sends the store's.
  void ReqPurchase(const SHOP_DATA& shop, const std::string& transactionId, bool restore, Callback callback,
                   std::int64_t restoreOffset = 0, const std::string& receipt = {});
  void ReqClearMail(Callback callback);
  void ReqOpenMail(const MAIL_DATA& mail, Callback callback);
  void ReqObtainMail(const std::vector<MAIL_DATA>& mails, const std::vector<std::pair<int, int>>& rewards,
                     Callback callback);
  void ReqDeleteMail(const std::vector<MAIL_DATA>& mails, Callback callback);
  void ReqSharedReward(int shareType, int illustIndex, int itemCode, int qty, Callback callback);
  void ReqOfferwallReward(int itemCode, int qty);
  void ReqLinkReward(int itemCode, int qty, Callback callback);
  void ReqChangeTypicalCharacter(int charCode, int price, Callback callback);
  void ReqBuyCharacter(int charCode, int price, Callback callback);
  void ReqBuyClothes(int clothesIndex, int price, Callback callback);
  void ReqChangeCosume(int clothesIndex, Callback callback);
  void ReqBuyEpisode(const EPISODE_SEQ_DATA& episode, Callback callback);
  void ReqBuySideStory(int sideStoryIndex, int price, Callback callback);
  void ReqBuyEvidence(const EVIDENCE_DATA& evidence, Callback callback);
  void ReqSDRewardedAD(Callback callback, Callback failure = {});
  void ReqCancelSDRewardedAD(Callback callback, Callback failure = {});
  void ReqExchangeItem(int givenCode, int givenQty, int receivedCode, int receivedQty, Callback callback,
                       Callback failure = {});
  void ReqObtainHeart(int qty);
  void ReqReductionHeartChargingTime(Callback callback);

  // The economy PACKETs that take more than a line, built at `now`.
  Json BuildPurchasePacket(const SHOP_DATA& shop, const std::string& transactionId, bool restore,
                           std::int64_t mailId, const std::string& receipt = {}) const;
  Json BuildObtainMailPacket(const std::vector<MAIL_DATA>& mails,
                             const std::vector<std::pair<int, int>>& rewards, std::int64_t now) const;
  Json BuildBuyCharacterPacket(int charCode, int price, std::int64_t now) const;
  // The mail ids ReqClearMail removes at `now`.
  [[nodiscard]] std::vector<std::int64_t> ExpiredMailIds(std::int64_t now) const;

  kLOGIN_TYPE m_LoginType = kLOGIN_TYPE::None;

 private:
  void AfterMergeAchievements(bool hadCompleteBadEndingCount, bool hadConsumeItem);
  // Reports each achievement through the hook.
  void Report(const std::vector<kACHIEVEMENT>& achievements) const;
  void NotifyScreen(std::string_view screen, kSCREEN_CODE code);
  [[nodiscard]] bool InsideMailWindow(const MAIL_DATA& mail, std::int64_t now) const;
  [[nodiscard]] double MailRemainTimeAt(const MAIL_DATA& mail, std::int64_t now) const;

  // A request that reads its counts from the records when it is built, and that no touch of the
  // player starts, waits for the answers of the updates under way; they would otherwise both be
  // built from the same counts, and the later one undo the earlier.
  void AfterUpdatesSettle(Callback send);
  // The proof of the video just watched, in the packet's log entry.
  void AddAdProof(Json& packet);
  void UpdateSettled();

  std::shared_ptr<engine::CallableClient> m_FirebaseFunctions;
  NetworkHooks m_Hooks;
  int m_UpdatesInFlight = 0;
  std::vector<Callback> m_AfterUpdates;
  // The sign-in whose renewal already ran; a second renewal in one sign-in is not sent.
  bool m_bRenewalSent = false;
  std::vector<double> m_RetryDelays{0.5, 1.0, 2.0};
};

}  // namespace Vantor
