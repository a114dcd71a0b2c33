/*
 * Fills the profile page for the character of the slot it is given, and starts the nickname
 * change. One character code, kSEHUI, is the player's own: it shows the nickname, the rename
 * button and the tip, while other characters show their name text, an episode button and the
 * intimacy gauge. UpdateUI redraws the page and replaces the pooled comment rows; m_CharCode is
 * what the button handlers act on later. A rename goes from price check to popup to nickname
 * input, which calls back into UpdateNick.
 */
#include "client/screens/casefile/ui_case_file_profile.h"

#include <string>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/data/game_enums.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/ui_case_file.h"
#include "client/screens/casefile/ui_case_file_film_slot.h"
#include "client/screens/casefile/ui_case_file_intimacy.h"
#include "client/screens/casefile/ui_case_file_profile_comment.h"
#include "client/screens/hub/ui_episode.h"
#include "client/vn/ui_input_nickname.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFileProfile, "UICaseFileProfile")

using Vantor::Constants;
using Vantor::DataManager;
using Vantor::GameManager;
namespace Text = Vantor::CaseFileText;

namespace {
constexpr int kCOMMENT_POOL = 3;
// The one character whose portrait sits off centre.
constexpr int kOFFSET_CHARACTER = 4;

void SetShown(engine::SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}
void SetText(engine::UILabel* l, const std::string& text) {
  if (l != nullptr) l->SetText(text);
}
}  // namespace

void UICaseFileProfile::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  auto& pools = Vantor::PoolManager::Instance();
  if (!pools.HasType<UICaseFileProfileComment>())
    pools.Create<UICaseFileProfileComment>(Constants::kPREFAB_UI_CASE_FILE_PROFILE_COMMENT, kCOMMENT_POOL);
}

void UICaseFileProfile::DisposeObject() {
  DisposeComments();
  if (m_TextureOfThumbnail != nullptr) m_TextureOfThumbnail->SetMainTexture(nullptr);
  VtLayer::DisposeObject();
}

void UICaseFileProfile::DisposeComments() {
  const std::vector<UICaseFileProfileComment*> rows = std::move(m_List);
  m_List.clear();
  for (UICaseFileProfileComment* row : rows) row->DisposeObject();
}

void UICaseFileProfile::UpdateUI(const UICaseFileFilmSlot& slot) {
  // The rows still belong to the previous character; without this the new ones would be added to
  // them.
  DisposeComments();
  m_CharCode = slot.GetIndex();
  const auto& dm = DataManager::Instance();

  if (m_TextureOfThumbnail != nullptr) {
    Vantor::SetPicture(
        m_TextureOfThumbnail,
        Vantor::LoadBundlePicture(Vantor::kBUNDLE::Costume,
                                  "Textures/Costume/" + std::to_string(dm.GetDefaultClothes(m_CharCode))));
    // The halving reads the widget's current size, so it belongs once after each SetPicture: a
    // second pass in a row would take 600 down to 300 and then 150.
    m_TextureOfThumbnail->SetDimensions(m_TextureOfThumbnail->width / 2, m_TextureOfThumbnail->height / 2);
    m_TextureOfThumbnail->transform().localPosition = {m_CharCode == kOFFSET_CHARACTER ? 30.0F : 0.0F, 131,
                                                       0};
  }

  const bool self = m_CharCode == kSEHUI;
  if (self) {
    UpdateNick();
  } else {
    // The character code doubles as the id of the name text.
    SetText(m_LabelOfName, Text::Bundle(m_CharCode));
  }
  SetShown(m_RootOfEditNick, self);
  SetShown(m_RootOfTip, self);
  SetShown(m_RootOfEpisode, !self);
  if (!self) UpdateEpisodeButton();
  if (m_CaseFileIntimacy != nullptr) {
    if (self) {
      m_CaseFileIntimacy->gameObject().SetActive(false);
    } else {
      m_CaseFileIntimacy->UpdateUI(m_CharCode);
    }
  }

  // Facts by the character's place in the cast list: 621<c>01 age, 02 sex, 03 job.
  int place = 0;
  // Places count from 1, so the third entry gives 621301, 621302 and 621303. A code that is not in
  // the enum leaves the place at 0 and asks for 621001 to 621003.
  int i = 0;
  for (const auto& entry : engine::EnumInfo<Vantor::kCHARACTER>().entries()) {
    ++i;
    if (static_cast<int>(entry.value) == m_CharCode) place = i;
  }
  const std::string c = std::to_string(place);
  SetText(m_LabelOfAge, Text::Bundle(Text::Number("621" + c + "01")));
  SetText(m_LabelOfSex, Text::Bundle(Text::Number("621" + c + "02")));
  SetText(m_LabelOfJob, Text::Bundle(Text::Number("621" + c + "03")));

  // A slot without a profile gives an empty list, so the page then has no comment rows.
  UpdateComment(slot.GetProfileData() ? slot.GetProfileData()->COMMENT
                                      : std::vector<Vantor::PROFILE_COMMENT_DATA>{});
}

