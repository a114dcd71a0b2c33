#pragma once
// Render queues: the order in which whole groups draw. Each panel draws as one group whose queue is
// 3000 plus twice its rank among the scene's active panels (by depth, then scene order); widgets outside
// any panel rank as a panel of depth 0 placed first. A UIRenderer draws what is under its object
// (an effect, a glow) as a group of its own at its shared material's queue: after every panel of a
// lower queue and before the panels of the same or a higher one, so one above a panel's queue is
// just in front of it and one below just behind it.

#include <map>
#include <memory>

#include "platform/scene/component.h"
#include "platform/templates/registry.h"

namespace engine {

class Scene;
class UIPanel;
class UIWidget;

// Shared by every renderer that uses it, so one change moves them all.
struct RenderMaterial {
  int renderQueue = 3000;
};

class UIRenderer : public Component {
 public:
  [[nodiscard]] DrawRole drawRole() const final { return DrawRole::kRenderer; }
  static void Describe(ComponentType<UIRenderer>& t);
  std::shared_ptr<RenderMaterial> sharedMaterial = std::make_shared<RenderMaterial>();
};

// The queue of every active panel of the scene (null: widgets outside any panel).
std::map<const UIPanel*, int> PanelRenderQueues(Scene& scene);
// The queue of the group that draws `widget`, or -1 when it draws nothing now.
int WidgetRenderQueue(const UIWidget& widget);

}  // namespace engine
