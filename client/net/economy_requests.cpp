// Items and belongings: purchases and restores, mail, rewards, characters and outfits, bought
// episodes, side stories and evidence, exchanges and the heart clock. The client never changes a
// count itself: it sends the new counts and takes the server's answer.

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/core/util_manager.h"
#include "client/data/achievement_rules.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {

using Json = NetworkManager::Json;

constexpr int kTEXT_PURCHASE_TITLE = 610013;
constexpr int kTEXT_PURCHASE_MESSAGE = 610014;
constexpr int kTEXT_PURCHASE_DONE = 50003;
constexpr int kTEXT_MAIL_EXPIRED = 51033;
constexpr const char* kRESTORE = "Restore";

// The spend (negative) or gain of one item as the item-count object of a request.
Json ItemChange(int code, int change) {
  // Requests carry the new total, not the change: with 50 held and a change of -20 this gives 30.
  // The count is read when the packet is built, so the user data has to be up to date by then.
  return NetworkManager::CreateJson(code, NetworkManager::GetItemQty(code) + change);
}

// Mail ids are numbers in the user data but keys of a JSON object in requests, and those have to
// be strings.
std::string MailKey(std::int64_t id) { return std::to_string(id); }

}  // namespace

// ---- purchases ----

void NetworkManager::OnPurchase(const std::string& productId, const std::string& transactionId,
                                const std::string& receipt, Callback confirmPending) {
  const SHOP_DATA* shop = DataManager::Instance().GetShopDataList(productId);
  if (shop == nullptr) {
    // Left pending: the store offers it again once the tables know the product.
    engine::LogError("OnPurchase: no shop row for product {}", productId);
    return;
  }
  // Reported only once the shop row is found, so a purchase that is left pending does not count
  // here.
  if (m_Hooks.analyticsPurchase) m_Hooks.analyticsPurchase(productId);
  engine::Ref<NetworkManager> self(this);
  ReqPurchase(
      *shop, transactionId, false,
      [self, confirmPending = std::move(confirmPending)] {
        if (self && self->m_Hooks.playEffect) self->m_Hooks.playEffect("Purchase");
        if (self) {
          // Only a registered shop receives it.
          self->NotifyScreen("Vantor::UIShop", kSCREEN_CODE::Refresh);
          self->NotifyScreen("UILobby", kSCREEN_CODE::UpdateRecommandProuct);
        }
        // The store's transaction is confirmed only after the server has taken the purchase, so
        // one that fails on the way stays pending and can be offered again. This runs even if the
        // manager is gone, because the purchase is already recorded.
        if (confirmPending) confirmPending();
      },
      0, receipt);
}

// Builds a purchase as a mail that holds the bought items, together with a PURCHASE entry that
// points to it. The player's item counts are not touched here: they change when the mail is
// collected, through BuildObtainMailPacket.
Json NetworkManager::BuildPurchasePacket(const SHOP_DATA& shop, const std::string& transactionId,
                                         bool restore, std::int64_t mailId, const std::string& receipt) const {
  const TextManager& texts = TextManager::Instance();
  const std::string key = MailKey(mailId);
  Json mail = Json::object();
  mail["MAIL_ID"] = key;
  mail["TYPE"] = static_cast<int>(kMAIL_TYPE::InApp);
  mail["TITLE"] = texts.GetBundleText(kTEXT_PURCHASE_TITLE);
  mail["MESSAGE"] = texts.GetBundleText(kTEXT_PURCHASE_MESSAGE);
  mail["REWARD"] = CreateMailRewardJson(shop.ITEM);
  mail["TRANSACTION_ID"] = transactionId;
  mail["RESTORE"] = restore;
  // The store's receipt rides with the mail it pays for; the backend keeps neither the receipt
  // nor a mail it cannot prove.
  if (!receipt.empty()) mail["PROOF"] = receipt;
  Json packet = Json::object();
  packet["MAIL"] = Json{{key, std::move(mail)}};
  // Shop product, then mail key, then transaction: product 12 bought with mail 1000 and
  // transaction T becomes {"12": {"1000": "T"}}. A restore has the restore word in place of the
  // transaction.
  packet["PURCHASE"] = Json{{std::to_string(shop.AOS_ID), Json{{key, restore ? kRESTORE : transactionId}}}};
  packet["PAYLOAD"] = UtilManager::GetNewGuid();
  return packet;
}

