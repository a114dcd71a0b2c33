/*
 * Goes from the server data through the version check to a bundle source, then runs batches of
 * copies, downloads or loads. Until the server source has loaded, a finished batch stores the
 * server's content version, unless that is 0, and passes through CheckBundle again. m_Phase says
 * which reports are expected. m_nRun numbers the pass: result and progress callbacks keep the
 * number they were made with and do nothing once it has moved on.
 */
#include "client/content/ui_valid_client.h"

#include <fmt/format.h>

#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/backend_connection.h"
#include "client/net/network_manager.h"
#include "client/net/title_hooks.h"
#include "client/net/ui_title.h"
#include "platform/log/log.h"
#include "platform/scene/task.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIValidClient, "UIValidClient")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::GameManager;
using Vantor::NetworkManager;
using Vantor::Bundle::BundleManager;

namespace {

Vantor::UIBasePopup* Popup() { return GameManager::Instance().GetObject<Vantor::UIBasePopup>(); }

// Runs `action` on the next frame, outside the bundle manager's own call, so it may dispose it.
engine::Task NextFrameThen(std::function<void()> action) {
  // The by-value parameter keeps the action alive in the task's frame across this wait; a
  // reference would point at a temporary of the caller that is gone by then.
  co_await engine::NextFrame();
  action();
}

}  // namespace

std::string UIValidClient::CountTextOf(int current, int size) { return fmt::format("{}/[326dca]{}[-]", current, size); }

void UIValidClient::Initialization() {
  VtLayer::Initialization();
  if (m_RootOfProgress != nullptr) m_RootOfProgress->SetActive(false);
  if (m_LabelOfCount != nullptr) m_LabelOfCount->SetText("");
  ReqServerData();
}

void UIValidClient::OnBtnSkip() { GameManager::Instance().Pop<UIValidClient>(); }

void UIValidClient::DisposeObject() {
  // Callbacks still on their way compare against this number, so a late answer finds a mismatch
  // and does nothing.
  ++m_nRun;
  m_Phase = Phase::Idle;
  VtLayer::DisposeObject();
  if (GameManager::Instance().IsCleaning()) return;
  // With downloads still queued, this path ends here and the title is not shown.
  if (BundleManager::HasInstance() && BundleManager::Instance().GetDownloadPacketCount() > 0) {
    BundleManager::Instance().DisposePacket();
    return;
  }
  GameManager::Instance().Show<UITitle>();
  GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::ValidClient);
}

// ---- 1, 2: server data and version ----

void UIValidClient::ReqServerData() {
  // Each request begins a new pass, so an answer to an earlier request is ignored.
  const int run = ++m_nRun;
  m_Phase = Phase::Idle;
  m_State = kSTATE::None;
  engine::Ref<UIValidClient> self(this);
  NetworkManager::Instance().ReqGetServerData(
      [self, run] {
        if (self && run == self->m_nRun) self->CheckVersion();
      },
      [self, run] {
        if (self && run == self->m_nRun) self->ShowBundleError();
      });
}

void UIValidClient::CheckVersion() {
  const auto& platform = DataManager::Instance().ServerData().PLATFORM;
  // An equal version passes: with an essential version of 5, client 5 goes on and client 4 gets
  // the update popup.
  if (Constants::kVERSION_CODE >= platform.ESSENTIAL_VERSION) {
    CheckBundle();
    return;
  }
  engine::LogWarning("client version {} is below the essential version {}", Constants::kVERSION_CODE,
                     platform.ESSENTIAL_VERSION);
  ShowUpdatePopup();
}

void UIValidClient::ShowUpdatePopup() {
  Vantor::UIBasePopup* popup = Popup();
  if (popup == nullptr) return;
  engine::Ref<UIValidClient> self(this);
  // The popup comes back after the store opens: there is no way past it.
  popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, [self] {
    const std::string url = DataManager::Instance().ServerData().PLATFORM.URL;
    if (auto& open = Vantor::GetTitleHooks().openURL) {
      open(url);
    } else {
      engine::LogInfo("update the game at {}", url);
    }
    // The wait lets this button handler return before the popup is set up again.
    if (self) self->StartTask(NextFrameThen([self] {
      if (self) self->ShowUpdatePopup();
    }));
  });
  popup->UpdateUI(kTEXT_UPDATE, false);
}

