/*
 * Turns pointer input into page changes for a row of screens. On each frame Update either follows
 * a held pointer or slides the row towards its target, and MoveTo changes the same state from
 * code. m_fAccruedValue is the offset travelled so far and m_fTarget the offset to reach; the row
 * is at rest when they are equal, and only then can a new drag start. Initialization has to run
 * first, since it builds the dots that limit the page index.
 */
#include "client/core/drag_event.h"

#include <algorithm>
#include <cmath>

#include "client/core/util_manager.h"
#include "platform/app/frame_demand.h"
#include "platform/app/input.h"
#include "platform/templates/register.h"

namespace Vantor {

Multicast<int, int>& DragEvent::OnDragFinish() {
  static Multicast<int, int> event;
  return event;
}

void DragEvent::Initialization(int id, const engine::UICamera* camera) {
  m_ID = id;
  m_Camera = camera;
  MakeDots();
  m_nIndex = 0;
  UpdateDot(0);
}

void DragEvent::Initialization(int id, const engine::UICamera* camera, int min, int max) {
  // The bounds are stored before the other overload runs because MakeDots derives the number of
  // dots from them.
  kMIN_ROOT_POS = static_cast<float>(min);
  kMAX_ROOT_POS = static_cast<float>(max);
  Initialization(id, camera);
}

void DragEvent::MakeDots() {
  m_SpritesOfDot.clear();
  if (m_SpriteOfDefaultDot == nullptr || kONCE_DRAG_VALUE == 0) return;
  const engine::UISprite& model = *m_SpriteOfDefaultDot;
  // With the default fields this is (720 + 360) / 720 = 1.5, cut to 1, plus 1 for the starting
  // page: 2 dots.
  const int count =
      static_cast<int>((std::abs(kMIN_ROOT_POS) + std::abs(kMAX_ROOT_POS)) / std::abs(kONCE_DRAG_VALUE)) + 1;
  const auto width = static_cast<float>(model.width);
  const float first = UtilManager::GetFirstObjectPositionX(width, count);
  engine::Transform* parent = model.transform().parent();
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* o = gameObject().scene().CreateObject("Dot" + std::to_string(i), parent);
    o->SetLayer(model.gameObject().layer());
    o->transform().localPosition = {first + static_cast<float>(i) * width, model.transform().localPosition.y,
                                    0};
    auto* dot = o->AddComponent<engine::UISprite>();
    dot->SetAtlas(model.atlas());
    dot->SetSpriteName(model.spriteName());
    dot->depth = model.depth;
    dot->MakePixelPerfect();
    m_SpritesOfDot.push_back(dot);
  }
  m_SpriteOfDefaultDot->gameObject().SetActive(false);
}

void DragEvent::UpdateDot(int delta) {
  // With no dots there is no last page to clamp to, so the index just counts.
  if (m_SpritesOfDot.empty()) {
    m_nIndex += delta;
    return;
  }
  // The row has no page beyond its dots; an index past them would name no dot.
  m_nIndex = std::clamp(m_nIndex + delta, 0, static_cast<int>(m_SpritesOfDot.size()) - 1);
  if (m_SpriteOfCurrentDot != nullptr) {
    m_SpriteOfCurrentDot->transform().localPosition =
        m_SpritesOfDot[static_cast<std::size_t>(m_nIndex)]->transform().localPosition;
  }
}

void DragEvent::SetRootX(float x) {
  if (m_TransOfRoot == nullptr) return;
  m_TransOfRoot->localPosition.x = x;
}

void DragEvent::CheckBounds() {
  if (m_TransOfRoot == nullptr) return;
  const float x = m_TransOfRoot->localPosition.x;
  if (x > kMAX_ROOT_POS || x < kMIN_ROOT_POS) {
    m_TransOfRoot->localPosition = {x > kMAX_ROOT_POS ? kMAX_ROOT_POS : kMIN_ROOT_POS, 0, 0};
    // Both values are reset together, so the row counts as at rest; a slide cut short here raises
    // no OnDragFinish.
    m_fAccruedValue = 0;
    m_fTarget = 0;
  }
}

void DragEvent::MoveTo(kDIRECTION direction, bool direct) {
  if (direction != kDIRECTION::Left && direction != kDIRECTION::Right) return;
  if (IsMax(direction)) return;  // no page further that way
  // Going to the page on the right moves the row itself to the left, hence the negative step.
  const float step = direction == kDIRECTION::Right ? -kONCE_DRAG_VALUE : kONCE_DRAG_VALUE;
  if (direct) {
    // The row and both values jump together, which leaves nothing to slide, so this path does not
    // raise OnDragFinish.
    if (m_TransOfRoot != nullptr) SetRootX(m_TransOfRoot->localPosition.x + step);
    m_fAccruedValue += step;
    m_fTarget = m_fAccruedValue;
    CheckBounds();
  } else {
    m_fTarget += step;
  }
  UpdateDot(direction == kDIRECTION::Right ? 1 : -1);
}