void NetworkManager::ReqPurchase(const SHOP_DATA& shop, const std::string& transactionId, bool restore,
                                 Callback callback, std::int64_t restoreOffset, const std::string& receipt) {
  // The id is a time, so restores sent at the same moment need different offsets. Offsets 0, 1 and
  // 2 give three keys, while equal ones would make the mails share a single key.
  const std::int64_t mailId = GetCurrentUTCTime() + restoreOffset;
  // Copied out because shop is a reference that may no longer be valid when the answer arrives.
  const int nameCode = shop.INDEX;
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(
      BuildPurchasePacket(shop, restore ? kRESTORE : transactionId, restore, mailId, receipt),
      [self, restore, mailId, nameCode, callback = std::move(callback)] {
        // A restore stays silent, so several in a row do not open a window each.
        if (!restore && self) {
          // The new mail is looked up in the user data, which the answer has updated by now. If it
          // is there its detail opens; if it is missing, or no hook is set, a popup names the
          // product instead.
          if (DataManager::Instance().GetMailData(mailId) != nullptr && self->m_Hooks.showMailDetail) {
            self->m_Hooks.showMailDetail(mailId);
          } else if (UIBasePopup* popup = GameManager::Instance().GetObject<UIBasePopup>()) {
            std::string text = UIBasePopup::GetText(kTEXT_PURCHASE_DONE, true);
            const std::string name = UIBasePopup::GetText(nameCode, true);
            // Only the first {0} is replaced, and a text without one is shown as it is.
            if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
            popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, {});
            popup->UpdateUI(text);
          }
        }
        if (callback) callback();
      });
}

// ---- mail ----

bool NetworkManager::InsideMailWindow(const MAIL_DATA& mail, std::int64_t now) const {
  return UtilManager::Instance().IsValidTime(mail.STDT, now, mail.EDDT);
}

// Collects mails that are over for either of two reasons: a Default mail has used up its days, or
// the time lies outside the mail's own window. The window test applies to all types.
std::vector<std::int64_t> NetworkManager::ExpiredMailIds(std::int64_t now) const {
  std::vector<std::int64_t> ids;
  for (const MAIL_DATA& mail : DataManager::Instance().UserData().MAIL) {
    // The type is checked first because MailRemainTimeAt also gives 0 for types without a
    // countdown, and those would otherwise be deleted as expired.
    const bool expired = mail.TYPE == kMAIL_TYPE::Default && MailRemainTimeAt(mail, now) <= 0;
    if (expired || !InsideMailWindow(mail, now)) ids.push_back(mail.MAIL_ID);
  }
  return ids;
}

void NetworkManager::ReqClearMail(Callback callback) {
  const std::vector<std::int64_t> ids = ExpiredMailIds(GetCurrentUTCTime());
  // Without expired mails no request is sent and the callback runs before this method returns.
  // Callers have to cope with both an immediate and a later call.
  if (ids.empty()) {
    if (callback) callback();
    return;
  }
  Json mail = Json::object();
  // A null value removes the entry on the server, and mails that are not named here stay.
  for (std::int64_t id : ids) mail[MailKey(id)] = nullptr;
  ReqUpdateUserData(Json{{"MAIL", std::move(mail)}}, std::move(callback));
}

