/*
 * Drives the text button of a choice column, from filling to pick. UpdateUI dresses the button by
 * price, ownership and ad, and leaves it untouchable until its owner turns the collider on. OnBtn
 * settles what stands before the pick, a purchase or an ad, and ends in the touch callback; for
 * the main story that records the choice, closes the column and moves the director on. Replies
 * from services arrive later and count only while the button still holds the same choice, since
 * buttons are pooled and reused.
 */
#include "client/vn/ui_select_slot.h"

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/vn/story_director.h"
#include "client/vn/ui_premium_select_fx.h"
#include "client/vn/ui_select.h"
#include "client/vn/vn_services.h"
#include "client/vn/vn_shake.h"
#include "client/rules/choice_rules.h"
#include "platform/app/frame_demand.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UISelectText, "UISelectText")

namespace Vantor {

// A bought choice is held as an item whose code is its SELECT_INDEX, so having at least one of it
// means owned.
bool IsFreeToTake(const SELECT_DATA& choice) {
  return ChoiceRules::FreeToTake(choice.QTY, DataManager::Instance().GetItemCount(choice.SELECT_INDEX) > 0);
}

ChoiceRules::Choice RulesChoice(const SELECT_DATA& choice) {
  // Filled by position, so the order must match ChoiceRules::Choice: index, price, ad, hidden,
  // picture.
  return {choice.SELECT_INDEX, choice.QTY, choice.ADVERTISEMENT != 0, choice.HIDDEN != 0, !choice.IMAGE.empty()};
}

// Does not return null, so callers dereference without a test. A full SELECT_DATA is shared as it
// is; a plain VN_SELECT_DATA has its base part copied into a new one, and null gives a fresh
// SELECT_DATA.
std::shared_ptr<SELECT_DATA> AsSelectData(const std::shared_ptr<VN_SELECT_DATA>& choice) {
  if (auto full = std::dynamic_pointer_cast<SELECT_DATA>(choice)) return full;
  auto made = std::make_shared<SELECT_DATA>();
  if (choice) static_cast<VN_SELECT_DATA&>(*made) = *choice;
  return made;
}

// ---- UIBaseSelectSlot ----

void UIBaseSelectSlot::UpdateUI(std::shared_ptr<SELECT_DATA> data) {
  m_Data = std::move(data);
  m_bShake = false;
}

void UIBaseSelectSlot::Show() {
  VtObject::Show();
  if (m_Animation != nullptr) m_Animation->Play();
}

void UIBaseSelectSlot::EnableShake() {
  // Taken when shaking starts, so the button must already stand in its row. Update adds its
  // offsets to this point and not to the last shaken one, which keeps the button from drifting.
  m_vOriginPos = CacheTransform()->localPosition;
  m_bShake = true;
}

void UIBaseSelectSlot::Update() {
  if (!m_bShake) return;
  engine::FrameDemand::NextFrame();
  CacheTransform()->localPosition = {m_vOriginPos.x + ShakeOffset(), m_vOriginPos.y + ShakeOffset(), m_vOriginPos.z};
}

void UIBaseSelectSlot::SetCollider(bool active) {
  if (m_BoxCollider != nullptr) m_BoxCollider->SetEnabled(active);
}

bool UIBaseSelectSlot::IsColliderOn() const { return m_BoxCollider != nullptr && m_BoxCollider->enabled(); }

bool UIBaseSelectSlot::IsPlayingAnimation() const { return m_Animation != nullptr && m_Animation->isPlaying(); }

void UIBaseSelectSlot::DisposeObject() {
  if (m_bShake) CacheTransform()->localPosition = m_vOriginPos;
  m_bShake = false;
  // Dropping the data is also what makes late replies give up: they compare m_Data with the choice
  // they were sent for.
  m_Data = nullptr;
  CacheTransform()->localPosition = {0, 0, 0};
  VtObject::DisposeObject();
}

// ---- UISelectText ----

void UISelectText::UpdateUI(const std::shared_ptr<SELECT_DATA>& choice, const std::string& text, TouchCallback callback) {
  UIBaseSelectSlot::UpdateUI(choice);
  m_TouchCallback = std::move(callback);
  m_bBuying = false;
  const bool paid = choice->QTY != 0;
  if (paid) {
    const bool owned = IsFreeToTake(*choice);
    if (m_RootOfPrice != nullptr) m_RootOfPrice->SetActive(!owned);
    if (m_LabelOfPrice != nullptr) m_LabelOfPrice->SetText("x" + std::to_string(choice->QTY));
    // An effect left from an earlier fill is kept, so the button borrows one at a time.
    if (m_PremiumSelectFX == nullptr) m_PremiumSelectFX = PoolManager::Instance().Pop<UIPremiumSelectFX>(CacheTransform());
  } else if (m_RootOfPrice != nullptr) {
    m_RootOfPrice->SetActive(false);
  }
  if (m_SpriteBG != nullptr) m_SpriteBG->gameObject().SetActive(!paid);
  // The charge look stays for a paid choice even once it is owned; only the price goes. With QTY 5
  // already bought, IsChargeShown is true and IsPriceShown false.
  if (m_RootOfCharge != nullptr) m_RootOfCharge->SetActive(paid);
  if (m_RootOfAds != nullptr) m_RootOfAds->SetActive(!paid && choice->ADVERTISEMENT != 0);
  if (m_LabelOfText != nullptr) m_LabelOfText->SetText(text);
  SetCollider(false);
}

void UISelectText::UpdateMainStoryUI(const std::shared_ptr<SELECT_DATA>& choice) {
  const StoryDirector* director = StoryDirector::Current();
  const std::string text = director != nullptr ? director->GetScript(choice->INDEX_BUTTON) : std::string();
  UpdateUI(choice, text, [](UISelectText& button) { button.OnTouchMainSelect(); });
}

// Unlike the main story path, the caller supplies both the text and what a pick does; no director
// is asked here.
void UISelectText::UpdateEpisodeUI(const std::shared_ptr<SELECT_DATA>& choice, const std::string& text,
                                   TouchCallback onPick) {
  UpdateUI(choice, text, std::move(onPick));
}

void UISelectText::Show() {
  UIBaseSelectSlot::Show();
  if (m_PremiumSelectFX != nullptr) m_PremiumSelectFX->UpdateRenderQueue(m_LabelOfText);
}

bool UISelectText::IsPriceShown() const { return m_RootOfPrice != nullptr && m_RootOfPrice->activeSelf(); }
bool UISelectText::IsChargeShown() const { return m_RootOfCharge != nullptr && m_RootOfCharge->activeSelf(); }
bool UISelectText::IsAdMarkShown() const { return m_RootOfAds != nullptr && m_RootOfAds->activeSelf(); }

// Also called by UISelect::TimeOut, which does not go through the collider, so the tests for data
// and a running purchase belong here.
void UISelectText::OnBtn() {
  if (!m_Data || m_bBuying) return;
  if (!IsFreeToTake(*m_Data)) {
    if (!DataManager::Instance().HasItem(Constants::kITEM_CLOVER, m_Data->QTY, true)) return;
    VNServices* services = VNServices::Require("UISelectText");
    if (services == nullptr) return;
    m_bBuying = true;
    SetCollider(false);
    engine::Ref<UISelectText> alive(this);
    const std::shared_ptr<SELECT_DATA> choice = m_Data;
    // A purchase only removes the price. The button has to be pressed again to pick, when
    // IsFreeToTake lets it past this block.
    services->RequestBuySelect(
        choice->SELECT_INDEX, Constants::kITEM_CLOVER, choice->QTY,
        [alive, choice] {
          if (!alive || alive->m_Data != choice) return;  // the column closed meanwhile
          alive->m_bBuying = false;
          if (VNServices* s = VNServices::Current()) s->ReportChoiceEvent("purchase", *choice);
          alive->SetCollider(true);
          if (alive->m_RootOfPrice != nullptr) alive->m_RootOfPrice->SetActive(false);
        },
        [alive, choice] {
          if (!alive || alive->m_Data != choice) return;
          alive->m_bBuying = false;
          alive->SetCollider(true);  // still priced: the player may pay again or pick another
        });
    return;
  }
  if (m_Data->ADVERTISEMENT == 0) {
    if (m_TouchCallback) m_TouchCallback(*this);
    return;
  }
  // Holders of kITEM_REMOVE_AD skip the question and go straight to ShowAd.
  if (DataManager::Instance().GetItemCount(Constants::kITEM_REMOVE_AD) > 0) {
    ShowAd();
    return;
  }
  auto* popup = GameManager::Instance().GetObject<UIBasePopup>();
  if (popup == nullptr) {
    engine::LogWarning("UISelectText: no popup to ask before the ad");
    return;
  }
  engine::Ref<UISelectText> alive(this);
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [alive] {
    if (alive) alive->ShowAd();
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, [] {});
  popup->UpdateUI(kTEXT_ASK_AD, true);
}

// A rewarded ad ends in the touch callback, one that did not load in a toast. Another result
// changes nothing, so the button can be pressed again.
void UISelectText::ShowAd() {
  VNServices* services = VNServices::Require("UISelectText");
  if (services == nullptr) return;
  engine::Ref<UISelectText> alive(this);
  const std::shared_ptr<SELECT_DATA> choice = m_Data;
  services->ShowRewardedAd([alive, choice](kAD_RESULT result) {
    if (!alive || alive->m_Data != choice) return;
    if (result == kAD_RESULT::Rewarded) {
      if (alive->m_RootOfAds != nullptr) alive->m_RootOfAds->SetActive(false);
      if (alive->m_TouchCallback) alive->m_TouchCallback(*alive);
    } else if (result == kAD_RESULT::NotLoaded) {
      if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(kTEXT_NO_AD, 0, false);
    }
  });
}

void UISelectText::OnTouchMainSelect() {
  const std::shared_ptr<SELECT_DATA> choice = m_Data;
  if (!choice) return;
  if (choice->QTY != 0) SoundManager::Instance().PlayEffect(kBUNDLE::Effect, kSOUND_EFFECT::PremiumSelect);
  if (VNServices* services = VNServices::Current()) services->ReportChoiceEvent("choice", *choice);
  StoryDirector* director = StoryDirector::Require("UISelectText");
  if (director == nullptr) return;
  // Recorded while the button still has its data; OnMoveToScript then closes the column.
  director->AddSelect(*choice);
  OnMoveToScript();
}

void UISelectText::OnMoveToScript() {
  // Closing the column returns this button to its pool and drops its choice, so keep it first.
  const std::shared_ptr<SELECT_DATA> choice = m_Data;
  if (!choice) return;
  // Closed before SelectIndex, because the row it jumps to may open a new choice on the same
  // screen, and a later Dispose would close that one.
  GameManager::Instance().Notify<UISelect>(UISelect::kNOTIFY::Dispose);
  if (StoryDirector* director = StoryDirector::Require("UISelectText")) {
    director->SelectIndex(choice->INDEX_BUTTON, choice->DIR_INDEX);
  }
}

void UISelectText::DisposeObject() {
  // The effect was borrowed for this button's transform, so it is let go before the button itself
  // is pooled.
  if (m_PremiumSelectFX != nullptr) m_PremiumSelectFX->DisposeObject();
  m_PremiumSelectFX = nullptr;
  m_TouchCallback = nullptr;
  m_bBuying = false;
  UIBaseSelectSlot::DisposeObject();
  PoolManager::Instance().Push<UISelectText>(this);
}

}  // namespace Vantor
