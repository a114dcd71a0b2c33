/*
 * Runs the case file as a frame around separately pushed layers: one page for the current tab,
 * plus a film strip that accompanies the profile and photo pages but not the record page.
 * Initialization opens the profile tab, ShowTab swaps pages, and DisposeObject takes all the
 * layers down. m_Tab must name the page that is open, because DisposeUI decides by it what to pop.
 */
#include "client/screens/casefile/ui_case_file.h"

#include "client/core/game_manager.h"
#include "client/data/constants.h"
#include "client/screens/casefile/ui_case_file_film.h"
#include "client/screens/casefile/ui_case_file_photo.h"
#include "client/screens/casefile/ui_case_file_profile.h"
#include "client/screens/casefile/ui_case_file_record.h"
#include "client/screens/hub/hub_hooks.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFile, "UICaseFile")

using Vantor::Constants;
using Vantor::GameManager;

void UICaseFile::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  m_Tab = kTab::Profile;
  auto& gm = GameManager::Instance();
  PushPage(kTab::Profile);
  gm.Push<UICaseFileFilm>(Constants::kPREFAB_UI_CASE_FILE_FILM);
  // Sent after the push, so that the strip exists to receive it.
  gm.Notify<UICaseFileFilm>(UICaseFileFilm::kNOTIFY::ShowProfile);
  UpdateTabButtons();
  if (auto& tutorial = Vantor::GetHubHooks().playTutorial) tutorial("CaseFile");
}

void UICaseFile::DisposeObject() {
  auto& gm = GameManager::Instance();
  // Pops all three page types without consulting m_Tab, so closing does not depend on which tab
  // was open.
  gm.Pop<UICaseFileProfile>();
  gm.Pop<UICaseFilePhoto>();
  gm.Pop<UICaseFileRecord>();
  gm.Pop<UICaseFileFilm>();
  VtLayer::DisposeObject();
}

void UICaseFile::PushPage(kTab tab) {
  auto& gm = GameManager::Instance();
  switch (tab) {
    case kTab::Profile:
      gm.Push<UICaseFileProfile>(Constants::kPREFAB_UI_CASE_FILE_PROFILE);
      break;
    case kTab::Photo:
      gm.Push<UICaseFilePhoto>(Constants::kPREFAB_UI_CASE_FILE_PHOTO);
      break;
    case kTab::Record:
      gm.Push<UICaseFileRecord>(Constants::kPREFAB_UI_CASE_FILE_RECORD);
      break;
  }
}

void UICaseFile::ShowTab(kTab tab) {
  if (tab == m_Tab) return;
  // Must run before m_Tab changes, since it closes the page that m_Tab still names.
  DisposeUI();
  m_Tab = tab;
  auto& gm = GameManager::Instance();
  switch (tab) {
    case kTab::Record:
      gm.Pop<UICaseFileFilm>();
      PushPage(kTab::Record);
      break;
    case kTab::Photo:
      PushPage(kTab::Photo);
      gm.Notify<UICaseFileFilm>(UICaseFileFilm::kNOTIFY::ShowPhoto);
      break;
    case kTab::Profile:
      PushPage(kTab::Profile);
      gm.Notify<UICaseFileFilm>(UICaseFileFilm::kNOTIFY::ShowProfile);
      break;
  }
  UpdateTabButtons();
}

void UICaseFile::DisposeUI() {
  auto& gm = GameManager::Instance();
  switch (m_Tab) {
    case kTab::Profile:
      gm.Pop<UICaseFileProfile>();
      break;
    case kTab::Photo:
      gm.Pop<UICaseFilePhoto>();
      break;
    case kTab::Record:
      gm.Pop<UICaseFileRecord>();
      // Entering the record tab removed the strip. It is put back here, before ShowTab notifies it
      // about the new page.
      gm.Push<UICaseFileFilm>(Constants::kPREFAB_UI_CASE_FILE_FILM);
      break;
  }
}

void UICaseFile::UpdateTabButtons() {
  for (std::size_t i = 0; i < m_SpritesOfTab.size(); ++i) {
    if (m_SpritesOfTab[i] == nullptr) continue;
    // Compares by position, so the sprites must be stored in kTab order; tabs not selected are
    // dimmed to 0.45 alpha.
    m_SpritesOfTab[i]->color.a = static_cast<int>(i) == static_cast<int>(m_Tab) ? 1.0F : 0.45F;
  }
}

void UICaseFile::OnEscapeEvent() { GameManager::Instance().Pop<UICaseFile>(); }
