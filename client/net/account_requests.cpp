// Server data, sign-in and get-all, the one-time renewal, sign-out, and the small account-wide
// updates (reset, index repair, nickname, tutorial, review).

#include "client/core/game_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_network_progress.h"
#include "client/core/util_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/backend_connection.h"
#include "client/net/network_manager.h"
#include "platform/app/device.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {

constexpr int kTEXT_GAME_CENTER = 40064;
constexpr int kTEXT_RENEWAL_TITLE = 610015;
constexpr int kTEXT_RENEWAL_MESSAGE = 610016;
// Clovers given back for each episode in the user data: three episodes return 240.
constexpr int kRENEWAL_CLOVERS_PER_EPISODE = 80;

}  // namespace

void NetworkManager::ReqGetServerData(Callback success, Callback failure) {
  StartRequest(
      kFUNC_GET_SERVER_DATA, std::nullopt,
      [success = std::move(success), failure = std::move(failure)](const std::string& result, bool isError) {
        // An answer that is no server data fails like a lost call, so validation retries.
        if (isError || !DataManager::Instance().SetServerData(result)) {
          if (failure) failure();
          return;
        }
        // ActiveUserTracker::Now adds the game manager's tick seconds to the server time just
        // stored. The tick has to start over together with it, or the time elapsed before this
        // answer would be counted on top of the new server time.
        GameManager::Instance().ClearTick();
        if (success) success();
      });
}

// Starts a sign-in and ends in ReqGetAll, whichever way it went. The type is kept in a field
// because the get-all stores it for automatic login only after the user data has arrived. With
// None the field is set and nothing is sent.
void NetworkManager::SignIn(kLOGIN_TYPE type) {
  m_LoginType = type;
  // The account that signs in now may still need its renewal, so the mark left by an earlier
  // sign-in is cleared.
  m_bRenewalSent = false;
  // The answer can come after this object is gone. The callback therefore holds a Ref and tests it
  // instead of using a bare this.
  engine::Ref<NetworkManager> self(this);
  auto done = [self](kAUTH_STATE state) {
    if (self) self->ReqGetAll(state);
  };
  if (type == kLOGIN_TYPE::None) return;
  if (m_Hooks.providerSignIn) {
    m_Hooks.providerSignIn(type, done);
    return;
  }
  // Without the identity layer a guest signs in on the backend connection directly.
  engine::IdentityClient* identity = BackendConnection::Instance().Identity();
  // Failure goes through the same callback as an answer would, so the title screen hears of it and
  // does not go on waiting.
  if (type != kLOGIN_TYPE::Guest || identity == nullptr) {
    engine::LogError("SignIn: no sign-in for {}", EnumName(type));
    done(kAUTH_STATE::Failure);
  } else if (identity->signedIn()) {
    // A guest session that is still signed in is kept. Signing up again would create another
    // anonymous account without the player's progress.
    done(kAUTH_STATE::Success);
  } else {
    identity->SignUpAnonymously([done](engine::IdentityOutcome outcome) {
      done(outcome.ok ? kAUTH_STATE::Success : kAUTH_STATE::Failure);
    });
  }
}

