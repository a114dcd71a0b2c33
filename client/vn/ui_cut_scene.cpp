/*
 * Shows a row's cut-scene picture and keeps it up until it is dismissed. UpdateUI loads the
 * picture, starts the entry clip, notes the picture as seen and makes the layer touchable. While
 * EnableDirection is set, Update brings up the touch hint once the clip has stopped, and only then
 * does OnBtn finish the direction. Under auto play UpdateUI finishes it at once.
 */
#include "client/vn/ui_cut_scene.h"

#include <algorithm>

#include "client/core/pool_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/data_manager.h"
#include "client/data/table_loader.h"
#include "client/vn/story_director.h"
#include "client/vn/vn_pictures.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UICutScene, "UICutScene")

namespace Vantor {
namespace {

constexpr const char* kEntryClip = "CutScene";
// A touch jumps the entry animation to this long before its end.
constexpr float kSKIP_TO_BEFORE_END = 0.1f;

// With no director installed, play counts as manual.
bool IsAuto() {
  const StoryDirector* director = StoryDirector::Current();
  return director != nullptr && director->GetAuto() != kAUTO::None;
}

}  // namespace

void UICutScene::UpdateUI(const VN_CUTSCENE_DATA& data) {
  const bool closeUp = IsCharacterCutScene(data.CUT_NAME);
  // Passed over before anything is touched, so the picture, scale and hint stay as they were.
  if (closeUp && DataManager::Instance().HasRoundCutScene(data.CUT_NAME)) {
    EnableDirection = false;
    return;
  }
  if (m_Texture != nullptr) {
    m_Texture->transform().localScale = closeUp ? engine::Vec3::One() : kNONE_CHARACTER_CUT_SCENE_SCALE;
  }
  if (m_RootOfTouchText != nullptr) m_RootOfTouchText->SetActive(false);
  // The previous row's CUT_CHECK decides here: if it was 1 the picture goes away at this empty
  // row, otherwise it stays up.
  if (data.IsEmpty()) {
    EnableDirection = false;
    if (m_IsHideOn) {
      m_IsHideOn = false;
      Hide();
    }
    return;
  }
  // A row that is not empty but has CUT_NAME 0 keeps the current picture and only moves it and
  // renews the hide flag.
  if (data.CUT_NAME != 0) {
    SetPicture(m_Texture, LoadBundlePicture(kBUNDLE::CutScene, "Textures/CutScene/" + std::to_string(data.CUT_NAME)));
    if (m_Texture != nullptr) m_Texture->SetAlpha(1);
    if (m_Animation != nullptr) m_Animation->Play(kEntryClip);
    // Asked before NoteSeen adds the picture to the user's list, so that noting it cannot change
    // the answer.
    if (!closeUp && !DataManager::Instance().HasCutScene(data.CUT_NAME)) {
      AnnounceNewPhoto(data.CUT_NAME);
    }
    NoteSeen(data.CUT_NAME);
    SetTouchable(true);
  }
  if (m_Texture != nullptr) {
    m_Texture->transform().localPosition = {static_cast<float>(data.CUT_X), static_cast<float>(data.CUT_Y), 0};
  }
  m_IsHideOn = data.CUT_CHECK == 1;
  if (IsAuto()) {
    // This only jumps a clip that is still playing and then leaves EnableDirection set, which is
    // why the flag is cleared again below.
    FinishDirection();
    if (m_RootOfTouchText != nullptr) m_RootOfTouchText->SetActive(false);
    SetTouchable(false);
    EnableDirection = false;
  }
  Show();
}

void UICutScene::AnnounceNewPhoto(int cutName) {
  // The table is loaded on first need and kept. A picture without a row in it gets no toast.
  if (!m_Photos) m_Photos = TableLoader::ParseToBundleData<CUTSCENE_PHOTO_DATA>(kBUNDLE::Scripts, "Scripts/CUTSCENE_PHOTO", ".json");
  const auto row = std::find_if(m_Photos->begin(), m_Photos->end(),
                                [cutName](const CUTSCENE_PHOTO_DATA& p) { return p.CUT_NAME == cutName; });
  if (row == m_Photos->end()) return;
  const TextManager* texts = TextManager::Existing();
  std::string text = texts != nullptr ? texts->GetBundleText(kTEXT_NEW_PHOTO) : std::string();
  // For a row with INDEX 12 the first "{0}" becomes "12"; a text without the mark is shown as it
  // is.
  if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(row->INDEX));
  if (UIToast* toast = PoolManager::HasInstance() ? PoolManager::Instance().Pop<UIToast>() : nullptr) toast->Show(text, 0);
}

void UICutScene::NoteSeen(int cutName) {
  const StoryDirector* director = StoryDirector::Current();
  USER_DATA& user = DataManager::Instance().UserData();
  // Side stories keep their own list; without a director the main one is used.
  std::vector<int>& seen = director != nullptr && director->IsSideStory() ? user.SIDE_FOLLOWING.CUT_SCENE : user.FOLLOWING.CUT_SCENE;
  // Once per picture: the list is the set of pictures this direction has shown.
  if (std::find(seen.begin(), seen.end(), cutName) == seen.end()) seen.push_back(cutName);
}

void UICutScene::Update() {
  if (!EnableDirection || IsAnimating() || m_RootOfTouchText == nullptr) return;
  if (!m_RootOfTouchText->activeSelf()) m_RootOfTouchText->SetActive(true);
}

bool UICutScene::IsAnimating() const { return m_Animation != nullptr && m_Animation->IsPlaying(kEntryClip); }

bool UICutScene::IsHintShown() const { return m_RootOfTouchText != nullptr && m_RootOfTouchText->activeSelf(); }

void UICutScene::OnBtn() {
  // Touches during the entry clip are ignored here, since the hint is not up yet.
  if (!IsHintShown()) return;
  FinishDirection();
  SetTouchable(false);
}

void UICutScene::FinishDirection() {
  if (IsAnimating()) {
    if (engine::AnimationState* state = (*m_Animation)[kEntryClip]) {
      // In a clip of 1 s, a time of 0.4 jumps to 0.9, while 0.95 stays, so the clip never runs
      // backwards. The direction remains open; a call after the clip has stopped closes it.
      state->time = std::max(state->length() - kSKIP_TO_BEFORE_END, state->time);
    }
    return;
  }
  EnableDirection = false;
}

void UICutScene::SetTouchable(bool on) {
  if (m_BoxCollider != nullptr) m_BoxCollider->SetEnabled(on);
}

void UICutScene::Hide() {
  SetPicture(m_Texture, nullptr);
  // UpdateUI sets the alpha back to 1 when it loads the next picture.
  if (m_Texture != nullptr) m_Texture->SetAlpha(0);
  UIBaseCutScene::Hide();
}

void UICutScene::DisposeObject() {
  SetPicture(m_Texture, nullptr);
  m_IsHideOn = false;
  UIBaseCutScene::DisposeObject();
}

}  // namespace Vantor
