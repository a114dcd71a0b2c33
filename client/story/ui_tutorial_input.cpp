/*
 * Runs one guided tour as a layer over the current screen. UpdateUI receives the steps and
 * UpdateTalk shows one: text, arrow and, if the step has a target, the real button under that
 * point, which Lift moves onto this layer. OnTouch advances steps whose EVENT is 0; for the others
 * Update waits for a press on the lifted button. Both routes end in FinishTutorial, which reports
 * the tour and lets the layer close only on success. PutBack returns the button to its screen and
 * must run before the layer goes away.
 */
#include "client/story/ui_tutorial_input.h"

#include "client/core/game_manager.h"
#include "client/core/tags.h"
#include "client/core/text_manager.h"
#include "client/core/util_manager.h"
#include "client/net/network_manager.h"
#include "client/story/story_screens.h"
#include "client/story/tutorial_manager.h"
#include "client/vn/ui_select_timer.h"
#include "platform/app/input.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"
#include "platform/ui/button.h"

VT_REGISTER_COMPONENT(Vantor::UITutorialInput, "UITutorialInput")

namespace Vantor {

namespace TutorialScreens {
namespace {

void NotifyNamed(std::string_view className, const NotifyCode& code) {
  const std::string name = StoryScreens::RegisteredName(className);
  if (!name.empty()) GameManager::Instance().Notify(name, code);
}

}  // namespace

void NotifyLobby(kLOBBY_NOTIFY code) { NotifyNamed("UILobby", NotifyCode(code)); }
void NotifyRewardAd(kREWARD_AD_NOTIFY code) { NotifyNamed("UIRandomRewardAd", NotifyCode(code)); }

}  // namespace TutorialScreens

void UITutorialInput::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  // The object tagged MainCamera is preferred; UICamera::main() serves when there is no such
  // object or it has no UICamera.
  if (engine::SceneObject* camera = CacheGameObject()->scene().FindWithTag(EnumName(kTAG::MainCamera))) {
    m_Camera = camera->GetComponent<engine::UICamera>();
  }
  if (!m_Camera) m_Camera = engine::UICamera::main();
  TutorialScreens::NotifyLobby(TutorialScreens::kLOBBY_NOTIFY::EnableTutorialMode);
}

void UITutorialInput::DisposeObject() {
  // The lifted button is a child of this layer, so it has to go home before the layer is disposed
  // of.
  PutBack();
  m_List.clear();
  m_Camera = nullptr;
  TutorialScreens::NotifyLobby(TutorialScreens::kLOBBY_NOTIFY::DisableTutorialMode);
  // Ends what PlayTutorial set up for these two tours: the hidden reward-ad root and the timer's
  // tutorial mode.
  if (m_TutorialIndex == static_cast<int>(TutorialManager::kTYPE::CaseFile)) {
    TutorialScreens::NotifyRewardAd(TutorialScreens::kREWARD_AD_NOTIFY::ShowRoot);
  } else if (m_TutorialIndex == static_cast<int>(TutorialManager::kTYPE::TimeAttack)) {
    GameManager::Instance().Notify<UISelectTimer>(UISelectTimer::kNOTIFY::DisableTutorialMode);
  }
  VtLayer::DisposeObject();
}

// Leaves without FinishTutorial, so this alone does not report the tour complete.
void UITutorialInput::OnEscapeEvent() { GameManager::Instance().Pop<UITutorialInput>(); }

void UITutorialInput::UpdateUI(int tuto, std::vector<TUTORIAL_DATA> list) {
  m_List = std::move(list);
  m_Index = 0;
  m_TutorialIndex = tuto;
  UpdateTalk(0);
}

const TUTORIAL_DATA* UITutorialInput::Current() const {
  if (m_Index < 0 || m_Index >= static_cast<int>(m_List.size())) return nullptr;
  return &m_List[static_cast<std::size_t>(m_Index)];
}

// fixedPos picks the direction of the pixel correction: with a correction of 40, y 100 becomes 140
// for 1, 60 for 2 and stays 100 for other values.
float UITutorialInput::FixedY(float y, int fixedPos) const {
  const float fix = GameManager::Instance().FixPixel().y;
  if (fixedPos == 1) return y + fix;
  if (fixedPos == 2) return y - fix;
  return y;
}