// Loads the player's whole record after a sign-in. A sign-in that did not succeed stops in the
// switch and only tells the title screen: Cancel and CallGameCenter both put it back to its
// signed-out state, and the latter also shows a popup. ReqRenewal calls this again with Success to
// read the renewed record.
void NetworkManager::ReqGetAll(kAUTH_STATE state) {
  switch (state) {
    case kAUTH_STATE::Failure:
      NotifyScreen("UITitle", kSCREEN_CODE::SignInFailure);
      return;
    case kAUTH_STATE::Cancel:
      NotifyScreen("UITitle", kSCREEN_CODE::SignOut);
      return;
    case kAUTH_STATE::CallGameCenter:
      NotifyScreen("UITitle", kSCREEN_CODE::SignOut);
      ShowErrorPopup(kTEXT_GAME_CENTER, {});
      return;
    case kAUTH_STATE::Success:
      break;
  }
  const std::string uuid = BackendConnection::Instance().GetUUID();
  if (uuid.empty()) return;
  nlohmann::json envelope = {{"UUID", uuid},
                             {"COUNTRY", engine::Device::info().systemLanguage},
                             {"LOCAL_DT", std::to_string(GetCurrentUTCTime())}};
  engine::Ref<NetworkManager> self(this);
  StartRequest(kFUNC_GET_ALL, std::move(envelope), [self](const std::string& result, bool isError) {
    if (!self) return;
    // Tested before isError, so an error the result itself reports takes the title back to signed
    // out, while a lost call or unreadable data below shows a failed sign-in.
    if (self->IsResultError(result)) {
      self->NotifyScreen("UITitle", kSCREEN_CODE::SignOut);
      return;
    }
    DataManager& dm = DataManager::Instance();
    // User data that does not read fails like a lost call: nothing half-filled is played on.
    if (isError || !dm.SetUserData(result)) {
      self->NotifyScreen("UITitle", kSCREEN_CODE::SignInFailure);
      return;
    }
    // Stored only once the user data has been read, so a sign-in that fails on the way does not
    // become the remembered one.
    dm.SetAutoLogin(self->m_LoginType);
    GameManager::Instance().ClearPlayTime();
    // RENEWAL 0 marks an account that has not been converted yet. ReqRenewal sends 1 and then runs
    // the get-all again, and the sent flag keeps this from looping: if the second answer still
    // says 0, the sign-in goes on as a success.
    if (dm.UserData().RENEWAL == 0 && !self->m_bRenewalSent) {
      self->ReqRenewal();
      return;
    }
    self->NotifyScreen("UITitle", kSCREEN_CODE::SignInSuccess);
  });
}

// Builds the one-time conversion of an old account: story progress is cleared, and what was spent
// on it comes back as a mail. For example, selects worth 5 and 10 clovers, two episodes, and one
// evidence row of 20 clovers and 1 key give 15 + 160 + 20 = 195 clovers and 1 key.
NetworkManager::Json NetworkManager::BuildRenewalPacket(
    const std::vector<LEGACY_SELECT_DATA>& selects, const std::vector<LEGACY_EVIDENCE_DATA>& evidence) const {
  const USER_DATA& u = DataManager::Instance().UserData();
  int clovers = 0;
  int keys = 0;
  // Adds up the price of each listed select. A code without a row in the table refunds nothing,
  // and a code that stands in more than one of the three lists is refunded for each of them.
  auto refundSelects = [&](const std::vector<int>& list) {
    for (int index : list) {
      const auto row = std::find_if(selects.begin(), selects.end(),
                                    [index](const LEGACY_SELECT_DATA& r) { return r.SELECT_CODE == index; });
      if (row != selects.end()) clovers += row->QTY;
    }
  };
  refundSelects(u.ROUND.SELECT);
  refundSelects(u.SYNTHESIS.SELECT);
  refundSelects(u.FOLLOWING.SELECT);
  clovers += kRENEWAL_CLOVERS_PER_EPISODE * static_cast<int>(u.EPISODE.size());
  for (int index : u.EVIDENCE) {
    const auto row = std::find_if(evidence.begin(), evidence.end(),
                                  [index](const LEGACY_EVIDENCE_DATA& r) { return r.INDEX == index; });
    // Evidence that the old table does not know is skipped, so it adds neither clovers nor keys.
    if (row == evidence.end()) continue;
    clovers += row->CLOVER;
    keys += row->KEY;
  }

  Json packet = Json::object();
  packet["RENEWAL"] = 1;
  packet["COMPLETE_NORMAL_ENDING_COUNT"] = 0;
  packet["COMPLETE_BAD_ENDING_COUNT"] = 0;
  // The keys are sent as null, the way the mail requests remove an entry. Leaving them out of the
  // packet would not ask for any change to them.
  for (const char* key : {"FOLLOWING", "SIDE_FOLLOWING", "ROUND", "SYNTHESIS", "EPISODE", "EVIDENCE_PREV",
                          "EVIDENCE", "TUTORIAL"}) {
    packet[key] = nullptr;
  }
  // With nothing to refund no mail is made, but the packet still carries RENEWAL 1, so the account
  // counts as converted.
  if (clovers != 0 || keys != 0) {
    // The current time serves as the mail's id, both as its key under MAIL and as its MAIL_ID
    // field, so the two have to come from one reading of the clock.
    const std::string id = std::to_string(GetCurrentUTCTime());
    std::vector<std::pair<int, int>> rewards;
    // A kind that adds up to zero is left out, so the mail does not list a reward of 0.
    if (clovers != 0) rewards.emplace_back(Constants::kITEM_CLOVER, clovers);
    if (keys != 0) rewards.emplace_back(Constants::kITEM_KEY, keys);
    const TextManager& texts = TextManager::Instance();
    Json mail = Json::object();
    mail["MAIL_ID"] = id;
    mail["TYPE"] = static_cast<int>(kMAIL_TYPE::InApp);
    mail["TITLE"] = texts.GetBundleText(kTEXT_RENEWAL_TITLE);
    mail["MESSAGE"] = texts.GetBundleText(kTEXT_RENEWAL_MESSAGE);
    mail["REWARD"] = CreateMailRewardJson(rewards);
    packet["MAIL"] = Json{{id, std::move(mail)}};
  }
  return packet;
}

