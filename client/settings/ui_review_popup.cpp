/*
 * Picks one request row, shows it with the character's picture, and sends the player's yes to the
 * backend. Initialization reads the REVIEW table and passes a row through Fill to ShowRequest.
 * OnBtnReview opens the store page only from the request's completion callback, then closes
 * through OnEscapeEvent, the same exit the back key and the No button use.
 */
#include "client/settings/ui_review_popup.h"

#include <algorithm>
#include <random>
#include <vector>

#include "client/bridges/bridge_hooks.h"
#include "client/core/game_manager.h"
#include "client/core/text_manager.h"
#include "client/data/data_manager.h"
#include "client/data/table_loader.h"
#include "client/net/network_manager.h"
#include "client/vn/vn_pictures.h"
#include "platform/log/log.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UIReviewPopup, "UIReviewPopup")

using Vantor::DataManager;
using Vantor::GameManager;

UIReviewPopup::Services& UIReviewPopup::DefaultServices() {
  static Services services{
      [](std::function<void()> done) { Vantor::NetworkManager::Instance().ReqReview(std::move(done)); },
      [](const std::string& url) { return Vantor::OpenExternalUrl(url); },
      [](int lo, int hi) {
        // Seeded once, on the first draw, and kept for the later ones.
        static std::mt19937 engine{std::random_device{}()};
        return std::uniform_int_distribution<int>(lo, hi)(engine);
      }};
  return services;
}

void UIReviewPopup::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  m_Data = DataManager::Instance().ServerData().PLATFORM;
  std::vector<Vantor::REVIEW_DATA> rows;
  if (const auto table = Vantor::TableLoader::ReadJsonArray(Vantor::TableLoader::kScripts, "Scripts/REVIEW",
                                                            Vantor::TableLoader::kJson)) {
    Vantor::TableLoader::AppendRecords(rows, *table, "REVIEW");
  }
  if (rows.empty()) {
    engine::LogWarning("review popup: the REVIEW table has no row");
    // The labels and picture keep what they had, but m_Data is already filled, so both buttons
    // still work.
    return;
  }
  const int last = static_cast<int>(rows.size()) - 1;
  // The clamp keeps a replaced random function inside the table: with 3 rows, last is 2 and a draw
  // of 5 becomes 2. Without a function the first row is taken.
  const int pick = m_Services.random ? std::clamp(m_Services.random(0, last), 0, last) : 0;
  Fill(rows[static_cast<std::size_t>(pick)]);
}

void UIReviewPopup::Fill(const Vantor::REVIEW_DATA& row) {
  const auto& texts = Vantor::TextManager::Instance();
  m_CharCode = row.CHAR_CODE;
  const int outfit = DataManager::Instance().GetDefaultClothes(row.CHAR_CODE);
  auto picture = Vantor::LoadBundlePicture(Vantor::kBUNDLE::Costume, "Textures/Costume/" + std::to_string(outfit));
  // A missing picture is only logged; the texts are still shown and the null picture is passed on.
  if (picture == nullptr) engine::LogWarning("review popup: no costume picture {}", outfit);
  ShowRequest(texts.GetBundleText(row.STRING), texts.GetBundleText(row.ANS_YES), texts.GetBundleText(row.ANS_NO),
              std::move(picture));
}

void UIReviewPopup::ShowRequest(const std::string& message, const std::string& yes, const std::string& no,
                                std::shared_ptr<const engine::Image> picture) {
  if (m_Label != nullptr) m_Label->SetText(message);
  if (m_LabelYesButton != nullptr) m_LabelYesButton->SetText(yes);
  if (m_LabelNoButton != nullptr) m_LabelNoButton->SetText(no);
  Vantor::SetPicture(m_Texture, std::move(picture));
}

void UIReviewPopup::OnEscapeEvent() {
  // Shared by the back key, the No button and a finished review, so a second close must not pop
  // again.
  if (m_bClosing) return;
  m_bClosing = true;
  GameManager::Instance().Pop<UIReviewPopup>();
}

void UIReviewPopup::OnBtnReview() {
  if (m_bClosing || !m_Services.reqReview) return;
  // No flag waits for the answer: a failed request runs no callback, and the popup must stay
  // usable then. The channel's wait indicator covers the screen while the request runs.
  engine::Ref<UIReviewPopup> self(this);
  m_Services.reqReview([self] {
    // The popup may be gone by the time the answer comes; then the store page is not opened
    // either.
    if (!self) return;
    // An empty address skips the store page, yet the popup still closes.
    if (self->m_Services.openUrl && !self->m_Data.URL.empty()) self->m_Services.openUrl(self->m_Data.URL);
    self->OnEscapeEvent();
  });
}
