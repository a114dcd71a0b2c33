/*
 * Puts up a row's background picture and plays the row's effect on it. UpdateUI stores the end
 * callback, sets the overlay, and then either ends the row at once or leaves a countdown in
 * m_fRemainTime for Update to run. A countdown that reaches zero, or one cut short by
 * FinishDirection, goes through EndEffect, which clears the overlay, recentres the camera and runs
 * the callback.
 */
#include "client/vn/ui_background.h"

#include <cmath>

#include "client/core/game_manager.h"
#include "client/core/tags.h"
#include "client/data/constants.h"
#include "client/vn/ui_blinking_eyes.h"
#include "client/vn/ui_script.h"
#include "client/vn/vn_pictures.h"
#include "client/vn/vn_shake.h"
#include "platform/app/frame_demand.h"
#include "platform/app/time.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::UIBackground, "UIBackground")

namespace Vantor {
namespace {

std::shared_ptr<const engine::Image> BackgroundPicture(const std::string& name) {
  return LoadBundlePicture(kBUNDLE::BG, "Textures/BG/" + name);
}

// The countdown types. The others have no time to run out and end at once, by a callback or by
// FinishDirection.
bool IsTimed(int type) {
  return type == static_cast<int>(UIBackground::kTYPE::FadeOut) ||
         type == static_cast<int>(UIBackground::kTYPE::FadeIn) ||
         type == static_cast<int>(UIBackground::kTYPE::Flicker);
}

}  // namespace

void UIBackground::Initialization() {
  UIBaseBackground::Initialization();
  TopCheckable = false;
  if (engine::SceneObject* camera = CacheGameObject()->scene().FindWithTag(EnumName(kTAG::MainCamera))) {
    m_Camera = camera->GetComponent<engine::UICamera>();
  }
}

void UIBackground::UpdateUI(const VN_BG_DATA& data, VNEndCallback end) {
  m_EndCallback = std::move(end);
  m_Type = data.BG_EFFECT;
  EnableDirection = true;
  const engine::Color white = engine::Color::White();
  switch (m_Type) {
    case static_cast<int>(kTYPE::None): EndEffect(); break;
    case static_cast<int>(kTYPE::FadeOut):
      GameManager::Instance().Hide<UIScript>();
      // Starts fully transparent over the old picture; Update raises the alpha as the time runs
      // down.
      SetOverlay("BLACK", {white.r, white.g, white.b, 0});
      m_fRemainTime = kFADE_OUT_DELAY;
      break;
    case static_cast<int>(kTYPE::FadeIn):
      SetOverlay("BLACK", white);
      m_fRemainTime = kFADE_IN_DELAY;
      break;
    case static_cast<int>(kTYPE::Flicker):
      SetOverlay("WHITE", white);
      m_fRemainTime = kFLICKER_DELAY;
      break;
    case static_cast<int>(kTYPE::Shaking):
      // A shake has no end of its own, so the row's end runs now, while Update goes on moving the
      // camera for as long as m_Type stays Shaking.
      EnableDirection = false;
      RunEndCallback();
      break;
    case static_cast<int>(kTYPE::Dark):
      SetOverlay("BLACK", {0.5f, 0.5f, 0.5f, 0.5f});
      EnableDirection = false;
      RunEndCallback();
      break;
    case static_cast<int>(kTYPE::Recall):
      SetOverlay("RECALL", {white.r, white.g, white.b, 0.5f});
      EnableDirection = false;
      RunEndCallback();
      break;
    case static_cast<int>(kTYPE::Highlighting):
      SetOverlay("Highlighting", white);
      EnableDirection = false;
      RunEndCallback();
      break;
    case static_cast<int>(kTYPE::BlinkingEyes): {
      // The callback may come after this background is gone, so it holds a reference it can test
      // instead of a bare this.
      engine::Ref<UIBackground> alive(this);
      GameManager::Instance().Push<UIBlinkingEyes>(Constants::kPREFAB_UI_BLINKING_EYES, [alive] {
        if (alive) alive->FinishDirection();
      });
      break;
    }
    default: break;  // no effect and no end: a touch finishes the row
  }
  if (!data.BG_IMG.empty()) {
    auto picture = BackgroundPicture(data.BG_IMG);
    // Swapping at once would show the new background before the black has covered the old one, so
    // a fade-out's picture waits for EndEffect.
    if (m_Type == static_cast<int>(kTYPE::FadeOut) && m_fRemainTime > 0) {
      m_PendingPicture = std::move(picture);
      m_bPending = true;
    } else {
      SetPicture(m_TextureOfBG, std::move(picture));
    }
  }
  Show();
}

void UIBackground::Update() {
  // Types without motion stop here and ask for no further frames.
  if (!IsTimed(m_Type) && m_Type != static_cast<int>(kTYPE::Shaking)) return;
  engine::FrameDemand::NextFrame();
  if (m_Type == static_cast<int>(kTYPE::Shaking)) {
    if (m_Camera != nullptr) m_Camera->transform().localPosition = {ShakeOffset(), ShakeOffset(), 0};
    return;
  }
  if (m_fRemainTime <= 0) return;
  m_fRemainTime -= engine::Time::deltaTime();
  if (m_TextureOfEffect != nullptr) {
    switch (m_Type) {
      case static_cast<int>(kTYPE::FadeOut):
        // With 0.75 s left of 1.5 the overlay is half opaque. The last step can take the time
        // below zero, and the clamp then holds the alpha at 1.
        m_TextureOfEffect->SetAlpha(std::clamp(1 - m_fRemainTime / kFADE_OUT_DELAY, 0.0f, 1.0f));
        break;
      case static_cast<int>(kTYPE::FadeIn):
        m_TextureOfEffect->SetAlpha(std::clamp(m_fRemainTime / kFADE_IN_DELAY, 0.0f, 1.0f));
        break;
      default:  // Flicker: on in the odd tenths of a second
        // With 0.43 s left the floor gives 4 and the overlay is off; with 0.35 s it gives 3 and
        // the overlay is on.
        m_TextureOfEffect->gameObject().SetActive(static_cast<int>(std::floor(m_fRemainTime * 10)) % 2 != 0);
        break;
    }
  }
  if (m_fRemainTime <= 0) EndEffect();
}

void UIBackground::SetOverlay(const char* name, engine::Color tint) {
  // Without an overlay widget the countdown still runs in Update, so a timed row ends on time,
  // just with nothing to see.
  if (m_TextureOfEffect == nullptr) return;
  SetPicture(m_TextureOfEffect, BackgroundPicture(name));
  m_TextureOfEffect->color = tint;
  m_TextureOfEffect->gameObject().SetActive(true);
}

void UIBackground::EndEffect() {
  // The flag, not the pointer, marks a waiting picture, so even a null one would be applied.
  if (m_bPending) {
    SetPicture(m_TextureOfBG, std::move(m_PendingPicture));
    m_PendingPicture = nullptr;
    m_bPending = false;
  }
  m_fRemainTime = 0;
  ResetCamera();
  RunEndCallback();
  if (m_TextureOfEffect != nullptr) {
    SetPicture(m_TextureOfEffect, nullptr);
    m_TextureOfEffect->gameObject().SetActive(false);
  }
  EnableDirection = false;
}

void UIBackground::RunEndCallback() {
  if (!m_EndCallback) return;
  // The callback is moved out and the member emptied before the call: the callback may hand over
  // the next row, whose own callback must not be wiped here. A second call finds nothing and
  // returns, so each stored callback runs at most once.
  VNEndCallback end = std::move(m_EndCallback);
  m_EndCallback = nullptr;
  end();
}

void UIBackground::ResetCamera() {
  if (m_Camera == nullptr) return;
  m_Camera->orthographicSize = 1;
  m_Camera->transform().localPosition = {0, 0, 0};
}

void UIBackground::FinishDirection() {
  // Cutting a countdown short also puts up a waiting fade-out picture. Other types keep their
  // overlay; the last line matters for blinking eyes and unknown types, whose callback has not run
  // yet.
  if (IsTimed(m_Type) && m_fRemainTime > 0) {
    EndEffect();
  } else {
    EnableDirection = false;
  }
  RunEndCallback();
}

void UIBackground::DisposeObject() {
  // The type and callback are cleared first, so EndEffect tidies up without telling the stepper
  // that the row has ended. Any waiting picture it puts up is dropped on the line after.
  m_Type = static_cast<int>(kTYPE::None);
  m_EndCallback = nullptr;
  EndEffect();
  SetPicture(m_TextureOfBG, nullptr);
  UIBaseBackground::DisposeObject();
}

}  // namespace Vantor