// Sends the renewal and then loads the account again, since the record read before it is out of
// date. The old price tables are needed only to build the packet, so they are read into locals
// here and dropped afterwards.
void NetworkManager::ReqRenewal() {
  // Set before the request goes out, because the get-all that follows it checks this flag to
  // decide whether a renewal may be sent.
  m_bRenewalSent = true;
  DataManager& dm = DataManager::Instance();
  std::vector<LEGACY_SELECT_DATA> selects;
  std::vector<LEGACY_EVIDENCE_DATA> evidence;
  dm.ParseToData(selects, "Scripts/LEGACY_SELECT", TableLoader::kJson);
  dm.ParseToData(evidence, "Scripts/LEGACY_EVIDENCE", TableLoader::kJson);
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(
      BuildRenewalPacket(selects, evidence),
      [self] {
        if (self) self->ReqGetAll(kAUTH_STATE::Success);
      },
      false);
}

void NetworkManager::SignOut() {
  DataManager& dm = DataManager::Instance();
  // Read first, because SetAutoLogin(None) below overwrites it and the provider's sign-out needs
  // the old value. A stored None means nobody is signed in, so a second call does nothing.
  const kLOGIN_TYPE stored = dm.ConfigData().LOGIN_TYPE;
  if (stored == kLOGIN_TYPE::None) return;
  if ((stored == kLOGIN_TYPE::Google || stored == kLOGIN_TYPE::Twitter || stored == kLOGIN_TYPE::Facebook) &&
      m_Hooks.providerSignOut) {
    m_Hooks.providerSignOut(stored);
  }
  if (m_Hooks.disposeActiveUserTracker) m_Hooks.disposeActiveUserTracker();
  if (m_Hooks.hideBanner) m_Hooks.hideBanner();
  // From here on GetUUID gives an empty string, and ReqGetAll sends nothing until someone signs in
  // again.
  if (engine::IdentityClient* identity = BackendConnection::Instance().Identity()) identity->SignOut();
  dm.SetAutoLogin(kLOGIN_TYPE::None);
  if (m_Hooks.disposeStore) m_Hooks.disposeStore();
  if (m_Hooks.destroyStoryDirector) m_Hooks.destroyStoryDirector();
  m_bRenewalSent = false;

  engine::Ref<NetworkManager> self(this);
  // The rest runs as the callback of Clear. The progress and popup layers are pushed before the
  // title, and the title is told last because it has to exist to receive the code. The two layers
  // are pushed even if this object is gone by then.
  GameManager::Instance().Clear([self] {
    GameManager& gm = GameManager::Instance();
    gm.Push<UINetworkProgress>(Constants::kPREFAB_UI_NETWORK_PROGRESS);
    gm.Push<UIBasePopup>(Constants::kPREFAB_UI_POPUP);
    if (!self) return;
    if (self->m_Hooks.pushTitle) {
      self->m_Hooks.pushTitle();
    } else {
      engine::LogError("SignOut: no title screen to return to");
    }
    self->NotifyScreen("UITitle", kSCREEN_CODE::SignOut);
  });
}

