/*
 * Declares a layer whose parts are wired by name: Describe registers three tunable numbers, the
 * give-up panel, four root objects and four touch handlers. Input arrives through those handlers,
 * through Notify codes and through the escape event. The small inline queries read what is shown
 * straight from the scene objects instead of keeping a copy of it.
 */
#pragma once
// UIScriptOption: the controls over a running story: the auto button (off, auto, fast auto), the
// log, the prologue skip, and the give-up question on the back key.

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/panel.h"

namespace Vantor {

class UIScriptOption : public VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Refresh, ApplyBadEndingDepth, ApplyDefaultDepth, HideSkip)
  static constexpr int kTEXT_ASK_SKIP = 50022;
  static constexpr int kTEXT_ASK_GIVE_UP = 51014;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    // These three are ordinary members in spite of the k prefix, so each instance carries its own
    // values; the kTEXT_ codes above are compile-time constants.
    t.Field("kBAD_ENDING_GIVE_UP_BTN_DEPTH", &UIScriptOption::kBAD_ENDING_GIVE_UP_BTN_DEPTH);
    t.Field("kDEFAULT_GIVE_UP_BTN_DEPTH", &UIScriptOption::kDEFAULT_GIVE_UP_BTN_DEPTH);
    t.Field("kSKIPPABLE_SCEN_NUMBER", &UIScriptOption::kSKIPPABLE_SCEN_NUMBER);
    t.Field("m_GiveUpPanel", &UIScriptOption::m_GiveUpPanel);
    t.Field("m_RootOfNone", &UIScriptOption::m_RootOfNone);
    t.Field("m_RootOfAuto", &UIScriptOption::m_RootOfAuto);
    t.Field("m_RootOfFastAuto", &UIScriptOption::m_RootOfFastAuto);
    t.Field("m_RootOfSkip", &UIScriptOption::m_RootOfSkip);
    t.Handler("OnTouchAuto", &UIScriptOption::OnTouchAuto);
    t.Handler("OnTouchLog", &UIScriptOption::OnTouchLog);
    t.Handler("OnTouchSkip", &UIScriptOption::OnTouchSkip);
    // The give-up touch runs the same method as the escape event, so a change to one changes both.
    t.Handler("OnTouchGiveUp", &UIScriptOption::OnEscapeEvent);
  }

  void Initialization() override;
  void Notify(const NotifyCode& code) override;
  void OnEscapeEvent() override;

  void OnTouchAuto();
  void OnTouchLog();
  void OnTouchSkip();
  void ExecuteSkip();
  void OnGiveUpYes();
  void OnGiveUpNo();

  [[nodiscard]] bool IsSkipShown() const { return m_RootOfSkip != nullptr && m_RootOfSkip->activeSelf(); }
  // Which face of the auto button shows: 0 off, 1 auto, 2 fast auto, -1 none or several.
  [[nodiscard]] int AutoFace() const;
  // Without a panel the answer is 0, which is neither of the two default depths, 100 and 3.
  [[nodiscard]] int GiveUpDepth() const { return m_GiveUpPanel != nullptr ? m_GiveUpPanel->depth : 0; }

  int kBAD_ENDING_GIVE_UP_BTN_DEPTH = 100;
  int kDEFAULT_GIVE_UP_BTN_DEPTH = 3;
  int kSKIPPABLE_SCEN_NUMBER = 3;

 private:
  void ShowFace(int face);

  engine::UIPanel* m_GiveUpPanel = nullptr;
  engine::SceneObject* m_RootOfNone = nullptr;
  engine::SceneObject* m_RootOfAuto = nullptr;
  engine::SceneObject* m_RootOfFastAuto = nullptr;
  engine::SceneObject* m_RootOfSkip = nullptr;
  bool m_bSkipping = false;
};

}  // namespace Vantor