// ---- 3 to 6: which source, and what it needs ----

void UIValidClient::CheckBundle() {
  m_nVersion = DataManager::Instance().ServerData().PLATFORM.BUNDLE_VERSION;
  // Example with server version 7: a stored 0 takes the built-in files, stores 7 and comes back
  // here. A stored 7 goes to the server source, and so does a stored 6, after ClearCache(6).
  if (DataManager::Instance().ConfigData().BUNDLE_VERSION == 0) {
    LocalSource();
  } else {
    ServerSource();
  }
}

void UIValidClient::LocalSource() {
  m_State = kSTATE::LoadLocalBundle;
  m_bLocalSource = true;
  // Set before the request, because OnResult drops reports while the phase is Idle and would
  // ignore an answer given during the call.
  m_Phase = Phase::Description;
  auto& bundles = BundleManager::Instance();
  bundles.Initialization("", m_nVersion);
  bundles.ReqBundleDataFromLocal(kBUNDLE_DATA, ResultHandler());
}

void UIValidClient::ServerSource() {
  const int stored = DataManager::Instance().ConfigData().BUNDLE_VERSION;
  auto& bundles = BundleManager::Instance();
  if (m_nVersion != stored) bundles.ClearCache(stored);
  const auto& endpoints = Vantor::BackendConnection::Instance().Endpoints();
  const std::string base = endpoints ? endpoints->content_url : std::string();
  m_bLocalSource = false;
  m_Phase = Phase::Description;
  // The base is joined without a separator, so content_url has to bring its own trailing slash;
  // version 7 adds "AOS/7/".
  bundles.Initialization(fmt::format("{}AOS/{}/", base, m_nVersion), m_nVersion);
  bundles.ReqBundleDataFromServer(kBUNDLE_DATA, ResultHandler());
}

BundleManager::ResultAction UIValidClient::ResultHandler() {
  engine::Ref<UIValidClient> self(this);
  // The number is taken when the request is made and compared when the report comes in.
  const int run = m_nRun;
  return [self, run](kRESULT_TYPE result) {
    if (self) self->OnResult(run, result);
  };
}

BundleManager::ProgressCallback UIValidClient::ProgressHandler() {
  engine::Ref<UIValidClient> self(this);
  const int run = m_nRun;
  return [self, run](float value) {
    if (self) self->OnProgress(run, value);
  };
}

void UIValidClient::OnResult(int run, kRESULT_TYPE result) {
  // NextBundle sets Idle when a batch is complete, so a further report cannot finish the same
  // batch twice.
  if (run != m_nRun || m_Phase == Phase::Idle) return;
  if (result == kRESULT_TYPE::Error) {
    ShowBundleError();
    return;
  }
  if (result == kRESULT_TYPE::ProceedToTheNext) {
    NextBundle();
    return;
  }
  if (m_Phase == Phase::Description) OnDescription(result);
}

void UIValidClient::OnDescription(kRESULT_TYPE result) {
  auto& bundles = BundleManager::Instance();
  const bool local = m_bLocalSource;
  if (result == kRESULT_TYPE::None) {
    StartBatch(local ? kSTATE::LoadLocalBundle : kSTATE::LoadServerBundle, bundles.GetLoadPacketCount());
    // StartBatch completes an empty batch itself and leaves the phase Idle; requesting loads then
    // would run beside the next step, which is already scheduled.
    if (m_Phase != Phase::Batch) return;
    if (local) {
      bundles.ReqBundleLoadFromLocal(ProgressHandler());
    } else {
      bundles.ReqBundleLoadFromServer(ProgressHandler());
    }
    return;
  }
  // Something is missing from the cache.
  if (!local) {
    ShowDownloadPopup();
    return;
  }
  // Built-in files are copied without asking; the player's consent is needed just for server
  // downloads.
  StartBatch(kSTATE::DownloadLocalBundle, bundles.GetDownloadPacketCount());
  if (m_Phase == Phase::Batch) bundles.ReqBundleDownloadFromLocal(ProgressHandler());
}

