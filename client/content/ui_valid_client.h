#pragma once
// UIValidClient: the screen between the title and sign-in. It fetches the server data, stops a
// client older than the server's essential version, makes sure every bundle of the current
// content version is cached (copying the built-in ones first, then downloading what changed,
// after the player agrees to the size), loads them all, and hands back to the title.

#include <string>

#include "client/content/bundle_manager.h"
#include "client/core/vt_object.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

class UIValidClient : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kSTATE, None, DownloadLocalBundle, LoadLocalBundle, DownloadServerBundle, LoadServerBundle)
  using kRESULT_TYPE = Vantor::Bundle::BundleManager::kRESULT_TYPE;

  static constexpr int kTEXT_BUNDLE_ERROR = 40005;
  static constexpr int kTEXT_DOWNLOAD = 40059;
  static constexpr int kTEXT_UPDATE = 600246;
  static constexpr const char* kBUNDLE_DATA = "BundleData.json";

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_RootOfProgress", &UIValidClient::m_RootOfProgress);
    t.Field("m_SpriteProgressBar", &UIValidClient::m_SpriteProgressBar);
    t.Field("m_LabelOfCount", &UIValidClient::m_LabelOfCount);
    t.Handler("OnBtnSkip", &UIValidClient::OnBtnSkip);
  }

  void Initialization() override;
  void OnBtnSkip();
  // Discards queued downloads, or hands back to the title.
  void DisposeObject() override;

  [[nodiscard]] kSTATE State() const { return m_State; }
  [[nodiscard]] int CurProgressIndex() const { return m_CurProgressIndex; }
  [[nodiscard]] int MaxProgressIndex() const { return m_MaxProgressIndex; }
  [[nodiscard]] std::string CountText() const { return m_LabelOfCount != nullptr ? m_LabelOfCount->text() : ""; }
  [[nodiscard]] bool ProgressShown() const { return m_RootOfProgress != nullptr && m_RootOfProgress->activeSelf(); }
  [[nodiscard]] float ProgressValue() const { return m_SpriteProgressBar != nullptr ? m_SpriteProgressBar->value() : 0; }

  // "{current}/[326dca]{size}[-]"
  static std::string CountTextOf(int current, int size);

 private:
  enum class Phase { Idle, Description, Batch };

  void ReqServerData();
  void CheckVersion();
  void CheckBundle();
  void LocalSource();
  void ServerSource();
  void ShowDownloadPopup();
  void StartBatch(kSTATE state, int size);
  void OnResult(int run, kRESULT_TYPE result);
  void OnDescription(kRESULT_TYPE result);
  void NextBundle();
  void OnProgress(int run, float value);
  void ShowBundleError();
  void ShowUpdatePopup();
  void UpdateCount();
  Vantor::Bundle::BundleManager::ResultAction ResultHandler();
  Vantor::Bundle::BundleManager::ProgressCallback ProgressHandler();

  engine::SceneObject* m_RootOfProgress = nullptr;
  engine::UIProgressBar* m_SpriteProgressBar = nullptr;
  engine::UILabel* m_LabelOfCount = nullptr;
  kSTATE m_State = kSTATE::None;
  int m_CurProgressIndex = 0;
  int m_MaxProgressIndex = 0;

  Phase m_Phase = Phase::Idle;
  // Each pass from the server data on; reports of an abandoned pass are ignored.
  int m_nRun = 0;
  int m_nVersion = 0;
  // Which source the description now being read came from.
  bool m_bLocalSource = false;
};
