/*
 * Shows one film strip entry as either a character or a cut-scene photo, and passes presses on to
 * the strip. An update call with data sets the kind, stores the callback and draws the slot
 * unselected; a press then runs the callback, and the strip answers with Select, which redraws
 * according to the kind. Whether m_PhotoData is filled decides that kind, so the two data fields
 * are never filled together.
 */
#include "client/screens/casefile/ui_case_file_film_slot.h"

#include <string>

#include "client/core/pool_manager.h"
#include "client/core/sound_manager.h"
#include "client/data/data_manager.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFileFilmSlot, "UICaseFileFilmSlot")

namespace {
void SetShown(engine::UIWidget* w, bool on) {
  if (w != nullptr) w->gameObject().SetActive(on);
}
}  // namespace

void UICaseFileFilmSlot::UpdateCharacter(int index, std::optional<Vantor::PROFILE_DATA> data,
                                         TouchCallback touchCallback) {
  m_nIndex = index;
  m_ProfileData = std::move(data);
  m_PhotoData.reset();
  m_TouchCallback = std::move(touchCallback);
  // A pooled slot may last have shown a photo, whose texture would otherwise stay visible with the
  // character's sprite.
  SetShown(m_Texture, false);
  UpdateThumbnail(false);
  CacheGameObject()->SetActive(true);
}

void UICaseFileFilmSlot::UpdateCutScene(const Vantor::CUTSCENE_PHOTO_DATA& data,
                                        TouchCallback touchCallback) {
  // For a photo the index is CUT_NAME, not INDEX: it drives both the seen check and the picture
  // path, so 105 loads Textures/CutScene/105.
  m_nIndex = data.CUT_NAME;
  m_PhotoData = data;
  m_ProfileData.reset();
  m_TouchCallback = std::move(touchCallback);
  UpdateCutScene(false);
  CacheGameObject()->SetActive(true);
}

void UICaseFileFilmSlot::UpdateThumbnail(bool active) {
  SetShown(m_Sprite, true);
  if (m_Sprite != nullptr) {
    m_Sprite->SetSpriteName("incident file_z_" + Vantor::CaseFileText::Digits(m_nIndex, 2) +
                            (active ? "_Enable" : "_Disable"));
  }
  SetShown(m_SpriteOfSelector, active);
}

void UICaseFileFilmSlot::UpdateCutScene(bool active) {
  const bool seen = Vantor::DataManager::Instance().HasCutScene(m_nIndex);
  if (seen && m_Texture != nullptr) {
    // The thumbnail keeps its frame's size whatever the picture's.
    m_Texture->SetMainTexture(Vantor::LoadBundlePicture(Vantor::kBUNDLE::CutScene,
                                                        "Textures/CutScene/" + std::to_string(m_nIndex)));
  }
  SetShown(m_Texture, seen);
  SetShown(m_Sprite, !seen);
  if (!seen && m_Sprite != nullptr) m_Sprite->SetSpriteName(kSPRITE_LOCK);
  // An unseen photo can still be selected in the strip; it just shows no selector.
  SetShown(m_SpriteOfSelector, seen && active);
}

void UICaseFileFilmSlot::Select(bool active) {
  if (m_PhotoData) {
    UpdateCutScene(active);
  } else {
    UpdateThumbnail(active);
  }
}

void UICaseFileFilmSlot::OnBtn() {
  Vantor::SoundManager::Instance().PlayEffect(Vantor::kBUNDLE::Effect, Vantor::kSOUND_EFFECT::FilmChoice);
  if (m_TouchCallback) m_TouchCallback(*this);
}

bool UICaseFileFilmSlot::IsSelectorShown() const {
  return m_SpriteOfSelector != nullptr && m_SpriteOfSelector->gameObject().activeSelf();
}

std::string UICaseFileFilmSlot::SpriteName() const {
  return m_Sprite != nullptr && m_Sprite->gameObject().activeSelf() ? m_Sprite->spriteName() : "";
}

bool UICaseFileFilmSlot::IsPictureShown() const {
  return m_Texture != nullptr && m_Texture->gameObject().activeSelf() && m_Texture->mainTexture() != nullptr;
}

void UICaseFileFilmSlot::DisposeObject() {
  m_TouchCallback = {};
  m_ProfileData.reset();
  m_PhotoData.reset();
  if (m_Texture != nullptr) m_Texture->SetMainTexture(nullptr);
  VtObject::DisposeObject();
  // The push comes last, because from then on the slot may be handed out again; callback, data and
  // picture are cleared before it so that nothing of the old entry carries over.
  Vantor::PoolManager::Instance().Push<UICaseFileFilmSlot>(this);
}
