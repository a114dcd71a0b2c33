#pragma once
// UICaseFilePhoto: the photo page of the case file: the cut-scene picture selected in the film
// strip with its number and comment, or question marks while it was never seen.

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "platform/ui/label.h"
#include "platform/ui/texture.h"

class UICaseFilePhoto : public Vantor::VtLayer {
 public:
  // Bundle texts: an unseen photo's name and comment, a photo's number.
  static constexpr int kTEXT_UNKNOWN = 623200;
  static constexpr int kTEXT_NAME = 622002;

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_Texture", &UICaseFilePhoto::m_Texture);
    t.Field("m_LabelOfName", &UICaseFilePhoto::m_LabelOfName);
    t.Field("m_LabelOfComment", &UICaseFilePhoto::m_LabelOfComment);
  }

  void Initialization() override;
  void DisposeObject() override;
  void UpdateUI(const Vantor::CUTSCENE_PHOTO_DATA& data);
  // The back key closes the page and the case file.
  void OnEscapeEvent() override;

  [[nodiscard]] std::string Name() const { return m_LabelOfName != nullptr ? m_LabelOfName->text() : ""; }
  [[nodiscard]] std::string Comment() const {
    return m_LabelOfComment != nullptr ? m_LabelOfComment->text() : "";
  }
  [[nodiscard]] bool IsPictureShown() const {
    return m_Texture != nullptr && m_Texture->gameObject().activeSelf() &&
           m_Texture->mainTexture() != nullptr;
  }

 private:
  engine::UITexture* m_Texture = nullptr;
  engine::UILabel* m_LabelOfName = nullptr;
  engine::UILabel* m_LabelOfComment = nullptr;
};
