/*
 * Fills one pooled evidence card from its table row and carries a touch through to the picture.
 * UpdateUI stores the row in m_Data, and the drawing, price and touch steps read it from there, so
 * they do nothing useful before it. A touch clears the new-card mark, then either opens the
 * picture, asks the price question or sends the request for a free card. Answers can arrive after
 * the card was destroyed or given another row, so the callbacks hold a Ref and compare INDEX
 * before they act on the card.
 */
#include "client/screens/casefile/ui_evidence_slot.h"

#include <fmt/format.h>

#include "client/bridges/analytics_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/preference_manager.h"
#include "client/core/text_format.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/backend_connection.h"
#include "client/net/network_manager.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/ui_evidence_popup.h"
#include "client/vn/vn_pictures.h"
#include "platform/scene/scene_object.h"
#include "platform/templates/register.h"
#include "platform/ui/box_collider.h"

VT_REGISTER_COMPONENT(UIEvidenceSlot, "UIEvidenceSlot")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::EVIDENCE_DATA;
using Vantor::GameManager;
using Vantor::PreferenceManager;

// Built on the first call and shared by reference. A slot copies it into m_Services when it is
// constructed, so a later change here reaches new slots but not those already made, pooled ones
// included.
UIEvidenceSlot::Services& UIEvidenceSlot::DefaultServices() {
  static Services services = [] {
    Services s;
    s.buyEvidence = [](const EVIDENCE_DATA& data, std::function<void()> done) {
      Vantor::NetworkManager::Instance().ReqBuyEvidence(data, std::move(done));
    };
    s.logBuy = [](bool withKeys) { Vantor::AnalyticsManager::Instance().BuyEvidence(withKeys); };
    s.userId = [] { return Vantor::BackendConnection::Instance().GetUUID(); };
    return s;
  }();
  return services;
}

void UIEvidenceSlot::UpdateUI(const EVIDENCE_DATA& data, const Vantor::EvidenceConstants* constants) {
  // The row goes in first: UpdateSprite and UpdateNew return at once while m_Data is empty.
  m_Data = data;
  // Without constants the card sits at the zero position.
  const engine::Vec2 at = constants != nullptr ? constants->GetEvidencePos(data.INDEX) : engine::Vec2{};
  CacheTransform()->localPosition = {at.x, at.y, 0};
  UpdateSprite();
  UpdateNew(constants);
  CacheGameObject()->SetActive(true);
  UpdateCollider();
}

void UIEvidenceSlot::UpdateSprite() {
  if (m_Sprite == nullptr || !m_Data) return;
  // A card reused from the pool keeps its atlas, so the bundle is asked just once per sprite.
  if (!m_Sprite->atlas())
    m_Sprite->SetAtlas(Vantor::LoadBundleUIAtlas(Vantor::kBUNDLE::Atlas, "Atlas/Evidence", ".prefab"));
  m_Sprite->depth = m_Data->INDEX;
  // The name must be set before MakePixelPerfect, which sizes the sprite from the picture it
  // names.
  m_Sprite->SetSpriteName(m_Data->EVID_PRE);
  m_Sprite->MakePixelPerfect();
}

void UIEvidenceSlot::UpdateNew(const Vantor::EvidenceConstants* constants) {
  if (m_SpriteOfNew == nullptr || !m_Data) return;
  // A missing key means not touched yet; the stored value itself is not looked at.
  const bool shown = !PreferenceManager::Instance().HasKey(GetPrefKey());
  m_SpriteOfNew->gameObject().SetActive(shown);
  if (shown && constants != nullptr) {
    // The mark's place is given on the board; the card is its parent.
    const engine::Vec2 mark = constants->GetNewEvidencePos(m_Data->INDEX);
    const engine::Vec2 card = constants->GetEvidencePos(m_Data->INDEX);
    // Turns a board position into an offset from the card. With the mark at (120, 80) and the card
    // at (100, 50) the local position is (20, 30).
    m_SpriteOfNew->transform().localPosition = {mark.x - card.x, mark.y - card.y, 0};
  }
}

std::string UIEvidenceSlot::GetPrefKey() const {
  const std::string uuid = m_Services.userId ? m_Services.userId() : std::string();
  return Vantor::FormatText(std::string(Constants::kPREF_KEY_NEW_EVIDENCE),
                            {uuid, std::to_string(m_Data ? m_Data->INDEX : 0)});
}

