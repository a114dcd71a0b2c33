/*
 * Keeps the cards on the evidence board in step with the player's data. Initialization prepares
 * the card pool, loads the EvidenceConstants and builds the board; after that Notify codes steer
 * it. Refresh rebuilds the cards, and the other codes update the count, or the colliders and
 * new-card marks of cards already pinned. m_List is the shared state: UpdateEvidence appends to
 * it, the per-card updates walk it and DisposeSlot empties it.
 */
#include "client/screens/casefile/ui_evidence.h"

#include <string>

#include "client/core/pool_manager.h"
#include "client/core/resource_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/ui_evidence_slot.h"
#include "client/screens/hub/hub_hooks.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIEvidence, "UIEvidence")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::PoolManager;

void UIEvidence::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = false;
  TopCheckable = false;
  auto& pools = PoolManager::Instance();
  // The pool and the constants have to be ready before UpdateEvidence, which pops the cards and
  // hands each one the constants.
  if (!pools.HasType<UIEvidenceSlot>()) pools.Create<UIEvidenceSlot>(Constants::kPREFAB_UI_EVIDENCE_SLOT, 1);
  m_EvidenceConstants = Vantor::ResourceManager::Instance().LoadBundle<Vantor::EvidenceConstants>(
      Vantor::kBUNDLE::Object, "Object/EvidenceConstants", ".asset");
  UpdateProgress();
  UpdateEvidence();
}

void UIEvidence::Notify(const Vantor::NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  // A code that is not a kNOTIFY converts to nothing and is ignored.
  if (!c) return;
  switch (*c) {
    case kNOTIFY::Refresh:
      // Old cards go first: UpdateEvidence only appends, so without this the cards would be pinned
      // twice.
      DisposeSlot();
      UpdateEvidence();
      break;
    case kNOTIFY::RefreshCollider:
      UpdateCollider();
      break;
    case kNOTIFY::RefreshProgress:
      UpdateProgress();
      break;
    case kNOTIFY::CheckNew:
      CheckNew();
      break;
    case kNOTIFY::HideNew:
      HideNew();
      break;
  }
}

void UIEvidence::DisposeObject() {
  DisposeSlot();
  VtLayer::DisposeObject();
}

void UIEvidence::UpdateProgress() {
  if (m_LabelOfProgress == nullptr) return;
  m_LabelOfProgress->SetText(Vantor::CaseFileText::Bundle(
      kTEXT_PROGRESS, {std::to_string(DataManager::Instance().GetEvidenceCount())}));
}

void UIEvidence::UpdateEvidence() {
  const DataManager& dm = DataManager::Instance();
  engine::Transform* board = m_TransOfBoard != nullptr ? &m_TransOfBoard->transform() : CacheTransform();
  // A copy: a card's touch may merge an answer that changes the list while this runs.
  const std::vector<int> available = dm.UserData().EVIDENCE_PREV;
  for (const int index : available) {
    // With 4, 9 and 12 available and 4 replaced by its follow-up, the board gets cards 9 and 12,
    // named "09" and "12".
    if (dm.IsDuplicateEvidenceData(index)) continue;
    const Vantor::EVIDENCE_DATA* data = dm.GetEvidenceData(index);
    if (data == nullptr) continue;  // a card this content version does not know
    UIEvidenceSlot* card = PoolManager::Instance().Pop<UIEvidenceSlot>(board);
    // Unlike an unknown index, a pool that gives no card ends the loop, leaving those already
    // pinned.
    if (card == nullptr) break;
    card->UpdateUI(*data, m_EvidenceConstants.get());
    // Named by the card, so a card can be found on the board by its INDEX.
    card->gameObject().SetName(Vantor::CaseFileText::Digits(index, 2));
    m_List.push_back(card);
  }
}

void UIEvidence::UpdateCollider() {
  for (UIEvidenceSlot* card : m_List) card->UpdateCollider();
}

void UIEvidence::CheckNew() {
  for (UIEvidenceSlot* card : m_List) card->UpdateNew(m_EvidenceConstants.get());
  if (auto& tutorial = Vantor::GetHubHooks().playTutorial) tutorial("Evidence");
}

void UIEvidence::HideNew() {
  for (UIEvidenceSlot* card : m_List) card->HideNew();
}

void UIEvidence::DisposeSlot() {
  // The list is taken over first, so m_List is already empty while the cards are being disposed.
  const std::vector<UIEvidenceSlot*> cards = std::move(m_List);
  m_List.clear();
  for (UIEvidenceSlot* card : cards) card->DisposeObject();
}
