/*
 * Merges several kinds of waiting into one visible state: a connected flag per named source and a
 * count of open waits. Source callbacks, UpdateState, BeginWait, EndWait and question changes each
 * alter their part and then call Refresh, which shows or hides the layer only when the outcome
 * differs from what is on screen. Update then reveals the spinner root after the delay.
 */
#include "client/core/ui_network_progress.h"

#include "client/core/game_manager.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UINetworkProgress, "UINetworkProgress")

namespace Vantor {
namespace {
constexpr const char* kDownloadSource = "DownloadManager";
constexpr const char* kDirectSource = "";
}  // namespace

ProgressSources::Callback UINetworkProgress::Callback(const std::string& source) {
  // The callback outlives this call, so it holds a Ref and checks it each time; once the object is
  // gone, a late report does nothing.
  engine::Ref<UINetworkProgress> self(this);
  return [self, source](bool connect) {
    if (UINetworkProgress* p = self.get()) {
      p->m_Connected[source] = connect;
      p->Refresh();
    }
  };
}

void UINetworkProgress::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = false;
  for (const std::string& name : ProgressSources::Names()) ProgressSources::AttachOne(name, Callback(name));
  engine::Ref<UINetworkProgress> self(this);
  m_QuestionListener = GameManager::Instance().AddQuestionEvent([self](bool open) {
    if (self) self->SetQuestionOpen(open);
  });
  // The listener hears of later changes only, so a question that is already open has to be read
  // here.
  m_bQuestionOpen = GameManager::Instance().IsQuestionOpen();
  Hide();
}

void UINetworkProgress::DisposeObject() {
  ProgressSources::DetachAll();
  if (GameManager::HasInstance()) GameManager::Instance().RemoveQuestionEvent(m_QuestionListener);
  m_QuestionListener = 0;
  VtLayer::DisposeObject();
}

void UINetworkProgress::Show() {
  // Returning when already active keeps a repeated call from restarting the spinner delay.
  if (gameObject().activeSelf() || m_bQuestionOpen) return;
  VtLayer::Show();
  if (m_Root != nullptr) m_Root->SetActive(false);
  m_fShowTime = 0;
}

void UINetworkProgress::UpdateState(bool connect) {
  m_Connected[kDirectSource] = connect;
  Refresh();
}

void UINetworkProgress::BeginWait() {
  ++m_nWaits;
  Refresh();
}

void UINetworkProgress::EndWait() {
  // A surplus EndWait is ignored; a count of -1 would make the next BeginWait reach only 0 and
  // show nothing.
  if (m_nWaits > 0) --m_nWaits;
  Refresh();
}

void UINetworkProgress::SetQuestionOpen(bool open) {
  m_bQuestionOpen = open;
  Refresh();
}

bool UINetworkProgress::IsWaiting() const {
  if (m_nWaits > 0) return true;
  for (const auto& [name, connected] : m_Connected) {
    if (connected) return true;
  }
  return false;
}

void UINetworkProgress::Refresh() {
  const bool show = IsWaiting() && !m_bQuestionOpen;
  // A second source connecting during a wait stops here, so m_fShowTime keeps running from the
  // first.
  if (show == gameObject().activeSelf()) return;
  if (show) {
    VtLayer::Show();
    if (m_Root != nullptr) m_Root->SetActive(false);
    m_fShowTime = 0;
  } else {
    Hide();
  }
}

void UINetworkProgress::Notify(const NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::ConnectDownloadProgress:
      ProgressSources::AttachOne(kDownloadSource, Callback(kDownloadSource));
      break;
    case kNOTIFY::DisconnectDownloadProgress:
      ProgressSources::DetachOne(kDownloadSource);
      // Once detached, the source can no longer report its own end, so a flag left true would keep
      // IsWaiting true.
      m_Connected[kDownloadSource] = false;
      Refresh();
      break;
  }
}

void UINetworkProgress::Update() {
  m_fShowTime += engine::Time::deltaTime();
  if (m_fShowTime > kDELAY_TIME && m_Root != nullptr && !m_Root->activeSelf()) m_Root->SetActive(true);
  // Asks for a frame when the delay is due: 0.05 seconds into a delay of 0.15, that is 0.10
  // seconds from now.
  if (m_Root != nullptr && !m_Root->activeSelf()) engine::FrameDemand::In(kDELAY_TIME - m_fShowTime);
}

}  // namespace Vantor