bool DragEvent::IsMax(kDIRECTION direction) const {
  if (direction == kDIRECTION::Right) return m_nIndex + 1 == static_cast<int>(m_SpritesOfDot.size());
  return m_nIndex == 0;
}

void DragEvent::Update() {
  if (m_IsTouchIgnore) return;
  const engine::InputSnapshot& in = engine::Input::current();
  if (in.pointerPressed) {
    engine::SceneObject* hit = UtilManager::Instance().GetTouchObject(m_Camera);
    // A press during a slide is ignored. The exact float comparison works because the last step of
    // Slide assigns the target itself.
    if (m_BoxCollider != nullptr && hit == &m_BoxCollider->gameObject() && m_fAccruedValue == m_fTarget) {
      m_bMoving = true;
      m_IsMiminumDrag = false;
      m_vPrevTouchPos = {in.pointerPosition.x, in.pointerPosition.y, 0};
    }
  } else if (m_bMoving) {
    if (in.pointerHeld) {
      Drag(in.pointerPosition);
    } else if (in.pointerReleased) {
      m_bMoving = false;
    }
  } else {
    Slide();
    // Slide makes one step per call, so another frame is requested until the target is reached.
    if (m_fAccruedValue != m_fTarget) engine::FrameDemand::NextFrame();
  }
}

void DragEvent::Drag(engine::Vec2 pointer) {
  const float dx = pointer.x - m_vPrevTouchPos.x;
  if (!m_IsMiminumDrag) {
    // The previous position stays at the press point until the dead zone is passed, so small moves
    // add up: after three moves of 4 pixels dx is 12, and the row takes all 12 at once.
    if (std::abs(dx) < kDEAD_ZONE) return;
    m_IsMiminumDrag = true;
  }
  m_vPrevTouchPos = {pointer.x, pointer.y, 0};
  m_fAccruedValue += dx;
  if (m_TransOfRoot == nullptr) return;
  SetRootX(m_TransOfRoot->localPosition.x + dx);
  const float x = m_TransOfRoot->localPosition.x;
  if (x > kMAX_ROOT_POS || x < kMIN_ROOT_POS) {
    // At a bound this move is taken back out of the accrued value and the drag ends, leaving Slide
    // to close the gap to the target on later frames.
    m_fAccruedValue -= dx;
    m_TransOfRoot->localPosition = {x > kMAX_ROOT_POS ? kMAX_ROOT_POS : kMIN_ROOT_POS, 0, 0};
    m_bMoving = false;
    return;
  }
  // Compares distances from 0. With the defaults and a target of 0, a drag to -201 gives d = 201
  // and the target becomes -720; from there, dragging back to -519 gives d = -201 and the target
  // returns to 0.
  const float d = std::abs(m_fAccruedValue) - std::abs(m_fTarget);
  if (std::abs(d) <= kSKIP_DRAG_VALUE) return;
  m_fTarget += d < 0 ? kONCE_DRAG_VALUE : -kONCE_DRAG_VALUE;
  UpdateDot(m_fTarget < 0 ? 1 : -1);
  m_bMoving = false;
}

void DragEvent::Slide() {
  if (m_fAccruedValue != m_fTarget) {
    const float r = std::abs(m_fTarget - m_fAccruedValue);
    // A tenth of the remaining distance, at least 10 units but no more than what remains: 720 left
    // moves 72, 60 left moves 10, 4 left moves 4.
    const float step = r * 0.1F > 10 ? r * 0.1F : std::min(r, 10.0F);
    const float signed_step = m_fTarget > m_fAccruedValue ? step : -step;
    // The last step lands exactly on the target, free of rounding.
    m_fAccruedValue = step == r ? m_fTarget : m_fAccruedValue + signed_step;
    if (m_TransOfRoot != nullptr) SetRootX(m_TransOfRoot->localPosition.x + signed_step);
    // Reached only from an unfinished slide, so listeners hear of each arrival once and not on
    // frames at rest.
    if (m_fAccruedValue == m_fTarget) OnDragFinish().Invoke(m_ID, m_nIndex);
  }
  CheckBounds();
}

}  // namespace Vantor

VT_REGISTER_COMPONENT(Vantor::DragEvent, "DragEvent")