// Marks a mail as opened, or deletes it if it is over. The time is read once, so the expiry test,
// the window test and the stored opening time all agree.
void NetworkManager::ReqOpenMail(const MAIL_DATA& mail, Callback callback) {
  const std::int64_t now = GetCurrentUTCTime();
  const bool expired = mail.TYPE == kMAIL_TYPE::Default && MailRemainTimeAt(mail, now) <= 0;
  if (!expired && InsideMailWindow(mail, now)) {
    // An opened mail needs no request, and its first opening time is kept.
    if (mail.OPEN_DT != 0) {
      if (callback) callback();
      return;
    }
    ReqUpdateUserData(Json{{"MAIL", Json{{MailKey(mail.MAIL_ID), Json{{"OPEN_DT", now}}}}}},
                      std::move(callback));
    return;
  }
  // On this path the caller's callback does not run, because there is no mail left to show. The
  // player gets a toast instead, and the mail screen refreshes its list.
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(Json{{"MAIL", Json{{MailKey(mail.MAIL_ID), nullptr}}}}, [self] {
    if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(kTEXT_MAIL_EXPIRED, 0, false);
    if (self) self->NotifyScreen("Vantor::UIMail", kSCREEN_CODE::Refresh);
  });
}

// Turns collected mails and their rewards into one packet, so the mails are marked as taken in the
// same request that grants the items. Rewards are sorted by code into characters, outfits and
// plain items, since each kind is stored under its own key.
Json NetworkManager::BuildObtainMailPacket(const std::vector<MAIL_DATA>& mails,
                                           const std::vector<std::pair<int, int>>& rewards,
                                           std::int64_t now) const {
  const DataManager& dm = DataManager::Instance();
  Json mailObject = Json::object();
  for (const MAIL_DATA& mail : mails) {
    Json entry = Json::object();
    entry["OBTAIN_DT"] = now;
    // A mail taken without being opened counts as opened now; an earlier opening time is left
    // alone.
    if (mail.OPEN_DT == 0) entry["OPEN_DT"] = now;
    mailObject[MailKey(mail.MAIL_ID)] = std::move(entry);
  }
  Json items = Json::object();
  Json characters = Json::object();
  Json intimacy = Json::object();
  Json clothes = Json::object();
  const int appeal = dm.GetValue(Constants::kIVALUE_TYPICAL_CHARACTER_ADD_APPEAL);
  for (const auto& [code, qty] : rewards) {
    // Codes are tried as a character first, then as an outfit, and whatever is left is an item.
    // Characters and outfits are owned or not, so they store the time they were received and their
    // quantity is not used; items store the new count.
    if (engine::IsEnumMember(static_cast<kCHARACTER>(code))) {
      AddJson(characters, code, now);
      characters["DT"] = now;
      // Only a character the player does not have yet brings the starting appeal. One who is
      // already owned gets a new time but no more intimacy.
      if (!dm.IsBoughtCharacter(code)) AddJson(intimacy, code, dm.GetCurrentIntimacy(code) + appeal);
    } else if (dm.IsClothes(code)) {
      AddJson(clothes, code, now);
    } else {
      AddJson(items, code, GetItemQty(code) + qty);
    }
  }
  Json packet = Json::object();
  packet["MAIL"] = std::move(mailObject);
  // Groups that stayed empty are left out, so the packet names only the kinds that change.
  if (!items.empty()) ConvertToConsumeItem(packet, items);
  if (!characters.empty()) packet["CHARACTER"] = std::move(characters);
  if (!clothes.empty()) packet["CLOTHES"] = std::move(clothes);
  if (!intimacy.empty()) {
    intimacy["DT"] = now;
    packet["INTIMACY"] = std::move(intimacy);
  }
  // The log takes the rewards as they came, as gains, while the objects above hold new totals.
  AddLogJson(packet, kLOG::ObtainMail, rewards);
  return packet;
}

void NetworkManager::ReqObtainMail(const std::vector<MAIL_DATA>& mails,
                                   const std::vector<std::pair<int, int>>& rewards, Callback callback) {
  ReqUpdateUserData(BuildObtainMailPacket(mails, rewards, GetCurrentUTCTime()), std::move(callback));
}

