/*
 * Fills and runs the two-picture panel. UpdateUI sorts the choices into left and right and then
 * dresses each side through FillSide, which leaves price and frames to UpdatePrice so that they
 * can be redrawn alone after a purchase. SideOf hands out one side's widgets, so the same code
 * serves both. Touches go to the callback given by the owner, and DisposeObject empties the panel
 * before it returns to the pool.
 */
#include "client/vn/ui_select_image.h"

#include "client/core/pool_manager.h"
#include "client/vn/story_director.h"
#include "client/vn/ui_select_slot.h"
#include "client/vn/vn_pictures.h"
#include "client/vn/vn_services.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UISelectImage, "UISelectImage")

namespace Vantor {

UISelectImage::Side UISelectImage::SideOf(bool left) const {
  if (left) {
    return {m_TextureOfLeft, m_RootOfPriceLeft, m_LabelOfPriceLeft, m_LabelOfTextLeft, m_TweenAlphaLeft,
            {m_SpriteOfLightLeft, m_SpriteOfLightLeft2, m_SpriteOfLightLeft3}};
  }
  return {m_TextureOfRight, m_RootOfPriceRight, m_LabelOfPriceRight, m_LabelOfTextRight, m_TweenAlphaRight,
          {m_SpriteOfLightRight, m_SpriteOfLightRight2, m_SpriteOfLightRight3}};
}

void UISelectImage::UpdateUI(const VNSelectList& choices, TouchCallback callback) {
  Show();
  if (m_Animation != nullptr) m_Animation->Play();
  m_TouchCallback = std::move(callback);
  m_IsAllFree = true;
  m_DataOfLeft = nullptr;
  m_DataOfRight = nullptr;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    auto choice = AsSelectData(choices[i]);
    // Looks at the price, not at ownership: a choice with QTY 5 that is already bought still
    // clears the flag.
    if (choice->QTY != 0) m_IsAllFree = false;
    (i == 0 ? m_DataOfLeft : m_DataOfRight) = std::move(choice);
  }
  // Filling waits until the sides are known, because UpdatePrice tells left from right by
  // m_DataOfLeft.
  if (m_DataOfLeft) FillSide(true, *m_DataOfLeft);
  if (m_DataOfRight) FillSide(false, *m_DataOfRight);
}

void UISelectImage::FillSide(bool left, const SELECT_DATA& choice) {
  const Side side = SideOf(left);
  SetPicture(side.picture, LoadBundlePicture(kBUNDLE::ImageChoice, "Textures/ImageChoice/" + choice.IMAGE));
  const StoryDirector* director = StoryDirector::Current();
  if (side.text != nullptr) side.text->SetText(director != nullptr ? director->GetScript(choice.INDEX_BUTTON) : "");
  UpdatePrice(choice);
  if (side.lights[0] != nullptr) side.lights[0]->SetAlpha(0);
  // Each glow runs from 1 to 0, and the right one waits for the length of one run: with a During
  // of 2 it starts at 2, as the left one's first run ends.
  if (side.tween != nullptr) {
    side.tween->SetFrom(1);
    side.tween->SetTo(0);
    // The two glows take turns.
    side.tween->SetStartDelay(left ? 0 : side.tween->During());
    side.tween->ResetToPlay();
  }
}

void UISelectImage::UpdatePrice(const SELECT_DATA& choice) {
  // A choice whose SELECT_INDEX is not the left one's is drawn on the right.
  const bool left = m_DataOfLeft != nullptr && m_DataOfLeft->SELECT_INDEX == choice.SELECT_INDEX;
  const Side side = SideOf(left);
  const bool priced = !IsFreeToTake(choice);
  if (side.priceRoot != nullptr) side.priceRoot->SetActive(priced);
  if (side.price != nullptr) side.price->SetText("x" + std::to_string(choice.QTY));
  const char* names[3] = {"imgchoice_frame01", "imgchoice_frame02", "imgchoice_frame02"};
  if (priced) {
    names[0] = "imgchoice_frame03";
    names[1] = names[2] = "imgchoice_frame04";
  }
  for (int i = 0; i < 3; ++i) {
    if (side.lights[i] != nullptr) side.lights[i]->SetSpriteName(names[i]);
  }
}

bool UISelectImage::IsPriceShown(bool left) const {
  const Side side = SideOf(left);
  return side.priceRoot != nullptr && side.priceRoot->activeSelf();
}

// which must be 0, 1 or 2, the three entries of lights.
std::string UISelectImage::FrameSprite(bool left, int which) const {
  const Side side = SideOf(left);
  return side.lights[which] != nullptr ? side.lights[which]->spriteName() : std::string();
}

void UISelectImage::OnEntryEnd() {
  if (m_IsAllFree) return;
  if (VNServices* services = VNServices::Require("UISelectImage")) services->RequestImageChoiceTutorial();
}

void UISelectImage::Touch(const std::shared_ptr<SELECT_DATA>& choice) {
  // choice is null on a side the group left unfilled, for instance the right side of a single
  // choice.
  if (IsEntering() || !choice || !m_TouchCallback) return;
  const std::shared_ptr<SELECT_DATA> picked = choice;  // the callback may close the panel
  m_TouchCallback(*this, picked);
}

void UISelectImage::DisposeObject() {
  m_TouchCallback = nullptr;
  m_DataOfLeft = nullptr;
  m_DataOfRight = nullptr;
  SetPicture(m_TextureOfLeft, nullptr);
  SetPicture(m_TextureOfRight, nullptr);
  VtObject::DisposeObject();
  // Comes last, since from here on the pool may hand the panel out again.
  PoolManager::Instance().Push<UISelectImage>(this);
}

}  // namespace Vantor
