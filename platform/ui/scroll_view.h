#pragma once
// UIScrollView: on the object of a clipping panel, it moves that object when the pointer drags
// anything inside it, shifting the panel's clip offset the other way so the visible region stays
// still while the content moves. After a release the content runs on with momentum and springs
// back within the region; content smaller than the region rests at its top-left.

#include <vector>

#include "platform/scene/component.h"
#include "platform/templates/handler.h"
#include "platform/templates/registry.h"
#include "platform/ui/event_handler.h"

namespace engine {

class UIPanel;

class UIScrollView : public Component, public UIEventHandler {
 public:
  enum class Movement { kHorizontal, kVertical, kUnrestricted };
  enum class DragEffect { kNone, kMomentum, kMomentumAndSpring };

  static void Describe(ComponentType<UIScrollView>& t);

  Movement movement = Movement::kVertical;
  DragEffect dragEffect = DragEffect::kMomentumAndSpring;
  bool disableDragIfFits = false;
  float dragThreshold = 10;   // UI units a press moves before the content follows
  float momentumDamping = 6;  // per second
  float springStrength = 13;  // per second
  std::vector<Handler> onDragFinished;

  [[nodiscard]] UIPanel* panel() const;
  // The content's bounds and the visible region, both in the panel's space (x, y lower-left).
  [[nodiscard]] Rect bounds() const;
  [[nodiscard]] Rect viewRect() const;
  // The move that brings the content back within the region (zero when it is within).
  [[nodiscard]] Vec2 ConstrainOffset() const;
  [[nodiscard]] bool shouldMove() const;
  [[nodiscard]] bool isDragging() const { return dragging_; }
  [[nodiscard]] Vec2 velocity() const { return velocity_; }

  void MoveRelative(Vec2 delta);
  // Brings the content within the region at once, or lets the spring do it.
  bool RestrictWithinBounds(bool instant);
  // Back to the start: content top-left at the region's top-left; momentum stops.
  void ResetPosition();
  // Places the content by fractions of its free travel: (0, 0) top-left, (1, 1) bottom-right.
  void SetDragAmount(float x, float y);

  void OnPress(bool pressed) override;
  void OnDrag(Vec2 delta) override;
  void Update() override;

 private:
  [[nodiscard]] Vec2 Allowed(Vec2 v) const;
  bool pressed_ = false;
  bool dragging_ = false;
  float travelled_ = 0;
  Vec2 velocity_;
  Vec2 frame_drag_;
};

}  // namespace engine
