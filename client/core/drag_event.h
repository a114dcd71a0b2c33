#pragma once
// DragEvent: pages a row of screens by horizontal swipes, with page dots. A press on its own touch
// area starts a drag (when no slide is running); past a 10-pixel dead zone the row follows the
// pointer, pixel for pixel; a drag past kSKIP_DRAG_VALUE turns the page, and the row then slides to
// the page a tenth of the way per frame (at least 10 units). OnDragFinish(id, page) is raised for
// every instance's finished slide; listeners filter by id.

#include <vector>

#include "client/core/enum_names.h"
#include "client/core/multicast.h"
#include "client/core/vt_object.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/camera.h"
#include "platform/ui/sprite.h"

namespace Vantor {

class DragEvent : public VtObject {
 public:
  VT_MEMBER_ENUM(kDIRECTION, Left, Right)

  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<VtObject>();
    t.Field("kMIN_ROOT_POS", &DragEvent::kMIN_ROOT_POS);
    t.Field("kMAX_ROOT_POS", &DragEvent::kMAX_ROOT_POS);
    t.Field("kONCE_DRAG_VALUE", &DragEvent::kONCE_DRAG_VALUE);
    t.Field("kSKIP_DRAG_VALUE", &DragEvent::kSKIP_DRAG_VALUE);
    t.Field("m_TransOfRoot", &DragEvent::m_TransOfRoot);
    t.Field("m_BoxCollider", &DragEvent::m_BoxCollider);
    t.Field("m_SpriteOfCurrentDot", &DragEvent::m_SpriteOfCurrentDot);
    t.Field("m_SpriteOfDefaultDot", &DragEvent::m_SpriteOfDefaultDot);
  }

  static constexpr float kDEAD_ZONE = 10;  // screen pixels

  float kMIN_ROOT_POS = -720;
  float kMAX_ROOT_POS = 360;
  float kONCE_DRAG_VALUE = 720;
  float kSKIP_DRAG_VALUE = 200;
  engine::Transform* m_TransOfRoot = nullptr;
  engine::BoxCollider* m_BoxCollider = nullptr;
  engine::UISprite* m_SpriteOfCurrentDot = nullptr;
  engine::UISprite* m_SpriteOfDefaultDot = nullptr;
  const engine::UICamera* m_Camera = nullptr;
  engine::Vec3 m_vPrevTouchPos;
  bool m_bMoving = false;
  bool m_IsMiminumDrag = false;
  float m_fAccruedValue = 0;
  float m_fTarget = 0;
  int m_nIndex = 0;
  bool m_IsTouchIgnore = false;
  std::vector<engine::UISprite*> m_SpritesOfDot;
  int m_ID = 0;

  static Multicast<int, int>& OnDragFinish();

  using VtObject::Initialization;
  void Initialization(int id, const engine::UICamera* camera);
  void Initialization(int id, const engine::UICamera* camera, int min, int max);
  void MoveTo(kDIRECTION direction, bool direct);
  [[nodiscard]] bool IsMax(kDIRECTION direction) const;
  void SetTouchIgnore(bool ignore) { m_IsTouchIgnore = ignore; }
  [[nodiscard]] engine::Transform* GetRoot() const { return m_TransOfRoot; }

  void Update() override;

 private:
  void MakeDots();
  // Moves the dot index by `delta`, kept within the dots, and the marker with it.
  void UpdateDot(int delta);
  void SetRootX(float x);
  void CheckBounds();
  void Drag(engine::Vec2 pointer);
  void Slide();
};

}  // namespace Vantor
