/*
 * Fills the record cards and reacts to touches on them. UpdateUI copies the row, asks DataManager
 * whether its story is complete and dresses the card as collected or locked; that stored answer
 * then decides what a touch does. A locked card plays a sound and shows a toast, a collected
 * ending opens its illustration through a fade or starts its replay, and a collected bad ending
 * opens the popup. DisposeObject drops the row before the card returns to its pool.
 */
#include "client/screens/casefile/ui_case_file_record_slots.h"

#include <string>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/core/ui_fade.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/screens/casefile/casefile_services.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/ui_case_file.h"
#include "client/screens/casefile/ui_case_file_illust.h"
#include "client/screens/casefile/ui_case_file_record_bad_ending_popup.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFileRecordEndingSlot, "UICaseFileRecordEndingSlot")
VT_REGISTER_COMPONENT(UICaseFileRecordBadEndingSlot, "UICaseFileRecordBadEndingSlot")
VT_REGISTER_COMPONENT(UICaseFileRecordBadEndingPopup, "UICaseFileRecordBadEndingPopup")

using Vantor::CaseFileServices;
using Vantor::Constants;
using Vantor::DataManager;
using Vantor::GameManager;
namespace Text = Vantor::CaseFileText;

namespace {
// Bad endings: name and description texts are these prefixes and the scene in two digits.
constexpr const char* kBAD_NAME = "6233";
constexpr const char* kBAD_DESC = "6234";

void SetShown(engine::SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}
void SetText(engine::UILabel* l, const std::string& text) {
  if (l != nullptr) l->SetText(text);
}
void Effect(Vantor::kSOUND_EFFECT name) {
  Vantor::SoundManager::Instance().PlayEffect(Vantor::kBUNDLE::Effect, name);
}
void ToastLocked() {
  Effect(Vantor::kSOUND_EFFECT::Notopen);
  // When the pool gives no toast, the sound alone answers the touch.
  if (auto* toast = Vantor::PoolManager::Instance().Pop<Vantor::UIToast>())
    toast->Show(UICaseFileRecordEndingSlot::kTEXT_LOCKED, 0, false);
}
// Scene 7 with prefix "6233" makes "623307", read as text number 623307; with "6234" it makes
// 623407.
std::string BadText(const char* prefix, int scene) {
  return Text::Bundle(Text::Number(prefix + Text::Digits(scene, 2)));
}
}  // namespace

// ---- ending card ----

void UICaseFileRecordEndingSlot::UpdateUI(const Vantor::ENDING_SEQ_DATA& row) {
  // The row and the collected flag come first because UpdateTexture reads both.
  m_Data = row;
  m_bCollected = DataManager::Instance().HasCompleteStory(row.INDEX);
  SetText(m_LabelOfNum, Text::Bundle(kTEXT_NUM, {std::to_string(row.SCEN_NUMBER)}));
  UpdateTexture();
  SetShown(m_RootOfLock, !m_bCollected);
  UpdateSharedButton(m_bCollected);
  const auto& name = CaseFileServices::Get().endingName;
  // A collected ending still shows the unknown name when no endingName hook is set.
  SetText(m_LabelOfName, m_bCollected && name ? name(row.SCEN_NUMBER) : Text::Bundle(kTEXT_UNKNOWN));
  CacheGameObject()->SetActive(true);
}

void UICaseFileRecordEndingSlot::UpdateTexture() {
  if (m_Texture == nullptr || !m_Data) return;
  // Scene 4 gives ENDING_04 once collected and ENDING_04_LOCK before.
  const std::string path =
      "Textures/Record/ENDING_" + Text::Digits(m_Data->SCEN_NUMBER, 2) + (m_bCollected ? "" : "_LOCK");
  Vantor::SetPicture(m_Texture, Vantor::LoadBundlePicture(Vantor::kBUNDLE::Record, path));
}

void UICaseFileRecordEndingSlot::UpdateSharedButton(bool active) { SetShown(m_RootOfShare, active); }

void UICaseFileRecordEndingSlot::OnBtn() {
  if (!m_Data) return;
  if (!m_bCollected) {
    ToastLocked();
    return;
  }
  // Copied, and captured by value, because the fade's callback may run after this card is disposed
  // and m_Data reset.
  const Vantor::ENDING_SEQ_DATA row = *m_Data;
  GameManager::Instance().Push<UIFade>(Constants::kPREFAB_UI_FADE, [row] {
    Effect(Vantor::kSOUND_EFFECT::open);
    auto* illust = GameManager::Instance().Push<UICaseFileIllust>(Constants::kPREFAB_UI_CASE_FILE_ILLUST);
    if (illust != nullptr) illust->UpdateUI(row);
  });
}

