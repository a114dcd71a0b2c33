// Error answers and what the player sees for each.

#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/util_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/backend_connection.h"
#include "client/net/network_manager.h"
#include "platform/log/log.h"

namespace Vantor {
namespace {

constexpr int kTEXT_NETWORK_ERROR = 40005;
constexpr int kTEXT_DUPLICATE_ACCESS = 40057;
constexpr int kTEXT_ABUSE_1 = 40022;
constexpr int kTEXT_ABUSE_2 = 40023;
constexpr int kTEXT_ABUSE_CLOSE = 40001;
constexpr int kTEXT_ABUSE_MAIL = 40015;
constexpr int kTEXT_SUPPORT_ADDRESS = 40007;
constexpr int kTEXT_SUPPORT_SUBJECT = 40008;
constexpr int kTEXT_SUPPORT_BODY[] = {40066, 40067, 40068, 40069};

std::string Local(int code) { return UIBasePopup::GetText(code, false); }

UIBasePopup* Popup() {
  UIBasePopup* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) engine::LogError("NetworkManager: no popup to show the error in");
  return popup;
}

// The top-level "ERROR" as an integer; 0 when absent, not a number, or no JSON object.
int ErrorCodeOf(std::string_view result) {
  const auto answer = nlohmann::json::parse(result, nullptr, false);
  if (!answer.is_object()) return 0;
  const auto it = answer.find("ERROR");
  if (it == answer.end() || !it->is_number_integer()) return 0;
  return it->get<int>();
}

}  // namespace

// Picks the popup by code: abuse has its own, duplicate access signs the player out on
// confirmation, and other codes get the generic network error. The result is true even when no
// popup could be shown, so a caller has to stop on it either way.
bool NetworkManager::IsResultError(std::string_view result) {
  if (result.empty()) return false;
  const int code = ErrorCodeOf(result);
  // Text that is not a JSON object also ends up here, so false means only that no error code was
  // found. ReqUpdateUserData therefore checks the answer's shape itself.
  if (code == Constants::kERROR_NONE) return false;
  DataManager& dm = DataManager::Instance();
  // An error can arrive before there is a user record; the code is then only logged and shown.
  if (dm.HasUserData()) dm.UserData().ErrorCode = code;
  engine::LogWarning("the backend answered with error {}", code);
  if (code == Constants::kERROR_ABUSE) {
    ShowAbusePopup();
  } else if (code == Constants::kERROR_DUPLICATE_ACCESS) {
    // The player may confirm much later, so the callback holds a Ref and tests it before signing
    // out.
    engine::Ref<NetworkManager> self(this);
    ShowErrorPopup(kTEXT_DUPLICATE_ACCESS, [self] {
      if (self) self->SignOut();
    });
  } else {
    // A number's text is never empty, so IsError goes on to its popup.
    IsError(std::to_string(code));
  }
  return true;
}

bool NetworkManager::IsError(std::string_view error) {
  if (error.empty()) return false;
  ShowErrorPopup(kTEXT_NETWORK_ERROR, {});
  return true;
}

void NetworkManager::ShowErrorPopup(int localTextCode, Callback callback) {
  UIBasePopup* popup = Popup();
  // Without a popup the callback is dropped, not run.
  if (popup == nullptr) return;
  popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, std::move(callback));
  popup->UpdateUI(localTextCode, false);
}

void NetworkManager::ShowAbusePopup() {
  UIBasePopup* popup = Popup();
  if (popup == nullptr) return;
  engine::Ref<NetworkManager> self(this);
  popup->UpdateNoButton(kTEXT_ABUSE_CLOSE, false, {});
  popup->UpdateYesButton(kTEXT_ABUSE_MAIL, false, [self] {
    std::string body;
    for (int code : kTEXT_SUPPORT_BODY) {
      // The break goes in front of each part after the first, so four non-empty parts get three
      // breaks and none trails.
      if (!body.empty()) body += '\n';
      body += Local(code);
    }
    // Read when the button is tapped, not when the popup is built.
    const kLOGIN_TYPE login = self ? self->m_LoginType : kLOGIN_TYPE::None;
    UtilManager::Instance().SendToMail(Local(kTEXT_SUPPORT_ADDRESS), Local(kTEXT_SUPPORT_SUBJECT), body,
                                       BackendConnection::Instance().GetUUID(), std::string(EnumName(login)),
                                       DataManager::Instance().ConfigData().BUNDLE_VERSION);
  });
  popup->UpdateUI(Local(kTEXT_ABUSE_1) + "\n" + Local(kTEXT_ABUSE_2));
}

}  // namespace Vantor
