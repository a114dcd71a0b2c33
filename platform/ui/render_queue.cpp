/*
 * Works out draw order numbers that let effects be placed between panels of widgets.
 * PanelRenderQueues ranks the scene's enabled panels by depth and then by scene order, and
 * WidgetRenderQueue finds a widget's panel and looks up its number. The numbers are computed anew
 * on each call, so one kept by a caller can go stale when panels change.
 */
#include "platform/ui/render_queue.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/templates/register.h"
#include "platform/ui/panel.h"
#include "platform/ui/widget.h"

namespace engine {

void UIRenderer::Describe(ComponentType<UIRenderer>& t) {
  t.Custom("renderQueue",
           [](UIRenderer& r, const nlohmann::json& v, BindContext& ctx, const std::string& where) {
             if (!v.is_number_integer()) return ctx.Error(where, "expected a whole number");
             r.sharedMaterial->renderQueue = v.get<int>();
           });
}

std::map<const UIPanel*, int> PanelRenderQueues(Scene& scene) {
  std::vector<std::tuple<int, int, const UIPanel*>> panels;
  // The null entry stands for widgets outside any enabled panel. Its order of 0 puts it before
  // panels of depth 0, whose order starts at 1, and after those with a negative depth.
  panels.emplace_back(0, 0, nullptr);
  int order = 0;
  scene.ForEachObject(false, [&](SceneObject& o) {
    for (const UIPanel* p : o.GetComponents<UIPanel>()) {
      if (p->enabled()) panels.emplace_back(p->depth, ++order, p);
    }
    return true;
  });
  std::stable_sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) {
    // Order decides between equal depths, and the panel pointers are left out, so the result does
    // not depend on memory addresses.
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  std::map<const UIPanel*, int> out;
  // With panels of depth -1 and 5, the ranks give 3000 for the first, 3002 for the null entry and
  // 3004 for the last.
  int rank = 0;
  // Two apart, so an effect one in front of a group and one behind the next never tie.
  for (const auto& [depth, ord, panel] : panels) out[panel] = 3000 + 2 * rank++;
  return out;
}

int WidgetRenderQueue(const UIWidget& widget) {
  if (!widget.isVisible()) return -1;
  const UIPanel* panel = nullptr;
  // Climbs from the widget's own object and stops at the nearest enabled panel; if none is found,
  // panel stays null and matches the null entry.
  for (const Transform* t = &widget.transform(); t != nullptr && panel == nullptr; t = t->parent()) {
    for (const UIPanel* p : t->gameObject().GetComponents<UIPanel>()) {
      if (p->enabled()) {
        panel = p;
        break;
      }
    }
  }
  // Walks and sorts the whole scene's panels for a single widget; to look up many, call
  // PanelRenderQueues once.
  const auto queues = PanelRenderQueues(widget.gameObject().scene());
  const auto it = queues.find(panel);
  return it == queues.end() ? -1 : it->second;
}

}  // namespace engine

VT_REGISTER_COMPONENT(engine::UIRenderer, "UIRenderer")
