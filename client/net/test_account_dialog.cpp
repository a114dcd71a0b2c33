/*
 * Signs a player in as one of a fixed set of test accounts and turns the choice into a provider
 * token. Authenticate pushes the dialog and hands it the caller's callback; Open keeps that
 * callback in m_Done and fills the rows; a row press goes through Choose, which has TokenFor mint
 * the token. Choosing, closing and disposal all end in Deliver, which empties m_Done as it calls
 * it, so one Open gets at most one answer. Open has to come before Choose, because it sets the
 * provider whose list Choose indexes.
 */
#include "client/net/test_account_dialog.h"

#include <chrono>

#include "client/core/game_manager.h"
#include "client/net/backend_connection.h"
#include "platform/log/log.h"
#include "platform/services/test_accounts.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UITestAccount, "UITestAccount")

namespace Vantor {
namespace {

std::string ProviderTitle(kLOGIN_TYPE provider) {
  switch (provider) {
    case kLOGIN_TYPE::Google: return "Google";
    case kLOGIN_TYPE::Facebook: return "Facebook";
    case kLOGIN_TYPE::Twitter: return "Twitter";
    case kLOGIN_TYPE::Apple: return "Apple";
    default: return "";
  }
}

}  // namespace

const std::vector<TestAccount>& TestAccountsOf(kLOGIN_TYPE provider) {
  // The lists are function statics, so the references handed out stay valid and Open and Choose
  // index the same entries. Each holds three accounts, as many as there are row handlers.
  static const std::vector<TestAccount> google = {
      {"g-ava-lindqvist", "Ava Lindqvist"}, {"g-ben-okafor", "Ben Okafor"}, {"g-cleo-marsh", "Cleo Marsh"}};
  static const std::vector<TestAccount> facebook = {
      {"fb-dario-sato", "Dario Sato"}, {"fb-elena-voss", "Elena Voss"}, {"fb-femi-adeyemi", "Femi Adeyemi"}};
  static const std::vector<TestAccount> twitter = {
      {"tw-gus-harlow", "@gus_harlow"}, {"tw-hana-ito", "@hana_ito"}, {"tw-ivo-reyes", "@ivo_reyes"}};
  static const std::vector<TestAccount> apple = {
      {"ap-june-park", "June Park"}, {"ap-kai-brenner", "Kai Brenner"}, {"ap-lena-moreau", "Lena Moreau"}};
  static const std::vector<TestAccount> none;
  switch (provider) {
    case kLOGIN_TYPE::Google: return google;
    case kLOGIN_TYPE::Facebook: return facebook;
    case kLOGIN_TYPE::Twitter: return twitter;
    case kLOGIN_TYPE::Apple: return apple;
    default: return none;
  }
}

std::optional<ProviderToken> TestAccountTokenSource::TokenFor(kLOGIN_TYPE provider, const TestAccount& account) {
  const auto& endpoints = BackendConnection::Instance().Endpoints();
  const std::string provider_id = ProviderId(provider);
  // Minting needs the endpoints, their key and a provider id; with any of them lacking the answer
  // is no token.
  if (!endpoints || endpoints->test_account_key.empty() || provider_id.empty()) return std::nullopt;
  // The token's expiry is checked against the backend's clock; the wall clock is its nearest match.
  const auto now_s = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::string token =
      engine::MintTestAccountToken(endpoints->test_account_key, provider_id, account.id, account.name, now_s);
  switch (provider) {
    case kLOGIN_TYPE::Facebook: return ProviderToken{"access_token", std::move(token), {}};
    case kLOGIN_TYPE::Twitter:
      return ProviderToken{"oauth_token", std::move(token), "oauth_token_secret=" + account.id + "-secret"};
    default: return ProviderToken{"id_token", std::move(token), {}};
  }
}

void TestAccountTokenSource::Authenticate(kLOGIN_TYPE provider, Done done) {
  auto* dialog = GameManager::Instance().Push<UITestAccount>(kPREFAB);
  if (dialog == nullptr) {
    engine::LogError("sign-in: the test-account dialog could not open");
    // The caller is answered here too, or its sign-in would wait for a dialog that never opened.
    if (done) done(std::nullopt);
    return;
  }
  dialog->Open(provider, std::move(done));
}

}  // namespace Vantor

using Vantor::GameManager;
using Vantor::kLOGIN_TYPE;

void UITestAccount::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UITestAccount::Open(kLOGIN_TYPE provider, Vantor::ProviderTokenSource::Done done) {
  // A callback still waiting from an earlier Open is answered before m_Done is overwritten;
  // otherwise it would be dropped unheard.
  Deliver(std::nullopt);
  m_Provider = provider;
  m_Done = std::move(done);
  if (m_LabelOfTitle != nullptr) m_LabelOfTitle->SetText("Sign in with " + Vantor::ProviderTitle(provider));
  const auto& accounts = Vantor::TestAccountsOf(provider);
  // Rows without an account are hidden: with 3 accounts and 5 rows, rows 3 and 4 go dark. The
  // label lists are bound separately from the rows, so each is checked against its own length.
  for (std::size_t i = 0; i < m_Rows.size(); ++i) {
    const bool used = i < accounts.size();
    if (m_Rows[i] != nullptr) m_Rows[i]->SetActive(used);
    if (!used) continue;
    if (i < m_LabelsOfName.size() && m_LabelsOfName[i] != nullptr) m_LabelsOfName[i]->SetText(accounts[i].name);
    if (i < m_LabelsOfId.size() && m_LabelsOfId[i] != nullptr) m_LabelsOfId[i]->SetText(accounts[i].id);
  }
  Show();
}

void UITestAccount::Choose(int row) {
  const auto& accounts = Vantor::TestAccountsOf(m_Provider);
  // A row outside the list leaves the dialog open and the callback waiting.
  if (row < 0 || static_cast<std::size_t>(row) >= accounts.size()) return;
  auto token = Vantor::TestAccountTokenSource::TokenFor(m_Provider, accounts[static_cast<std::size_t>(row)]);
  if (!token) engine::LogError("sign-in: no test-account key is known for this backend");
  // The token is delivered before the pop. If the pop disposes the dialog, DisposeObject then
  // finds m_Done empty; in the other order it would report no token first.
  Deliver(std::move(token));
  GameManager::Instance().Pop<UITestAccount>();
}

void UITestAccount::OnBtnClose() {
  Deliver(std::nullopt);
  GameManager::Instance().Pop<UITestAccount>();
}

void UITestAccount::DisposeObject() {
  Deliver(std::nullopt);
  VtLayer::DisposeObject();
}

void UITestAccount::Deliver(std::optional<Vantor::ProviderToken> token) {
  // m_Done is emptied before the call, so a callback that opens or disposes the dialog again
  // cannot be run twice.
  if (auto done = std::exchange(m_Done, nullptr)) done(std::move(token));
}
