#pragma once
// UICaseFile: the lobby's archive screen with three tabs: profiles and photos, each with the film
// strip of thumbnails above its page, and the record of endings, which has the whole screen.

#include "client/core/enum_names.h"
#include "client/core/vt_object.h"
#include "platform/ui/sprite.h"

class UICaseFile : public Vantor::VtLayer {
 public:
  VT_MEMBER_ENUM(kTab, Profile, Photo, Record)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_SpritesOfTab", &UICaseFile::m_SpritesOfTab);
    t.Handler("OnBtnProfile", &UICaseFile::OnBtnProfile);
    t.Handler("OnBtnPhoto", &UICaseFile::OnBtnPhoto);
    t.Handler("OnBtnRecord", &UICaseFile::OnBtnRecord);
    t.Handler("OnTouchClose", &UICaseFile::OnEscapeEvent);
  }

  // Opens on the profiles; then the case file's tutorial.
  void Initialization() override;
  // Takes the shown page and the film strip with it.
  void DisposeObject() override;
  void ShowTab(kTab tab);
  void OnBtnProfile() { ShowTab(kTab::Profile); }
  void OnBtnPhoto() { ShowTab(kTab::Photo); }
  void OnBtnRecord() { ShowTab(kTab::Record); }
  // Pops the shown page; leaving the record puts the film strip back.
  void DisposeUI();
  void OnEscapeEvent() override;

  [[nodiscard]] kTab Tab() const { return m_Tab; }

 private:
  void PushPage(kTab tab);
  void UpdateTabButtons();

  kTab m_Tab = kTab::Profile;
  // The tab buttons' backgrounds, lit for the shown tab (in kTab order).
  std::vector<engine::UISprite*> m_SpritesOfTab;
};
