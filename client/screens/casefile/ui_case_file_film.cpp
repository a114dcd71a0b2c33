/*
 * Builds the case file's film strip from pooled slots and keeps one of them selected. A notify
 * code clears the strip, reads the script for profiles or photos and takes a slot for each entry,
 * handing it a callback into this layer. The first slot is then pressed as a tap would, so the
 * opening selection and later ones share one path: slot, callback, selection, page. The page is
 * looked up at that moment, so it has to be up before the notify for the first entry to show.
 */
#include "client/screens/casefile/ui_case_file_film.h"

#include <algorithm>
#include <string>

#include "client/bridges/achievement_manager.h"
#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/preference_manager.h"
#include "client/data/achievement_rules.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/game_enums.h"
#include "client/screens/casefile/casefile_services.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/profile_achieve_data.h"
#include "client/screens/casefile/ui_case_file_film_slot.h"
#include "client/screens/casefile/ui_case_file_photo.h"
#include "client/screens/casefile/ui_case_file_profile.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFileFilm, "UICaseFileFilm")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::GameManager;
using Vantor::PoolManager;

void UICaseFileFilm::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = false;
  TopCheckable = false;
  auto& pools = PoolManager::Instance();
  // An existing pool is kept, so opening the strip again does not create a second one.
  if (!pools.HasType<UICaseFileFilmSlot>())
    pools.Create<UICaseFileFilmSlot>(Constants::kPREFAB_UI_CASE_FILE_FILM_SLOT, 1);
}

// A code of another enum type yields nothing and leaves the strip as it is, because the check
// comes before the clearing.
void UICaseFileFilm::Notify(const Vantor::NotifyCode& code) {
  const auto c = code.To<kNOTIFY>();
  if (!c) return;
  DisposeUI();
  if (*c == kNOTIFY::ShowProfile) {
    CreateProfileSlot();
  } else {
    CreatePhotoSlot();
  }
}

void UICaseFileFilm::DisposeObject() {
  DisposeUI();
  VtLayer::DisposeObject();
}

// Records the slot in m_List, which is how DisposeUI later finds it. Null means the pool gave
// none, and the callers then stop building with the slots they have.
UICaseFileFilmSlot* UICaseFileFilm::TakeSlot(const std::string& name) {
  engine::Transform* parent = m_Grid != nullptr ? &m_Grid->transform() : CacheTransform();
  UICaseFileFilmSlot* slot = PoolManager::Instance().Pop<UICaseFileFilmSlot>(parent);
  if (slot == nullptr) return nullptr;
  slot->gameObject().SetName(name);
  m_List.push_back(slot);
  return slot;
}

void UICaseFileFilm::CreateProfileSlot() {
  std::vector<Vantor::PROFILE_DATA> profiles;
  DataManager::Instance().ParseToData(profiles, "Scripts/PROFILE", ".json");
  engine::Ref<UICaseFileFilm> self(this);
  // Goes by the character enum and not by the script rows: a character without a row still gets a
  // slot, with an empty profile, and its page then shows no comments.
  for (const auto& entry : engine::EnumInfo<Vantor::kCHARACTER>().entries()) {
    const int code = static_cast<int>(entry.value);
    std::optional<Vantor::PROFILE_DATA> profile;
    const auto it = std::find_if(profiles.begin(), profiles.end(),
                                 [code](const Vantor::PROFILE_DATA& p) { return p.CHAR_CODE == code; });
    if (it != profiles.end()) profile = *it;
    UICaseFileFilmSlot* slot = TakeSlot(Vantor::CaseFileText::Digits(code, 2));
    if (slot == nullptr) break;
    slot->UpdateCharacter(code, std::move(profile), [self](UICaseFileFilmSlot& s) {
      if (self) self->OnSelectedProfile(s);
    });
  }
  Settle();
}

void UICaseFileFilm::CreatePhotoSlot() {
  std::vector<Vantor::CUTSCENE_PHOTO_DATA> photos;
  DataManager::Instance().ParseToData(photos, "Scripts/CUTSCENE_PHOTO", ".json");
  engine::Ref<UICaseFileFilm> self(this);
  for (const Vantor::CUTSCENE_PHOTO_DATA& row : photos) {
    UICaseFileFilmSlot* slot = TakeSlot(Vantor::CaseFileText::Digits(row.INDEX, 3));
    if (slot == nullptr) break;
    slot->UpdateCutScene(row, [self](UICaseFileFilmSlot& s) {
      if (self) self->OnSelectedPhoto(s);
    });
  }
  Settle();
}

void UICaseFileFilm::Settle() {
  if (m_ScrollView != nullptr) m_ScrollView->ResetPosition();
  if (m_Grid != nullptr) m_Grid->Reposition();
  if (m_List.empty()) return;
  // The first slot of the strip, whichever kind it holds.
  UICaseFileFilmSlot* first = m_List.front();
  // Goes through OnBtn, so a rebuild also plays the film sound.
  first->OnBtn();
}

void UICaseFileFilm::OnSelectedProfile(UICaseFileFilmSlot& slot) {
  // Pressing the selected slot again does nothing. The test compares addresses, so DisposeUI must
  // clear the selection: a reused slot at the same address would otherwise pass for already
  // selected.
  if (m_SelectedSlot == &slot) return;
  if (m_SelectedSlot != nullptr) m_SelectedSlot->Select(false);
  m_SelectedSlot = &slot;
  slot.Select(true);
  if (auto* page = GameManager::Instance().GetObject<UICaseFileProfile>()) page->UpdateUI(slot);
  CheckAchievement(slot);
}

void UICaseFileFilm::OnSelectedPhoto(UICaseFileFilmSlot& slot) {
  if (m_SelectedSlot == &slot) return;
  if (m_SelectedSlot != nullptr) m_SelectedSlot->Select(false);
  m_SelectedSlot = &slot;
  slot.Select(true);
  if (auto* page = GameManager::Instance().GetObject<UICaseFilePhoto>();
      page != nullptr && slot.GetPhotoData())
    page->UpdateUI(*slot.GetPhotoData());
}

void UICaseFileFilm::CheckAchievement(const UICaseFileFilmSlot& slot) {
  auto& prefs = Vantor::PreferenceManager::Instance();
  auto record = prefs.Load<Vantor::PROFILE_ACHIEVE_DATA>(Vantor::PreferenceManager::kTYPE::None);
  const int code = slot.GetIndex();
  if (std::find(record.COMPLETE.begin(), record.COMPLETE.end(), code) != record.COMPLETE.end()) return;
  // A code is added once, so the size counts different profiles: with 1 and 2 stored, opening 5
  // reports a count of 3, while opening 2 again has already returned above.
  record.COMPLETE.push_back(code);
  prefs.Save(record, Vantor::PreferenceManager::kTYPE::None);
  // Reported each time a new profile is read; the rule decides when every one has been.
  if (auto& report = Vantor::CaseFileServices::Get().reportAchievement) {
    for (const Vantor::kACHIEVEMENT a :
         Vantor::AchievementRules::ProfileOpened(static_cast<int>(record.COMPLETE.size())))
      report(a);
  }
}

void UICaseFileFilm::DisposeUI() {
  m_SelectedSlot = nullptr;
  // The list is emptied before the slots are disposed of, so m_List never holds one that is
  // already back in the pool.
  const std::vector<UICaseFileFilmSlot*> slots = std::move(m_List);
  m_List.clear();
  for (UICaseFileFilmSlot* slot : slots) slot->DisposeObject();
}
