#pragma once
// UIEvidenceSlot: one card on the evidence board, pooled. It shows the card's picture at its
// place, a new-card mark until the player has touched it (remembered per user on this device),
// and on a touch opens the picture of an owned card, or buys one: with keys or clovers after the
// price question, or at once when it is free.

#include <functional>
#include <optional>
#include <string>

#include "client/core/vt_object.h"
#include "client/data/evidence_constants.h"
#include "client/data/table_records.h"
#include "client/economy/ui_item_popup.h"
#include "platform/ui/sprite.h"

class UIEvidenceSlot : public Vantor::VtObject {
 public:
  // Bundle text of the price question.
  static constexpr int kTEXT_BUY = 51044;

  // The requests and events a card sends (tests stand in).
  struct Services {
    // Adds the card to EVIDENCE and spends its price; `done` runs once the answer is merged.
    std::function<void(const Vantor::EVIDENCE_DATA&, std::function<void()> done)> buyEvidence;
    // The analytics event of a bought card: keys or clovers.
    std::function<void(bool withKeys)> logBuy;
    // The signed-in user's id: the new-card marks are kept per user.
    std::function<std::string()> userId;
  };
  static Services& DefaultServices();

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_Sprite", &UIEvidenceSlot::m_Sprite);
    t.Field("m_SpriteOfNew", &UIEvidenceSlot::m_SpriteOfNew);
    t.Handler("onTouch", &UIEvidenceSlot::onTouch);
  }

  // Places the card, draws it, sets its mark and shows it. `constants` may be none.
  void UpdateUI(const Vantor::EVIDENCE_DATA& data, const Vantor::EvidenceConstants* constants);
  void UpdateSprite();
  // The mark shows while the card was never touched; with `constants` it goes to its place.
  void UpdateNew(const Vantor::EvidenceConstants* constants);
  // "NewEvidence" + the user's UUID + the card's INDEX.
  [[nodiscard]] std::string GetPrefKey() const;
  // The touch area follows the card's picture.
  void UpdateCollider();
  void onTouch();
  void CheckPrice(Vantor::UIItemPopup::kRESULT result);
  void ShowEvidenceDetail();
  void HideNew();
  // Back to the pool.
  void DisposeObject() override;

  Services m_Services = DefaultServices();

  [[nodiscard]] const std::optional<Vantor::EVIDENCE_DATA>& Data() const { return m_Data; }
  [[nodiscard]] bool IsNewShown() const;
  [[nodiscard]] engine::UISprite* Sprite() const { return m_Sprite; }
  [[nodiscard]] engine::UISprite* NewMark() const { return m_SpriteOfNew; }

 private:
  // Keys when the card has a key price, else clovers.
  [[nodiscard]] int PriceItem() const;
  [[nodiscard]] int PriceAmount() const;

  std::optional<Vantor::EVIDENCE_DATA> m_Data;
  engine::UISprite* m_Sprite = nullptr;
  engine::UISprite* m_SpriteOfNew = nullptr;
};