// Removes the mails whatever their state. Rewards that were not collected are not granted here, so
// the caller has to choose which mails to pass.
void NetworkManager::ReqDeleteMail(const std::vector<MAIL_DATA>& mails, Callback callback) {
  Json mailObject = Json::object();
  for (const MAIL_DATA& mail : mails) mailObject[MailKey(mail.MAIL_ID)] = nullptr;
  ReqUpdateUserData(Json{{"MAIL", std::move(mailObject)}}, std::move(callback));
}

// ---- rewards ----

void NetworkManager::ReqSharedReward(int shareType, int illustIndex, int itemCode, int qty,
                                     Callback callback) {
  static constexpr const char* kKeys[] = {"FACEBOOK_SHARED", "TWITTER_SHARED", "INSTAGRAM_SHARED"};
  Json packet = Json::object();
  // The range matches the three keys above, so an unknown type does not read past the array. Type
  // 1 writes the picture's index and the time under TWITTER_SHARED.
  if (shareType >= 0 && shareType < 3) {
    packet[kKeys[shareType]] = CreateJson(illustIndex, GetCurrentUTCTime());
  } else {
    // No list to record it in; the reward still counts.
    engine::LogWarning("ReqSharedReward: unknown share type {}", shareType);
  }
  ConvertToConsumeItem(packet, ItemChange(itemCode, qty));
  AddLogJson(packet, kLOG::ShareIllust, itemCode, qty);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqOfferwallReward(int itemCode, int qty) {
  Json packet = Json::object();
  // The new total comes from the count known at this moment: with 100 held, a reward of 30 sends
  // 130 and logs 30.
  ConvertToConsumeItem(packet, ItemChange(itemCode, qty));
  AddLogJson(packet, kLOG::Offerwall, itemCode, qty);
  ReqUpdateUserData(packet, {});
}

void NetworkManager::ReqLinkReward(int itemCode, int qty, Callback callback) {
  Json packet = Json::object();
  ConvertToConsumeItem(packet, ItemChange(itemCode, qty));
  AddLogJson(packet, kLOG::LinkAccount, itemCode, qty);
  ReqUpdateUserData(packet, std::move(callback));
}

// ---- characters and outfits ----

void NetworkManager::ReqChangeTypicalCharacter(int charCode, int price, Callback callback) {
  Json packet = Json::object();
  packet["LOBBY_CHAR_INDEX"] = charCode;
  // The outfit goes back to 0 with the new character, so the index of the previous one's outfit
  // does not stay behind.
  packet["LOBBY_CHAR_CLOTH_INDEX"] = 0;
  // A free change sends neither an item count nor a log entry.
  if (price != 0) {
    ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_CLOVER, -price));
    AddLogJson(packet, kLOG::ChangeChar, Constants::kITEM_CLOVER, -price);
  }
  ReqUpdateUserData(packet, std::move(callback));
}

// Puts everything a bought character brings into one packet: ownership, outfits, the place in the
// lobby, the first intimacy and the price. It goes out as one request, so the payment and what it
// pays for travel together.
Json NetworkManager::BuildBuyCharacterPacket(int charCode, int price, std::int64_t now) const {
  const DataManager& dm = DataManager::Instance();
  const int appeal = dm.GetValue(Constants::kIVALUE_TYPICAL_CHARACTER_ADD_APPEAL);
  Json packet = Json::object();
  Json character = CreateJson(charCode, now);
  character["DT"] = now;
  packet["CHARACTER"] = std::move(character);
  Json clothes = Json::object();
  for (int outfit : dm.GetDefaultClothesList(charCode)) AddJson(clothes, outfit, now);
  // The purchase raises intimacy by the appeal value, and outfits that this raise unlocks are
  // added along with the default ones. Both calls have to use the same appeal value as the
  // intimacy below.
  for (int outfit : dm.GetNewIntimacyClothesList(charCode, appeal)) AddJson(clothes, outfit, now);
  packet["CLOTHES"] = std::move(clothes);
  packet["LOBBY_CHAR_INDEX"] = charCode;
  packet["LOBBY_CHAR_CLOTH_INDEX"] = 0;
  // The sum is held at the highest experience: with 980, an appeal of 50 and a maximum of 1000,
  // the packet carries 1000 instead of 1030.
  Json intimacy =
      CreateJson(charCode, std::min(dm.GetMaxIntimacyExp(), dm.GetCurrentIntimacy(charCode) + appeal));
  intimacy["DT"] = std::to_string(now);
  packet["INTIMACY"] = std::move(intimacy);
  ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_CLOVER, -price));
  AddLogJson(packet, kLOG::BuyChar, Constants::kITEM_CLOVER, -price);
  return packet;
}

