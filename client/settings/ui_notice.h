#pragma once
// UINotice: the notice list. The valid notices of the server data, in their order, as a column of
// pictures stacked top to bottom; each opens its link when touched. It closes itself at once when
// no notice is valid. A notice whose picture this device has not fetched yet counts as new.

#include <cstdint>
#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/server_records.h"
#include "platform/ui/scroll_view.h"

namespace Fablemint {

class UINoticeSlot;

class UINotice : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, UpdateHeight)
  // The platform code of this build's notices.
  static constexpr const char* kPLATFORM = "AOS";

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_Scrollview", &UINotice::m_Scrollview);
    t.Handler("OnBtnClose", &UINotice::OnBtnClose);
  }

  void Initialization() override;
  // Destroys the slots (they do not go back to the pool).
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void OnBtnClose() { OnEscapeEvent(); }
  void Notify(const Vantor::NotifyCode& code) override;

  // Sorts `list` by ORDER_BY_ASC and shows its valid notices; none valid closes the screen.
  void UpdateUI(std::vector<Vantor::NoticeData>& list, std::int64_t serverTime);
  // Puts the slots one below the other, as far as their pictures have come.
  void UpdateHeight();

  // For this platform, and `now` inside its window.
  [[nodiscard]] static bool IsValid(const Vantor::NoticeData& data, std::int64_t now);
  // Some valid notice has no cached picture yet.
  [[nodiscard]] static bool IsNewNotice(const std::vector<Vantor::NoticeData>& list, std::int64_t now);
  // Some notice is valid.
  [[nodiscard]] static bool HasValidNotice(const std::vector<Vantor::NoticeData>& list, std::int64_t now);

  [[nodiscard]] std::vector<UINoticeSlot*> Slots() const;

 private:
  engine::UIScrollView* m_Scrollview = nullptr;
  std::vector<engine::Ref<UINoticeSlot>> m_ListSlot;
  bool m_bClosing = false;
};

}  // namespace Fablemint
