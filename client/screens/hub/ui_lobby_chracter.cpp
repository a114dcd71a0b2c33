/*
 * Stands the chosen character in the lobby and keeps its speech bubble in step with saved
 * preferences. Each show or refresh first settles which character is meant, then dresses it, then
 * opens or closes the bubble; the later steps read the index set by the first. Whether the bubble
 * is open lives in one preference shared by all characters, while the explanation shown after
 * closing it is remembered per character.
 */
#include "client/screens/hub/ui_lobby_chracter.h"

#include <fmt/format.h>

#include "client/core/game_manager.h"
#include "client/core/preference_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/table_loader.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UILobbyChracter, "UILobbyChracter")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::PreferenceManager;

void UILobbyChracter::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = false;
  TopCheckable = false;
  m_CharacterConstants = Vantor::ResourceManager::Instance().LoadBundle<Vantor::CharacterConstants>(
      Vantor::kBUNDLE::Object, "Object/CharacterConstants", ".asset");
  m_ListToolTip.clear();
  DataManager::Instance().ParseToData(m_ListToolTip, "Scripts/TOOLTIP", ".json");
}

void UILobbyChracter::Show() {
  VtLayer::Show();
  UpdateUI();
}

void UILobbyChracter::UpdateUI() {
  m_CharacterIndex = DataManager::Instance().UserData().LOBBY_CHAR_INDEX;
  // Saved values 0 and 1 both follow the night flag: a saved 0 becomes 2 at night and 1 otherwise.
  // Any other value, such as 5, is kept as it is.
  if (m_CharacterIndex == 0 || m_CharacterIndex == 1) m_CharacterIndex = GetSehuiIndex();
  UpdateCostume();
  if (PreferenceManager::Instance().LoadInt(kTOOLTIP_KEY, static_cast<int>(kTIP::Enable)) ==
      static_cast<int>(kTIP::Enable)) {
    OnTouchRefreshTip();
  } else {
    // Closing also runs on a plain show, so a character whose close key is still unset gets its
    // explanation here without a touch.
    OnTouchCloseTip();
  }
}

int UILobbyChracter::GetSehuiIndex() const {
  return DataManager::Instance().IsNightSehui() ? kNIGHT_CHARACTER : 1;
}

void UILobbyChracter::UpdateCostume() {
  const auto& dm = DataManager::Instance();
  int costume = 0;
  if (m_CharacterIndex == kNIGHT_CHARACTER) {
    // The night look has one fixed costume, so the saved outfit is ignored.
    costume = Constants::kCOSTUME_SEHUI2;
  } else {
    costume = dm.UserData().LOBBY_CHAR_CLOTH_INDEX;
    // An outfit of 0 means none is saved: the first clothes row of this character in slot 1 is
    // worn instead.
    if (costume == 0) {
      for (const auto& row : dm.m_ListOfClothesData) {
        if (row.CHAR_CODE == m_CharacterIndex && row.SLOT == 1) {
          costume = row.INDEX;
          break;
        }
      }
    }
  }
  // Recorded before the texture check, so CostumeIndex() answers even when no body texture is
  // bound.
  m_CostumeIndex = costume;
  if (m_TextureOfBody == nullptr) return;
  Vantor::SetPicture(m_TextureOfBody, nullptr);
  Vantor::SetPicture(
      m_TextureOfBody,
      Vantor::LoadBundlePicture(Vantor::kBUNDLE::Costume, "Textures/Costume/" + std::to_string(costume)));
}

void UILobbyChracter::OnTouchRefreshTip() {
  PreferenceManager::Instance().SaveInt(kTOOLTIP_KEY, static_cast<int>(kTIP::Enable));
  if (m_Tip != nullptr) m_Tip->SetActive(true);
  UpdateTip();
}

// Characters 1 and 2 always use level 0 rows; the others use their current intimacy level. The
// first row matching both character and level supplies the range from which a random line is
// drawn.
void UILobbyChracter::UpdateTip() {
  const int level = (m_CharacterIndex == 1 || m_CharacterIndex == kNIGHT_CHARACTER)
                        ? 0
                        : DataManager::Instance().GetCurrentIntimacyLevel(m_CharacterIndex);
  for (const auto& row : m_ListToolTip) {
    if (row.CHAR_CODE != m_CharacterIndex || row.INTIMACY_LV != level) continue;
    if (m_LabelTip != nullptr) {
      m_LabelTip->SetText(
          Vantor::TextManager::Instance().GetRandomBundleText(row.STRING_START, row.STRING_END));
    }
    return;
  }
  // With no matching row there is nothing to say, so the bubble is closed again, which also turns
  // the saved preference back to Disable.
  OnTouchCloseTip();
}

// Character 3 gives "ToopTipClose3". The spelling is part of the saved key; changing it would make
// the explanation appear again for everyone.
std::string UILobbyChracter::CloseKey(int character) {
  return fmt::format(fmt::runtime(kTOOLTIP_CLOSE_KEY), character);
}

void UILobbyChracter::OnTouchCloseTip() {
  auto& prefs = PreferenceManager::Instance();
  prefs.SaveInt(kTOOLTIP_KEY, static_cast<int>(kTIP::Disable));
  if (m_Tip != nullptr) m_Tip->SetActive(false);
  const std::string key = CloseKey(m_CharacterIndex);
  if (prefs.LoadInt(key, 0) != 0) return;
  prefs.SaveInt(key, 1);
  auto* popup = Vantor::GameManager::Instance().GetObject<Vantor::UIBasePopup>();
  if (popup == nullptr) return;
  popup->UpdateConfirmButton(Constants::kTEXT_CONFIRM, false, {});
  popup->UpdateUI(kTEXT_TIP_CLOSED, true);
}

void UILobbyChracter::SetTouchable(bool on) {
  if (m_BoxCollider != nullptr) m_BoxCollider->SetEnabled(on);
}

void UILobbyChracter::Notify(const Vantor::NotifyCode& code) {
  // A code from another enum yields no value and is ignored.
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  switch (*c) {
    case kNOTIFY::Refresh:
      // Must be saved before UpdateUI, which reads it; otherwise a bubble closed earlier would
      // stay closed after a refresh.
      PreferenceManager::Instance().SaveInt(kTOOLTIP_KEY, static_cast<int>(kTIP::Enable));
      UpdateUI();
      break;
    case kNOTIFY::EnableTutorialMode:
      SetTouchable(false);
      // The bubble is forced open for the tutorial. Leaving the tutorial only restores the
      // collider, so the bubble stays open.
      OnTouchRefreshTip();
      break;
    case kNOTIFY::DisableTutorialMode:
      SetTouchable(true);
      break;
  }
}
