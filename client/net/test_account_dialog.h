#pragma once
// The desktop's stand-in for a provider's sign-in dialog: the provider's test accounts as a row
// of choices. A choice yields a provider token signed with the backend's test-account key, which
// the backend checks as it would the provider's own; closing the dialog reports no token.

#include <string>
#include <vector>

#include "client/core/vt_object.h"
#include "client/net/provider_token.h"
#include "platform/ui/label.h"

namespace Vantor {

struct TestAccount {
  std::string id;    // the provider's account id
  std::string name;  // shown in the dialog
};

// The accounts the dialog offers for a provider.
const std::vector<TestAccount>& TestAccountsOf(kLOGIN_TYPE provider);

class TestAccountTokenSource : public ProviderTokenSource {
 public:
  static constexpr const char* kPREFAB = "Prefabs/UI/Title/UITestAccount";
  void Authenticate(kLOGIN_TYPE provider, Done done) override;
  // The token of a chosen account; none when no backend key is known.
  static std::optional<ProviderToken> TokenFor(kLOGIN_TYPE provider, const TestAccount& account);
};

}  // namespace Vantor

class UITestAccount : public Vantor::VtLayer {
 public:
  static constexpr int kMAX_ROWS = 3;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_LabelOfTitle", &UITestAccount::m_LabelOfTitle);
    t.Field("m_Rows", &UITestAccount::m_Rows);
    t.Field("m_LabelsOfName", &UITestAccount::m_LabelsOfName);
    t.Field("m_LabelsOfId", &UITestAccount::m_LabelsOfId);
    t.Handler("OnBtnAccount0", &UITestAccount::OnBtnAccount0);
    t.Handler("OnBtnAccount1", &UITestAccount::OnBtnAccount1);
    t.Handler("OnBtnAccount2", &UITestAccount::OnBtnAccount2);
    t.Handler("OnBtnClose", &UITestAccount::OnBtnClose);
  }

  void Initialization() override;
  // Shows the provider's accounts; `done` gets the chosen token, or none when closed. A dialog
  // that was already waiting reports none first.
  void Open(Vantor::kLOGIN_TYPE provider, Vantor::ProviderTokenSource::Done done);
  void Choose(int row);
  void OnBtnAccount0() { Choose(0); }
  void OnBtnAccount1() { Choose(1); }
  void OnBtnAccount2() { Choose(2); }
  void OnBtnClose();
  void OnEscapeEvent() override { OnBtnClose(); }
  // Closing by any way (the stack cleared too) reports no token.
  void DisposeObject() override;

  [[nodiscard]] Vantor::kLOGIN_TYPE Provider() const { return m_Provider; }

 private:
  void Deliver(std::optional<Vantor::ProviderToken> token);

  engine::UILabel* m_LabelOfTitle = nullptr;
  std::vector<engine::SceneObject*> m_Rows;
  std::vector<engine::UILabel*> m_LabelsOfName;
  std::vector<engine::UILabel*> m_LabelsOfId;
  Vantor::kLOGIN_TYPE m_Provider = Vantor::kLOGIN_TYPE::None;
  Vantor::ProviderTokenSource::Done m_Done;
};
