#pragma once
// UICaseFileFilmSlot: one thumbnail of the case file's film strip, pooled: a character (its
// picture lit while selected) or a cut-scene photo (locked until seen).

#include <functional>
#include <optional>

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

class UICaseFileFilmSlot : public Vantor::VtObject {
 public:
  using TouchCallback = std::function<void(UICaseFileFilmSlot&)>;
  static constexpr const char* kSPRITE_LOCK = "photo_lock";

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtObject>();
    t.Field("m_Sprite", &UICaseFileFilmSlot::m_Sprite);
    t.Field("m_Texture", &UICaseFileFilmSlot::m_Texture);
    t.Field("m_SpriteOfSelector", &UICaseFileFilmSlot::m_SpriteOfSelector);
    t.Handler("OnBtn", &UICaseFileFilmSlot::OnBtn);
  }

  void UpdateCharacter(int index, std::optional<Vantor::PROFILE_DATA> data, TouchCallback touchCallback);
  void UpdateCutScene(const Vantor::CUTSCENE_PHOTO_DATA& data, TouchCallback touchCallback);
  // A character's picture: "incident file_z_<code>_Enable" while selected, "_Disable" otherwise.
  void UpdateThumbnail(bool active);
  // A photo: its picture when seen, else the lock; the selector only on a seen photo.
  void UpdateCutScene(bool active);
  // Selects or deselects, as the slot's kind shows it.
  void Select(bool active);
  void OnBtn();
  [[nodiscard]] int GetIndex() const { return m_nIndex; }
  [[nodiscard]] const std::optional<Vantor::CUTSCENE_PHOTO_DATA>& GetPhotoData() const { return m_PhotoData; }
  [[nodiscard]] const std::optional<Vantor::PROFILE_DATA>& GetProfileData() const { return m_ProfileData; }
  [[nodiscard]] bool IsSelectorShown() const;
  [[nodiscard]] std::string SpriteName() const;
  [[nodiscard]] bool IsPictureShown() const;
  // Back to the pool.
  void DisposeObject() override;

 private:
  int m_nIndex = 0;
  std::optional<Vantor::PROFILE_DATA> m_ProfileData;
  std::optional<Vantor::CUTSCENE_PHOTO_DATA> m_PhotoData;
  TouchCallback m_TouchCallback;
  engine::UISprite* m_Sprite = nullptr;
  engine::UITexture* m_Texture = nullptr;
  engine::UISprite* m_SpriteOfSelector = nullptr;
};
