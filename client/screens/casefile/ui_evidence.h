#pragma once
// UIEvidence: the evidence board, the lobby's left page. Every card the story has made available
// is pinned at its place; a card whose follow-up card is available gives its place to it. It
// counts the owned cards, and shows the new-card marks while the board is the page in view.

#include <memory>
#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "client/data/evidence_constants.h"
#include "platform/ui/label.h"

class UIEvidenceSlot;

class UIEvidence : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, Refresh, RefreshCollider, RefreshProgress, CheckNew, HideNew)
  // Bundle text of the count of owned cards.
  static constexpr int kTEXT_PROGRESS = 51043;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_LabelOfProgress", &UIEvidence::m_LabelOfProgress);
    t.Field("m_TransOfBoard", &UIEvidence::m_TransOfBoard);
  }

  // Takes no back key and never counts as the top layer; builds the cards.
  void Initialization() override;
  void Notify(const Vantor::NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(Vantor::NotifyCode(code)); }
  void DisposeObject() override;

  void UpdateProgress();
  // Every available card in EVIDENCE_PREV order, less those replaced by their follow-up.
  void UpdateEvidence();
  void UpdateCollider();
  // Marks re-read at their places; then the board's tutorial.
  void CheckNew();
  void HideNew();
  // Every card back to the pool.
  void DisposeSlot();

  [[nodiscard]] const std::vector<UIEvidenceSlot*>& Cards() const { return m_List; }
  [[nodiscard]] std::string Progress() const {
    return m_LabelOfProgress != nullptr ? m_LabelOfProgress->text() : "";
  }

 private:
  std::vector<UIEvidenceSlot*> m_List;
  std::shared_ptr<const Vantor::EvidenceConstants> m_EvidenceConstants;
  engine::UILabel* m_LabelOfProgress = nullptr;
  // Where the cards are pinned; the layer itself when the template names none.
  engine::SceneObject* m_TransOfBoard = nullptr;
};