void NetworkManager::ReqBuyCharacter(int charCode, int price, Callback callback) {
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(BuildBuyCharacterPacket(charCode, price, GetCurrentUTCTime()),
                    [self, callback = std::move(callback)] {
                      // Achievements are reported after the update has succeeded, when the user
                      // data already includes the new character, and before the caller's callback
                      // runs.
                      if (self) self->Report(AchievementRules::CharacterBought(DataManager::Instance().GetHasCharacter()));
                      if (callback) callback();
                    });
}

void NetworkManager::ReqBuyClothes(int clothesIndex, int price, Callback callback) {
  Json packet = Json::object();
  // An outfit is owned by having an entry, and the time of purchase is its value.
  packet["CLOTHES"] = CreateJson(clothesIndex, GetCurrentUTCTime());
  ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_CLOVER, -price));
  AddLogJson(packet, kLOG::BuyClothes, Constants::kITEM_CLOVER, -price);
  ReqUpdateUserData(packet, std::move(callback));
}

// Wearing an outfit costs nothing, so the packet carries no item count and no log entry.
void NetworkManager::ReqChangeCosume(int clothesIndex, Callback callback) {
  ReqUpdateUserData(Json{{"LOBBY_CHAR_CLOTH_INDEX", clothesIndex}}, std::move(callback));
}

// ---- bought stories and evidence ----

void NetworkManager::ReqBuyEpisode(const EPISODE_SEQ_DATA& episode, Callback callback) {
  Json packet = Json::object();
  packet["EPISODE"] = CreateJson(episode.INDEX, GetCurrentUTCTime());
  // QTY of the episode row is its price in clovers: a price of 30 with 100 held sends 80 less 10,
  // that is 70, and logs -30.
  ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_CLOVER, -episode.QTY));
  AddLogJson(packet, kLOG::BuyEpisode, Constants::kITEM_CLOVER, -episode.QTY);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqBuySideStory(int sideStoryIndex, int price, Callback callback) {
  Json packet = Json::object();
  packet["SIDE_STORY"] = CreateJson(sideStoryIndex, GetCurrentUTCTime());
  // Side stories are paid for in keys, unlike episodes and outfits, which cost clovers. The count
  // and the log entry have to name the same item.
  ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_KEY, -price));
  AddLogJson(packet, kLOG::BuySideStory, Constants::kITEM_KEY, -price);
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqBuyEvidence(const EVIDENCE_DATA& evidence, Callback callback) {
  Json packet = Json::object();
  packet["EVIDENCE"] = CreateJson(evidence.INDEX, GetCurrentUTCTime());
  // Only one price is charged, and keys come first: a row with 2 keys and 30 clovers costs 2 keys.
  // A row with neither is free and leaves no log entry.
  if (evidence.KEY != 0) {
    ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_KEY, -evidence.KEY));
    AddLogJson(packet, kLOG::BuyEvidence, Constants::kITEM_KEY, -evidence.KEY);
  } else if (evidence.CLOVER != 0) {
    ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_CLOVER, -evidence.CLOVER));
    AddLogJson(packet, kLOG::BuyEvidence, Constants::kITEM_CLOVER, -evidence.CLOVER);
  }
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(packet, [self, callback = std::move(callback)] {
    // The evidence screen is refreshed before the caller's callback, so the callback finds it up
    // to date.
    if (self) self->NotifyScreen("UIEvidence", kSCREEN_CODE::RefreshProgress);
    if (callback) callback();
  });
}

