#pragma once
// UIReviewPopup: a character asks the player to rate the game. Yes records the review on the
// backend and then opens the store page; No and the back key only close it, so it may ask again
// on a later lobby visit. A failed request leaves it open, store page unopened, to try again.

#include <functional>
#include <memory>
#include <string>

#include "client/core/vt_object.h"
#include "client/data/content_records.h"
#include "client/data/server_records.h"
#include "platform/ui/label.h"
#include "platform/ui/texture.h"

class UIReviewPopup : public Vantor::VtLayer {
 public:
  struct Services {
    // Records the review; `done` runs only when the answer has been merged.
    std::function<void(std::function<void()> done)> reqReview;
    std::function<bool(const std::string& url)> openUrl;
    // A uniformly drawn integer from lo to hi inclusive.
    std::function<int(int lo, int hi)> random;
  };

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Field("m_Texture", &UIReviewPopup::m_Texture);
    t.Field("m_Label", &UIReviewPopup::m_Label);
    t.Field("m_LabelYesButton", &UIReviewPopup::m_LabelYesButton);
    t.Field("m_LabelNoButton", &UIReviewPopup::m_LabelNoButton);
    t.Handler("OnBtnReview", &UIReviewPopup::OnBtnReview);
    t.Handler("OnBtnClose", &UIReviewPopup::OnBtnClose);
  }

  static Services& DefaultServices();

  // Takes the back key, the store page from the server data and one request of the REVIEW table.
  void Initialization() override;
  void OnEscapeEvent() override;

  void OnBtnReview();
  void OnBtnClose() { OnEscapeEvent(); }
  // The request as shown: the message, the two button labels and the character's picture.
  void ShowRequest(const std::string& message, const std::string& yes, const std::string& no,
                   std::shared_ptr<const engine::Image> picture);

  [[nodiscard]] int CharCode() const { return m_CharCode; }
  [[nodiscard]] std::string Message() const { return m_Label != nullptr ? m_Label->text() : ""; }
  [[nodiscard]] bool HasPicture() const { return m_Texture != nullptr && m_Texture->mainTexture() != nullptr; }

  Services m_Services = DefaultServices();

 private:
  void Fill(const Vantor::REVIEW_DATA& row);

  engine::UITexture* m_Texture = nullptr;
  engine::UILabel* m_Label = nullptr;
  engine::UILabel* m_LabelYesButton = nullptr;
  engine::UILabel* m_LabelNoButton = nullptr;
  Vantor::PlatformData m_Data;
  int m_CharCode = 0;
  bool m_bClosing = false;
};
