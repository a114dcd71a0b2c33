#include "client/core/ui_network_progress.h"

#include "platform/app/time.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UINetworkProgress, "UINetworkProgress")

namespace Vantor {
namespace {
constexpr const char* kDownloadSource = "DownloadManager";
}  // namespace

ProgressSources::Callback UINetworkProgress::Callback() {
  engine::Ref<UINetworkProgress> self(this);
  return [self](bool connect) {
    if (UINetworkProgress* p = self.get()) p->UpdateState(connect);
  };
}

void UINetworkProgress::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = false;
  ProgressSources::AttachAll(Callback());
  Hide();
}

void UINetworkProgress::DisposeObject() {
  ProgressSources::DetachAll();
  VtLayer::DisposeObject();
}

void UINetworkProgress::Show() {
  if (gameObject().activeSelf()) return;
  VtLayer::Show();
  if (m_Root != nullptr) m_Root->SetActive(false);
  m_fShowTime = 0;
}

void UINetworkProgress::UpdateState(bool connect) {
  if (connect) {
    Show();
  } else {
    Hide();
  }
}

void UINetworkProgress::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::ConnectDownloadProgress: ProgressSources::AttachOne(kDownloadSource, Callback()); break;
    case kNOTIFY::DisconnectDownloadProgress: ProgressSources::DetachOne(kDownloadSource); break;
  }
}

void UINetworkProgress::Update() {
  m_fShowTime += engine::Time::deltaTime();
  if (m_fShowTime > kDELAY_TIME && m_Root != nullptr && !m_Root->activeSelf()) m_Root->SetActive(true);
}

}  // namespace Vantor
