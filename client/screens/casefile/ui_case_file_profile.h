#pragma once
// UICaseFileProfile: the profile page of the character selected in the film strip: portrait,
// name, age, sex and job, the intimacy gauge, and what the others say of them. The player's own
// character shows the nickname (with the rename button) instead of a name and has no intimacy.

#include <vector>

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

class UICaseFileFilmSlot;
class UICaseFileIntimacy;
class UICaseFileProfileComment;

class UICaseFileProfile : public Vantor::VtLayer {
 public:
  static constexpr int kCOMMENT_SLOT_HEIGHT = 200;
  // The player's own character.
  static constexpr int kSEHUI = 1;
  // Local text of an empty nickname; bundle text of the rename question.
  static constexpr int kTEXT_NO_NICK = 1;
  static constexpr int kTEXT_RENAME = 51015;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_TextureOfThumbnail", &UICaseFileProfile::m_TextureOfThumbnail);
    t.Field("m_LabelOfName", &UICaseFileProfile::m_LabelOfName);
    t.Field("m_LabelOfAge", &UICaseFileProfile::m_LabelOfAge);
    t.Field("m_LabelOfSex", &UICaseFileProfile::m_LabelOfSex);
    t.Field("m_LabelOfJob", &UICaseFileProfile::m_LabelOfJob);
    t.Field("m_RootOfEditNick", &UICaseFileProfile::m_RootOfEditNick);
    t.Field("m_RootOfEpisode", &UICaseFileProfile::m_RootOfEpisode);
    t.Field("m_RootOfTip", &UICaseFileProfile::m_RootOfTip);
    t.Field("m_SpriteOfEpisodeFace", &UICaseFileProfile::m_SpriteOfEpisodeFace);
    t.Field("m_CaseFileIntimacy", &UICaseFileProfile::m_CaseFileIntimacy);
    t.Field("m_TransOfComment", &UICaseFileProfile::m_TransOfComment);
    t.Handler("OnBtnRename", &UICaseFileProfile::OnBtnRename);
    t.Handler("OnTouchEpisode", &UICaseFileProfile::OnTouchEpisode);
  }

  void Initialization() override;
  void DisposeObject() override;
  void UpdateUI(const UICaseFileFilmSlot& slot);
  void UpdateNick();
  void UpdateComment(const std::vector<Vantor::PROFILE_COMMENT_DATA>& list);
  void UpdateEpisodeButton();
  void OnBtnRename();
  void OnTouchEpisode();
  // The back key closes the page and the case file.
  void OnEscapeEvent() override;

  [[nodiscard]] int CharCode() const { return m_CharCode; }
  [[nodiscard]] const std::vector<UICaseFileProfileComment*>& Comments() const { return m_List; }
  [[nodiscard]] static std::string Text(const engine::UILabel* l) { return l != nullptr ? l->text() : ""; }
  [[nodiscard]] std::string Name() const { return Text(m_LabelOfName); }
  [[nodiscard]] std::string Age() const { return Text(m_LabelOfAge); }
  [[nodiscard]] std::string Sex() const { return Text(m_LabelOfSex); }
  [[nodiscard]] std::string Job() const { return Text(m_LabelOfJob); }
  [[nodiscard]] UICaseFileIntimacy* Intimacy() const { return m_CaseFileIntimacy; }
  [[nodiscard]] engine::UITexture* Thumbnail() const { return m_TextureOfThumbnail; }
  [[nodiscard]] bool IsRenameShown() const {
    return m_RootOfEditNick != nullptr && m_RootOfEditNick->activeSelf();
  }
  [[nodiscard]] bool IsEpisodeShown() const {
    return m_RootOfEpisode != nullptr && m_RootOfEpisode->activeSelf();
  }

 private:
  void DisposeComments();

  int m_CharCode = 0;
  engine::UITexture* m_TextureOfThumbnail = nullptr;
  engine::UILabel* m_LabelOfName = nullptr;
  engine::UILabel* m_LabelOfAge = nullptr;
  engine::UILabel* m_LabelOfSex = nullptr;
  engine::UILabel* m_LabelOfJob = nullptr;
  engine::SceneObject* m_RootOfEditNick = nullptr;
  engine::SceneObject* m_RootOfEpisode = nullptr;
  engine::SceneObject* m_RootOfTip = nullptr;
  engine::UISprite* m_SpriteOfEpisodeFace = nullptr;
  UICaseFileIntimacy* m_CaseFileIntimacy = nullptr;
  engine::SceneObject* m_TransOfComment = nullptr;
  std::vector<UICaseFileProfileComment*> m_List;
};