void UICaseFileRecordEndingSlot::OnBtnReplay() {
  if (!m_Data || !m_bCollected) return;
  const auto& s = CaseFileServices::Get();
  // The row's INDEX, not its scene number, names the story to replay. If the hook is unset or
  // returns false, the lobby and the case file stay as they are.
  if (!s.endingReplay || !s.endingReplay(m_Data->INDEX)) return;
  if (s.hideLobby) s.hideLobby();
  GameManager::Instance().Pop<UICaseFile>();
}

void UICaseFileRecordEndingSlot::DisposeObject() {
  // Cleared so that a card waiting in the pool does not hold on to its picture.
  if (m_Texture != nullptr) m_Texture->SetMainTexture(nullptr);
  if (m_TextureOfHiddenLock != nullptr) m_TextureOfHiddenLock->SetMainTexture(nullptr);
  // An empty m_Data makes both touch handlers return at once, whatever m_bCollected still says.
  m_Data.reset();
  VtObject::DisposeObject();
  Vantor::PoolManager::Instance().Push<UICaseFileRecordEndingSlot>(this);
}

// ---- bad-ending card ----

void UICaseFileRecordBadEndingSlot::UpdateUI(const Vantor::BAD_ENDING_DATA& row) {
  m_Data = row;
  m_bCollected = DataManager::Instance().HasCompleteStory(row.BAD_INDEX);
  SetText(m_LabelOfNum,
          Text::Bundle(UICaseFileRecordEndingSlot::kTEXT_NUM, {std::to_string(row.SCEN_NUMBER)}));
  SetText(m_LabelOfName, m_bCollected ? BadText(kBAD_NAME, row.SCEN_NUMBER)
                                      : Text::Bundle(UICaseFileRecordEndingSlot::kTEXT_UNKNOWN));
  // Both roots are set on every fill, so a reused card cannot keep the lock state of its last row.
  SetShown(m_RootOfLock, !m_bCollected);
  SetShown(m_RootOfUnlock, m_bCollected);
  CacheGameObject()->SetActive(true);
}

void UICaseFileRecordBadEndingSlot::OnBtn() {
  if (!m_Data) return;
  if (!m_bCollected) {
    ToastLocked();
    return;
  }
  Effect(Vantor::kSOUND_EFFECT::open);
  // The callback carries its own copy of the row, so the popup does not depend on this card.
  const Vantor::BAD_ENDING_DATA row = *m_Data;
  GameManager::Instance().Push<UICaseFileRecordBadEndingPopup>(
      Constants::kPREFAB_UI_CASE_FILE_BAD_ENDING_POPUP,
      std::function<void(UICaseFileRecordBadEndingPopup*)>(
          [row](UICaseFileRecordBadEndingPopup* popup) { popup->UpdateUI(row); }),
      nullptr);
}

void UICaseFileRecordBadEndingSlot::DisposeObject() {
  m_Data.reset();
  VtObject::DisposeObject();
  Vantor::PoolManager::Instance().Push<UICaseFileRecordBadEndingSlot>(this);
}

// ---- bad-ending popup ----

void UICaseFileRecordBadEndingPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
}

void UICaseFileRecordBadEndingPopup::UpdateUI(const Vantor::BAD_ENDING_DATA& row) {
  if (DataManager::Instance().HasCompleteStory(row.BAD_INDEX))
    SetText(m_LabelOfName, BadText(kBAD_NAME, row.SCEN_NUMBER));
  SetText(m_LabelOfDesc, BadText(kBAD_DESC, row.SCEN_NUMBER));
  if (m_SpriteOfChar != nullptr) {
    m_SpriteOfChar->SetSpriteName("bad_char_" + std::to_string(row.CHAR_CODE));
    // Has to follow SetSpriteName, as it sizes the widget to the sprite then in place.
    m_SpriteOfChar->MakePixelPerfect();
  }
}

void UICaseFileRecordBadEndingPopup::OnEscapeEvent() {
  GameManager::Instance().Pop<UICaseFileRecordBadEndingPopup>();
}