void UICaseFileProfile::UpdateNick() {
  const std::string& nick = DataManager::Instance().UserData().NICK;
  // An empty nickname falls back to a fixed text, so the label does not stay on the previous
  // character's name.
  SetText(m_LabelOfName, !nick.empty() ? nick : Vantor::TextManager::Instance().GetText(kTEXT_NO_NICK));
}

void UICaseFileProfile::UpdateComment(const std::vector<Vantor::PROFILE_COMMENT_DATA>& list) {
  engine::Transform* parent = m_TransOfComment != nullptr ? &m_TransOfComment->transform() : CacheTransform();
  const float start = static_cast<float>(static_cast<int>(list.size()) - 1) * 0.5F * kCOMMENT_SLOT_HEIGHT;
  for (std::size_t k = 0; k < list.size(); ++k) {
    auto* row = Vantor::PoolManager::Instance().Pop<UICaseFileProfileComment>(parent);
    // When the pool yields no row the remaining comments are left out; the rows already placed
    // stay.
    if (row == nullptr) break;
    row->transform().localPosition = {0, start + static_cast<float>(kCOMMENT_SLOT_HEIGHT * k), 0};
    row->UpdateUI(list[k]);
    m_List.push_back(row);
  }
}

void UICaseFileProfile::UpdateEpisodeButton() {
  if (m_SpriteOfEpisodeFace == nullptr) return;
  m_SpriteOfEpisodeFace->SetSpriteName("Voicep_" + std::to_string(m_CharCode));
}

void UICaseFileProfile::OnBtnRename() {
  if (m_CharCode != kSEHUI) return;
  auto& dm = DataManager::Instance();
  const int price = dm.GetValue(Constants::kIVALUE_EXCHANGE_NICK_PRICE);
  // The player must hold the price in keys before the popup is even prepared. This method only
  // checks the amount and takes no keys itself.
  if (!dm.HasItem(Constants::kITEM_KEY, price, true)) return;
  auto* popup = GameManager::Instance().GetObject<Vantor::UIBasePopup>();
  if (popup == nullptr) return;
  engine::Ref<UICaseFileProfile> self(this);
  // Two callbacks nest here: yes opens the nickname input, and the input's own callback redraws
  // the name. That second one runs later still, so it checks that the page is there before using
  // it.
  popup->UpdateYesButton(Constants::kTEXT_CONFIRM, false, [self] {
    auto* input =
        GameManager::Instance().Push<Vantor::UIInputNickName>(Constants::kPREFAB_UI_INPUT_NICKNAME, [self] {
          if (self) self->UpdateNick();
        });
    if (input != nullptr) input->Notify(Vantor::UIInputNickName::kNOTIFY::Change);
  });
  popup->UpdateNoButton(Constants::kTEXT_CANCEL, false, {});
  popup->UpdateUI(Text::Bundle(kTEXT_RENAME, {std::to_string(price)}));
}

void UICaseFileProfile::OnTouchEpisode() { Vantor::UIEpisode::Open(m_CharCode); }

void UICaseFileProfile::OnEscapeEvent() {
  auto& gm = GameManager::Instance();
  // Both layers go, page first, so the case file does not stay open without its page.
  gm.Pop<UICaseFileProfile>();
  gm.Pop<UICaseFile>();
}