// Starts the current round over: the main index goes back to 1, the round's lists are nulled and
// its counters set to 0. Items, bought episodes and evidence are not in the packet, so the player
// keeps them.
void NetworkManager::ReqReset() {
  Json round = Json::object();
  round["MAIN_INDEX"] = 1;
  round["SELECT"] = nullptr;
  round["COMPLETE_STORY"] = nullptr;
  round["CUT_SCENE"] = nullptr;
  round["PlayTime"] = 0;
  round["CONSUME_CLOVER"] = 0;
  round["CONSUME_KEY"] = 0;
  Json packet = Json::object();
  packet["FOLLOWING"] = nullptr;
  packet["ROUND"] = std::move(round);
  engine::Ref<NetworkManager> self(this);
  ReqUpdateUserData(packet, [self] {
    if (!self) return;
    self->NotifyScreen("UILobby", kSCREEN_CODE::UpdateEpisodeIndex);
    if (self->m_Hooks.closeSettings) self->m_Hooks.closeSettings();
  });
}

// Moves the player one main index back, so 7 becomes 6, and drops FOLLOWING. Index 1 is where a
// reset round starts, so below 2 there is nothing to step back to and the callback runs at once
// without a request.
void NetworkManager::ReqFixedIndexError(Callback callback) {
  const int mainIndex = DataManager::Instance().UserData().ROUND.MAIN_INDEX;
  if (mainIndex < 2) {
    if (callback) callback();
    return;
  }
  Json packet = Json::object();
  packet["FOLLOWING"] = nullptr;
  packet["ROUND"] = Json{{"MAIN_INDEX", mainIndex - 1}};
  ReqUpdateUserData(packet, std::move(callback));
}

void NetworkManager::ReqInputNickName(const std::string& nick, bool firstInput, Callback callback,
                                      Callback failure) {
  Json packet = Json::object();
  packet["NICK"] = nick;
  // The first name is free. A later one costs keys: with 12 keys and a price of 10 the packet
  // holds the new count, 2, and the log holds the change, -10.
  if (!firstInput) {
    const int price = DataManager::Instance().GetValue(Constants::kIVALUE_EXCHANGE_NICK_PRICE);
    ConvertToConsumeItem(packet, CreateJson(Constants::kITEM_KEY, GetItemQty(Constants::kITEM_KEY) - price));
    AddLogJson(packet, kLOG::ChangeNick, Constants::kITEM_KEY, -price);
  }
  ReqUpdateUserData(packet, std::move(callback), true, std::move(failure));
}

void NetworkManager::ReqTutorial(int tutorialIndex, Callback callback, Callback failure) {
  const std::int64_t now = GetCurrentUTCTime();
  // The tutorial's index maps to the time it was finished, and DT repeats that time as the time of
  // the last change.
  Json tutorial = CreateJson(tutorialIndex, now);
  tutorial["DT"] = now;
  Json packet = Json::object();
  packet["COMPLETE_TUTORIAL"] = std::move(tutorial);
  ReqUpdateUserData(packet, std::move(callback), true, std::move(failure));
}

void NetworkManager::ReqReview(Callback callback) {
  ReqUpdateUserData(Json{{"Review", 1}}, std::move(callback));
}

float NetworkManager::GetInvestigationRemainTime() const {
  const DataManager& dm = DataManager::Instance();
  return static_cast<float>(
      UtilManager::Instance().GetRemainTime(GetCurrentUTCTime(), dm.UserData().INVESTIGATION_DT,
                                            dm.GetValue(Constants::kIVALUE_INVESTIGATION_DELAY)));
}

double NetworkManager::GetMailRemainTime(const MAIL_DATA& mail) const {
  return MailRemainTimeAt(mail, GetCurrentUTCTime());
}

// Takes the time as a parameter so that a caller can judge a whole list of mails against one
// moment, as ExpiredMailIds does.
double NetworkManager::MailRemainTimeAt(const MAIL_DATA& mail, std::int64_t now) const {
  switch (mail.TYPE) {
    case kMAIL_TYPE::Expire:
      // This type runs out at its own end date, so no extra span is added.
      return UtilManager::Instance().GetRemainTime(now, mail.EDDT, 0);
    case kMAIL_TYPE::Default: {
      const int days = DataManager::Instance().GetValue(Constants::kIVALUE_MAIL_EXPIRE_DAYS);
      // The id is also the time the mail was made, so it serves as the start of the span. The span
      // is in seconds: 7 days are 604800.
      return UtilManager::Instance().GetRemainTime(now, mail.MAIL_ID, days * 86400.0);
    }
    default:
      // Here 0 means that the type has no countdown, not that the mail has run out. Callers check
      // the type before they read 0 as expired.
      return 0;
  }
}

}  // namespace Vantor
