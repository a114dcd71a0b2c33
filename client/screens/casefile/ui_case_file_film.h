#pragma once
// UICaseFileFilm: the case file's film strip, a row of thumbnails: every character for the
// profile tab, every cut-scene photo for the photo tab. Selecting one fills the page below it;
// the first is selected whenever the strip is rebuilt.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/grid.h"
#include "platform/ui/scroll_view.h"

class UICaseFileFilmSlot;

class UICaseFileFilm : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kNOTIFY, ShowProfile, ShowPhoto)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_Grid", &UICaseFileFilm::m_Grid);
    t.Field("m_ScrollView", &UICaseFileFilm::m_ScrollView);
  }

  // Takes no back key and never counts as the top layer.
  void Initialization() override;
  void Notify(const Vantor::NotifyCode& code) override;
  void Notify(kNOTIFY code) { Notify(Vantor::NotifyCode(code)); }
  void DisposeObject() override;

  void CreateProfileSlot();
  void CreatePhotoSlot();
  void OnSelectedProfile(UICaseFileFilmSlot& slot);
  void OnSelectedPhoto(UICaseFileFilmSlot& slot);
  // Notes the character's profile as read; once every one was, the achievement.
  void CheckAchievement(const UICaseFileFilmSlot& slot);
  // Every slot back to the pool; nothing selected.
  void DisposeUI();

  [[nodiscard]] const std::vector<UICaseFileFilmSlot*>& Slots() const { return m_List; }
  [[nodiscard]] UICaseFileFilmSlot* Selected() const { return m_SelectedSlot; }

 private:
  UICaseFileFilmSlot* TakeSlot(const std::string& name);
  void Settle();

  std::vector<UICaseFileFilmSlot*> m_List;
  UICaseFileFilmSlot* m_SelectedSlot = nullptr;
  engine::UIGrid* m_Grid = nullptr;
  engine::UIScrollView* m_ScrollView = nullptr;
};
