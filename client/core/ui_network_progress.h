#pragma once
// UINetworkProgress: the wait indicator. It shows while any connection is open: each source's
// own state is kept, and backend calls are counted, so one source finishing (or an ad failing to
// load in the background) never hides it while another still waits. The spinner appears only once
// the wait has lasted kDELAY_TIME, but the layer blocks input and swallows the back key from the
// first frame. While a question the player must answer is up, it keeps out of the way.

#include <map>
#include <string>

#include "client/core/progress_sources.h"
#include "client/core/vt_object.h"

namespace Vantor {

class UINetworkProgress : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, ConnectDownloadProgress, DisconnectDownloadProgress)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("kDELAY_TIME", &UINetworkProgress::kDELAY_TIME);
    t.Field("m_Root", &UINetworkProgress::m_Root);
  }

  // Takes the back key, never becomes top, follows every connection source, starts hidden.
  void Initialization() override;
  // Stops following the connection sources.
  void DisposeObject() override;
  void Show() override;
  // A connection without a source of its own.
  void UpdateState(bool connect);
  // One backend call begins or ends.
  void BeginWait();
  void EndWait();
  // A popup that needs an answer is up (true) or gone: the blocker stands aside meanwhile.
  void SetQuestionOpen(bool open);
  [[nodiscard]] bool IsWaiting() const;
  void Notify(const NotifyCode& code) override;
  void Update() override;

  [[nodiscard]] bool IsSpinnerShown() const { return m_Root != nullptr && m_Root->activeSelf(); }

  float kDELAY_TIME = 0.15F;

 private:
  [[nodiscard]] ProgressSources::Callback Callback(const std::string& source);
  void Refresh();

  engine::SceneObject* m_Root = nullptr;
  float m_fShowTime = 0;
  std::map<std::string, bool> m_Connected;  // by source name
  int m_nWaits = 0;
  bool m_bQuestionOpen = false;
  int m_QuestionListener = 0;
};

}  // namespace Vantor
