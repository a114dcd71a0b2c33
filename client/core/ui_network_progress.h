#pragma once
// UINetworkProgress: the wait indicator. It shows while a connection is open; the spinner appears
// only once the wait has lasted kDELAY_TIME, but the layer blocks input and swallows the back key
// from the first frame.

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
  void UpdateState(bool connect);
  void Notify(const NotifyCode& code) override;
  void Update() override;

  [[nodiscard]] bool IsSpinnerShown() const { return m_Root != nullptr && m_Root->activeSelf(); }

  float kDELAY_TIME = 0.15F;

 private:
  [[nodiscard]] ProgressSources::Callback Callback();

  engine::SceneObject* m_Root = nullptr;
  float m_fShowTime = 0;
};

}  // namespace Vantor