void UITutorialInput::UpdateTalk(int index) {
  // Also true at once for an empty list, as 0 >= 0, so a tour without steps is reported and
  // closed.
  if (index >= static_cast<int>(m_List.size())) {
    FinishTutorial([] { GameManager::Instance().Pop<UITutorialInput>(); });
    return;
  }
  const TUTORIAL_DATA& step = m_List[static_cast<std::size_t>(index)];
  if (m_Label != nullptr) m_Label->SetText(TextManager::Instance().GetBundleText(step.STRING_INDEX));

  if (m_SpriteOfArrow != nullptr) {
    engine::Transform& arrow = m_SpriteOfArrow->transform();
    switch (static_cast<kARROW>(step.DIRECTION)) {
      case kARROW::Up:
        arrow.localEulerAngles = {0, 0, 0};
        break;
      case kARROW::Down:
        arrow.localEulerAngles = {0, 0, -180};
        break;
      case kARROW::Left:
        // Right's -90 about z with a half turn about y, which mirrors it.
        arrow.localEulerAngles = {0, 180, -90};
        break;
      case kARROW::Right:
        arrow.localEulerAngles = {0, 0, -90};
        break;
      default:
        break;
    }
    const bool shown = step.DIRECTION != static_cast<int>(kARROW::None);
    if (shown) {
      arrow.localPosition = {static_cast<float>(step.POS_X),
                             FixedY(static_cast<float>(step.POS_Y), step.FIXED_POS), 0};
    }
    m_SpriteOfArrow->gameObject().SetActive(shown);
  }

  // A target of 0, 0 means the step has none, so a button lifted by an earlier step goes back.
  if (step.TARGET_POS_X == 0 && step.TARGET_POS_Y == 0) {
    PutBack();
    return;
  }
  // Off during the probe, or this layer's own collider could be hit instead of the button beneath;
  // both ways out below turn it on again.
  if (m_BoxCollider != nullptr) m_BoxCollider->SetEnabled(false);
  const float y = FixedY(static_cast<float>(step.TARGET_POS_Y), step.FIXED_POS);
  const engine::Vec3 touch = UtilManager::Instance().UIPosToInputPos(static_cast<float>(step.TARGET_POS_X), y, true);
  engine::SceneObject* target = UtilManager::Instance().GetTouchObject(m_Camera.get(), touch.x, touch.y);
  // A target that is already lifted stays up, so consecutive steps can point at the same button.
  if (target != nullptr && target != m_SelectObject.get() && target->GetComponent<engine::UIButton>() != nullptr &&
      target->name() != kFIXED_NAME) {
    // Must come before Lift, which overwrites the saved parent and sibling index of the button
    // still up.
    PutBack();
    Lift(target);
    return;
  }
  if (m_BoxCollider != nullptr) m_BoxCollider->SetEnabled(true);
}

void UITutorialInput::OnTouch() {
  const TUTORIAL_DATA* step = Current();
  if (step == nullptr || step->EVENT != 0 || m_bFinishing) return;
  ++m_Index;
  UpdateTalk(m_Index);
}

void UITutorialInput::Update() {
  VtLayer::Update();
  if (!engine::Input::GetMouseButtonDown() || m_bFinishing) return;
  const TUTORIAL_DATA* step = Current();
  if (step == nullptr || step->EVENT == 0 || !m_SelectObject) return;
  if (UtilManager::Instance().GetTouchObject(m_Camera.get()) != m_SelectObject.get()) return;
  // Copied because closing the layer runs PutBack, which clears m_SelectObject.
  engine::Ref<engine::SceneObject> button = m_SelectObject;
  FinishTutorial([button] {
    // The tour closes first, so a screen the button opens can show its own tour; the button's
    // component was off while it was lifted, so its action runs from here.
    GameManager::Instance().Pop<UITutorialInput>();
    if (!button) return;
    for (engine::UIButton* b : button->GetComponents<engine::UIButton>()) {
      for (const auto& handler : b->onClick) handler();
    }
  });
}

void UITutorialInput::FinishTutorial(std::function<void()> callback) {
  // Blocks touches while the reply is pending, so the tour is not reported twice.
  m_bFinishing = true;
  // The layer can close before the reply comes, so both handlers test self before using it.
  engine::Ref<UITutorialInput> self(this);
  NetworkManager::Instance().ReqTutorial(
      m_TutorialIndex,
      [self, callback = std::move(callback)] {
        if (self) self->m_bFinishing = false;
        if (callback) callback();
      },
      [self] {
        // Not recorded: the step stays, and the player can try again.
        if (self) self->m_bFinishing = false;
      });
}

void UITutorialInput::ToggleButton(engine::SceneObject& target, bool lifting) {
  // Flips rather than sets, so each lift needs exactly one put-back: a collider z of 0 goes to -1
  // and returns to 0.
  for (engine::UIButton* button : target.GetComponents<engine::UIButton>()) button->SetEnabled(!button->enabled());
  // Nearer the camera while lifted, so it is picked before what lies at the same depth.
  if (auto* box = target.GetComponent<engine::BoxCollider>()) box->center.z += lifting ? -1.0F : 1.0F;
}

void UITutorialInput::Lift(engine::SceneObject* target) {
  m_SelectObject = target;
  // Saved before SetParent below changes them; PutBack needs both the parent and the index.
  m_TransParentOfSelectObject = target->transform().parent();
  m_ParentObject = m_TransParentOfSelectObject != nullptr ? &m_TransParentOfSelectObject->gameObject() : nullptr;
  m_SiblingIndex = target->transform().GetSiblingIndex();
  ToggleButton(*target, true);
  target->transform().SetParent(CacheTransform(), true);
  if (m_BoxCollider != nullptr) m_BoxCollider->SetEnabled(true);
  // Off and on again, so it joins this layer's drawing.
  target->SetActive(false);
  target->SetActive(true);
}

void UITutorialInput::PutBack() {
  engine::Ref<engine::SceneObject> target = m_SelectObject;
  m_SelectObject = nullptr;
  if (!target || m_TransParentOfSelectObject == nullptr) {
    m_TransParentOfSelectObject = nullptr;
    m_ParentObject = nullptr;
    return;
  }
  // Tested before the saved transform is used, since that transform belongs to this object.
  if (m_ParentObject) {
    target->transform().SetParent(m_TransParentOfSelectObject, true);
    // Follows SetParent, since the index counts among the old parent's children.
    target->transform().SetSiblingIndex(m_SiblingIndex);
    target->SetActive(false);
    target->SetActive(true);
    ToggleButton(*target, false);
  } else {
    // Its screen went while it was lifted: it goes too.
    engine::Destroy(target.get());
  }
  m_TransParentOfSelectObject = nullptr;
  m_ParentObject = nullptr;
}

}  // namespace Vantor