void UIEvidenceSlot::UpdateCollider() {
  // A zero size makes the touch area take the card picture's size.
  if (auto* collider = CacheGameObject()->GetComponent<engine::BoxCollider>()) collider->size = {};
}

bool UIEvidenceSlot::IsNewShown() const {
  return m_SpriteOfNew != nullptr && m_SpriteOfNew->gameObject().activeSelf();
}

// A key price wins when a row has both: KEY 2 with CLOVER 30 asks for 2 keys. PriceAmount makes
// the same choice and must stay in step with this.
int UIEvidenceSlot::PriceItem() const {
  return m_Data && m_Data->KEY != 0 ? Constants::kITEM_KEY : Constants::kITEM_CLOVER;
}

int UIEvidenceSlot::PriceAmount() const {
  if (!m_Data) return 0;
  return m_Data->KEY != 0 ? m_Data->KEY : m_Data->CLOVER;
}

void UIEvidenceSlot::onTouch() {
  if (!m_Data) return;
  // Saved before UpdateNew, which looks the key up to hide the mark. The mark goes even if the
  // player then declines to buy.
  PreferenceManager::Instance().SaveInt(GetPrefKey(), 1);
  UpdateNew(nullptr);
  if (DataManager::Instance().HasEvidence(m_Data->INDEX)) {
    ShowEvidenceDetail();
    return;
  }
  engine::Ref<UIEvidenceSlot> self(this);
  if (m_Data->CLOVER != 0 || m_Data->KEY != 0) {
    auto* popup = GameManager::Instance().Push<Vantor::UIItemPopup>(Constants::kPREFAB_UI_ITEM_POPUP);
    if (popup == nullptr) return;
    popup->UpdateUI(Vantor::CaseFileText::Bundle(kTEXT_BUY), PriceItem(), PriceAmount(),
                    [self](Vantor::UIItemPopup::kRESULT result) {
                      if (self) self->CheckPrice(result);
                    });
    return;
  }
  // A free card: taken without a question. A failed request leaves the card as it was.
  if (!m_Services.buyEvidence) return;
  // A local copy, because the card's own row may be reset or replaced while the request is under
  // way.
  const EVIDENCE_DATA data = *m_Data;
  m_Services.buyEvidence(data, [self, index = data.INDEX] {
    if (self && self->m_Data && self->m_Data->INDEX == index) self->ShowEvidenceDetail();
  });
}

void UIEvidenceSlot::CheckPrice(Vantor::UIItemPopup::kRESULT result) {
  if (result != Vantor::UIItemPopup::kRESULT::Confirm || !m_Data) return;
  // Item and withKeys are fixed before the request; read in the answer, they could describe
  // another row.
  const int item = PriceItem();
  if (!DataManager::Instance().HasItem(item, PriceAmount(), true)) return;
  if (!m_Services.buyEvidence) return;
  engine::Ref<UIEvidenceSlot> self(this);
  const EVIDENCE_DATA data = *m_Data;
  const bool withKeys = item == Constants::kITEM_KEY;
  m_Services.buyEvidence(data, [self, withKeys, index = data.INDEX] {
    if (!self) return;
    // Logged whatever row the card holds by now, since the purchase itself went through.
    if (self->m_Services.logBuy) self->m_Services.logBuy(withKeys);
    // The board may have rebuilt this card for another row meanwhile.
    if (self->m_Data && self->m_Data->INDEX == index) self->ShowEvidenceDetail();
  });
}

void UIEvidenceSlot::ShowEvidenceDetail() {
  if (!m_Data) return;
  engine::Ref<UIEvidenceSlot> self(this);
  const EVIDENCE_DATA data = *m_Data;
  GameManager::Instance().Push<UIEvidencePopup>(
      Constants::kPREFAB_UI_EVIDENCE_POPUP,
      std::function<void(UIEvidencePopup*)>([self, data](UIEvidencePopup* popup) {
        // The card may be gone when the popup is ready; the picture is still filled from the
        // captured copy.
        if (self) self->HideNew();
        popup->UpdateUI(data);
      }),
      nullptr);
}

void UIEvidenceSlot::HideNew() {
  if (m_SpriteOfNew != nullptr) m_SpriteOfNew->gameObject().SetActive(false);
}

void UIEvidenceSlot::DisposeObject() {
  // A pooled card is still a live object, so the Ref alone does not stop a late answer. The empty
  // row does.
  m_Data.reset();
  VtObject::DisposeObject();
  Vantor::PoolManager::Instance().Push<UIEvidenceSlot>(this);
}
