#pragma once
// UISideStoryPopup: one side story's card. From a buyable slot it sells the story for keys, from an
// owned one it plays it through the story director or shows its illustration.

#include <string>

#include "client/core/vt_object.h"
#include "client/data/direction_records.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class UISideStoryPopup : public VtLayer {
 public:
  // Bundle texts of the purchase question and of the question before dropping another story.
  static constexpr int kTEXT_BUY_QUESTION = 51002;
  static constexpr int kTEXT_DROP_OTHER_STORY = 51030;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtLayer>();
    t.Field("m_SpriteOfThumbnail", &UISideStoryPopup::m_SpriteOfThumbnail);
    t.Field("m_LabelOfNo", &UISideStoryPopup::m_LabelOfNo);
    t.Field("m_LabelOfTitle", &UISideStoryPopup::m_LabelOfTitle);
    t.Field("m_LabelOfDesc", &UISideStoryPopup::m_LabelOfDesc);
    t.Field("m_LabelOfPrice", &UISideStoryPopup::m_LabelOfPrice);
    t.Field("m_RootOfPlayButton", &UISideStoryPopup::m_RootOfPlayButton);
    t.Field("m_RootOfBuyButton", &UISideStoryPopup::m_RootOfBuyButton);
    t.Field("m_PlayIcon", &UISideStoryPopup::m_PlayIcon);
    t.Field("m_UnlockIcon", &UISideStoryPopup::m_UnlockIcon);
    t.Handler("OnBtnBuy", &UISideStoryPopup::OnBtnBuy);
    t.Handler("OnBtnPlay", &UISideStoryPopup::OnBtnPlay);
    t.Handler("OnBtnView", &UISideStoryPopup::OnBtnView);
    t.Handler("OnBtnClose", &UISideStoryPopup::OnEscapeEvent);
  }

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;

  // The buy view for a buyable story, else the play view. The row must outlive the popup (the
  // director's side-story rows do).
  void UpdateUI(const DIRECTION_SEQ_DATA& row, bool buyView);

  void OnBtnBuy();
  void OnBtnPlay();
  void OnBtnView();

  [[nodiscard]] bool IsBuyView() const { return m_bBuyView; }
  [[nodiscard]] const DIRECTION_SEQ_DATA* Data() const { return m_Data; }
  [[nodiscard]] std::string Title() const { return m_LabelOfTitle != nullptr ? m_LabelOfTitle->text() : ""; }

 private:
  void ShowView(bool buyView);
  void Buy();
  void Play();

  engine::UISprite* m_SpriteOfThumbnail = nullptr;
  engine::UILabel* m_LabelOfNo = nullptr;
  engine::UILabel* m_LabelOfTitle = nullptr;
  engine::UILabel* m_LabelOfDesc = nullptr;
  engine::UILabel* m_LabelOfPrice = nullptr;
  engine::SceneObject* m_RootOfPlayButton = nullptr;
  engine::SceneObject* m_RootOfBuyButton = nullptr;
  engine::SceneObject* m_PlayIcon = nullptr;
  engine::SceneObject* m_UnlockIcon = nullptr;
  const DIRECTION_SEQ_DATA* m_Data = nullptr;
  bool m_bBuyView = false;
};

}  // namespace Vantor