void UIValidClient::ShowDownloadPopup() {
  Vantor::UIBasePopup* popup = Popup();
  if (popup == nullptr) {
    ShowBundleError();
    return;
  }
  engine::Ref<UIValidClient> self(this);
  const int run = m_nRun;
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self, run] {
    // The popup can be answered after its pass has ended, and then the button must not start a
    // batch.
    if (!self || run != self->m_nRun) return;
    self->StartBatch(kSTATE::DownloadServerBundle, BundleManager::Instance().GetDownloadPacketCount());
    if (self->m_Phase == Phase::Batch) BundleManager::Instance().ReqBundleDownloadFromServer(self->ProgressHandler());
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, [] { Vantor::QuitApp(); });
  std::string text = Vantor::UIBasePopup::GetText(kTEXT_DOWNLOAD, false);
  // Fills in the first {0}, whose length is the 3 below; a text without it is shown unchanged.
  if (const auto at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, BundleManager::Instance().GetDownloadSizeToString());
  popup->UpdateUI(text);
}

// ---- 7, 8: the batch ----

void UIValidClient::StartBatch(kSTATE state, int size) {
  m_State = state;
  // The index names the bundle being worked on: a batch of 3 shows 1, 2 and 3 in turn and ends on
  // the third report, when the index reaches 4.
  m_CurProgressIndex = 1;
  m_MaxProgressIndex = size;
  if (m_SpriteProgressBar != nullptr) m_SpriteProgressBar->SetValue(0);
  UpdateCount();
  m_Phase = Phase::Batch;
  // A batch with nothing in it never reports a bundle; it is complete as it stands.
  if (size <= 0) {
    // From 0, NextBundle raises the index to 1, which is above a size of 0, so the batch ends at
    // once.
    m_CurProgressIndex = 0;
    NextBundle();
  }
}

void UIValidClient::NextBundle() {
  ++m_CurProgressIndex;
  if (m_CurProgressIndex <= m_MaxProgressIndex) {
    UpdateCount();
    return;
  }
  m_Phase = Phase::Idle;
  engine::Ref<UIValidClient> self(this);
  const int run = m_nRun;
  // Loading from the server source is the last step, so the screen closes and no version needs
  // storing.
  if (m_State == kSTATE::LoadServerBundle) {
    StartTask(NextFrameThen([] { GameManager::Instance().Pop<UIValidClient>(); }));
    return;
  }
  if (m_nVersion == 0) {
    // The server names no content version: the built-in copy is all there is, so load it and go on.
    const bool loaded = m_State == kSTATE::LoadLocalBundle;
    StartTask(NextFrameThen([self, loaded, run] {
      if (!self || run != self->m_nRun) return;
      if (loaded) {
        GameManager::Instance().Pop<UIValidClient>();
        return;
      }
      // After a copy the description is read again with a fresh manager; a round that finds
      // nothing missing loads the bundles and then closes the screen.
      if (BundleManager::HasInstance()) BundleManager::Instance().DisposeObject();
      self->LocalSource();
    }));
    return;
  }
  Vantor::CONFIG_DATA config = DataManager::Instance().ConfigData();
  // Stored before CheckBundle runs again, since a stored 0 would send it back to the built-in
  // files.
  config.BUNDLE_VERSION = m_nVersion;
  DataManager::Instance().SetConfigData(config);
  StartTask(NextFrameThen([self, run] {
    if (!self || run != self->m_nRun) return;
    if (BundleManager::HasInstance()) BundleManager::Instance().DisposeObject();
    self->CheckBundle();
  }));
}

void UIValidClient::OnProgress(int run, float value) {
  if (run != m_nRun) return;
  // Initialization hides the bar, and it first appears with a progress report.
  if (m_RootOfProgress != nullptr) m_RootOfProgress->SetActive(true);
  if (m_SpriteProgressBar != nullptr) m_SpriteProgressBar->SetValue(value);
}

void UIValidClient::UpdateCount() {
  if (m_LabelOfCount != nullptr) m_LabelOfCount->SetText(CountTextOf(m_CurProgressIndex, m_MaxProgressIndex));
}

void UIValidClient::ShowBundleError() {
  // The new number cuts off the failed pass before its packets are disposed, so reports caused by
  // the disposal change nothing. Confirming the popup starts over from the server data.
  ++m_nRun;
  m_Phase = Phase::Idle;
  if (BundleManager::HasInstance()) BundleManager::Instance().DisposePacket();
  engine::Ref<UIValidClient> self(this);
  NetworkManager::Instance().ShowErrorPopup(kTEXT_BUNDLE_ERROR, [self] {
    if (self) self->ReqServerData();
  });
}