// ---- ads, exchanges and hearts ----

void NetworkManager::ReqSDRewardedAD(Callback callback, Callback failure) {
  // The amount comes from the value table, so the count and the log entry below share one number.
  const int reward = DataManager::Instance().GetValue(Constants::kIVALUE_SD_RV_AD_REWARD);
  Json packet = Json::object();
  packet["SHOW_SD_RV_DT"] = std::to_string(GetCurrentUTCTime());
  ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_CLOVER, reward));
  AddLogJson(packet, kLOG::SDRewardedAd, Constants::kITEM_CLOVER, reward);
  // Comes after AddLogJson because the proof is written inside the LOG object.
  AddAdProof(packet);
  ReqUpdateUserData(packet, std::move(callback), true, std::move(failure));
}

void NetworkManager::AddAdProof(Json& packet) {
  // The backend grants what a video pays for only with the ad network's proof that it was watched.
  if (!m_Hooks.takeAdRewardProof) return;
  // Without a proof the packet stays as it is. The test has to come first, since indexing LOG
  // creates the key if it is not there.
  if (std::string proof = m_Hooks.takeAdRewardProof(); !proof.empty()) packet["LOG"]["PROOF"] = std::move(proof);
}

// Records the time just as a watched video does, but grants nothing: there is no item count, log
// entry or proof in the packet.
void NetworkManager::ReqCancelSDRewardedAD(Callback callback, Callback failure) {
  ReqUpdateUserData(Json{{"SHOW_SD_RV_DT", std::to_string(GetCurrentUTCTime())}}, std::move(callback), true,
                    std::move(failure));
}

void NetworkManager::ReqExchangeItem(int givenCode, int givenQty, int receivedCode, int receivedQty,
                                     Callback callback, Callback failure) {
  // Both counts go into one object, so the item given and the item received change in the same
  // request. With 5 and 10 held, giving 2 for 20 sends 3 and 30, while the log keeps -2 and +20.
  Json items = ItemChange(givenCode, -givenQty);
  AddJson(items, receivedCode, GetItemQty(receivedCode) + receivedQty);
  Json packet = Json::object();
  ConvertToConsumeItem(packet, items);
  const std::vector<std::pair<int, int>> change = {{givenCode, -givenQty}, {receivedCode, receivedQty}};
  AddLogJson(packet, kLOG::ExchangeItem, change);
  ReqUpdateUserData(packet, std::move(callback), true, std::move(failure));
}

// Grants hearts and starts the heart clock afresh: the consume time becomes now, and the number of
// ads that shortened the wait goes back to 0.
void NetworkManager::ReqObtainHeart(int qty) {
  Json packet = Json::object();
  Json heart = Json::object();
  heart["CONSUME_DT"] = std::to_string(GetCurrentUTCTime());
  heart["AD_QTY"] = 0;
  packet["HEART"] = std::move(heart);
  ConvertToConsumeItem(packet, ItemChange(Constants::kITEM_HEART, qty));
  AddLogJson(packet, kLOG::ObtainItem, Constants::kITEM_HEART, qty);
  ReqUpdateUserData(packet, {});
}

void NetworkManager::ReqReductionHeartChargingTime(Callback callback) {
  Json heart = Json::object();
  // Counts one more ad on top of the known number, so 2 becomes 3, until ReqObtainHeart sets it to
  // 0 again. No heart is granted here; the packet changes only the ad count and its time.
  heart["AD_QTY"] = DataManager::Instance().UserData().HEART.AD_QTY + 1;
  heart["AD_DT"] = std::to_string(GetCurrentUTCTime());
  ReqUpdateUserData(Json{{"HEART", std::move(heart)}}, std::move(callback));
}

}  // namespace Vantor
