/*
 * Walks the scene once to gather widgets with their panel, clip and inherited alpha, then sorts
 * them and lets each one fill the draw list. Sorting needs the whole set, so CollectDrawList
 * visits every root before Emit. Draw gives each widget its own DrawContext, whose Quad turns
 * local rectangles into frame quads. Later quads lie in front, so the order of Emit is the
 * picture's layering.
 */
#include "platform/ui/draw_context.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"
#include "platform/ui/panel.h"
#include "platform/ui/render_queue.h"
#include "platform/ui/widget.h"

namespace engine {

DrawContext::DrawContext(const UIView& view, const Transform& transform, float alpha, int clip, DrawList& out)
    : view_(view), alpha_(alpha), clip_(clip), out_(out) {
  // Transforming the origin and two unit points gives axes that hold the rotation and scale of the
  // whole parent chain; Quad then needs only sums.
  origin_ = transform.TransformPoint({0, 0, 0});
  axis_x_ = transform.TransformPoint({1, 0, 0}) - origin_;
  axis_y_ = transform.TransformPoint({0, 1, 0}) - origin_;
  const Vec3 scale = transform.lossyScale();
  // Axis lengths are never negative, so mirroring has to be remembered separately.
  flip_x_ = scale.x < 0;
  flip_y_ = scale.y < 0;
  // Negated because DrawQuad counts degrees clockwise.
  angle_ = -transform.worldRotationZ();
  pixel_scale_ = std::max(std::abs(scale.x), std::abs(scale.y)) * view.pixelsPerUnit();
}

void DrawContext::Quad(const std::shared_ptr<const Image>& image, Rect source, Rect local, Color tint) {
  if (local.width <= 0 || local.height <= 0) return;
  tint.a *= alpha_;
  if (tint.a <= 0.001F) return;
  const float cx = local.x + local.width / 2;
  const float cy = local.y + local.height / 2;
  // The centre is mapped, not a corner, because the quad is rotated around the centre of its
  // rectangle.
  const Vec3 world = origin_ + axis_x_ * cx + axis_y_ * cy;
  const Vec2 c = view_.ToFrame(world);
  const float ppu = view_.pixelsPerUnit();
  // The axis length is the scale even when rotated: an axis of (0, 2) makes a local width of 10
  // into 20 world units.
  const float w = local.width * std::sqrt(axis_x_.x * axis_x_.x + axis_x_.y * axis_x_.y) * ppu;
  const float h = local.height * std::sqrt(axis_y_.x * axis_y_.x + axis_y_.y * axis_y_.y) * ppu;
  if (w <= 0 || h <= 0) return;
  DrawQuad q;
  q.image = image;
  q.source = source;
  q.dest = {c.x - w / 2, c.y - h / 2, w, h};
  q.angle = angle_;
  q.flipX = flip_x_;
  q.flipY = flip_y_;
  q.tint = tint;
  q.clip = clip_;
  // Off-frame quads cost nothing later; rotated ones are kept, their bounds are wider.
  if (angle_ == 0 &&
      (q.dest.x > view_.frameWidth || q.dest.y > view_.frameHeight || q.dest.x + w < 0 || q.dest.y + h < 0)) {
    return;
  }
  out_.quads.push_back(std::move(q));
}

namespace {

struct PanelGroup {
  int depth = 0;
  int order = 0;
  int clip = -1;
  float alpha = 1;
  const UIPanel* panel = nullptr;
  const RenderMaterial* effect = nullptr;  // drawn as a renderer's group at its queue
};

struct Entry {
  int panel_depth, panel_order, widget_depth, widget_order;
  UIWidget* widget;
  int clip;
  float alpha;  // the parents' alpha; the widget's own is applied with it
  const UIPanel* panel;
  const RenderMaterial* effect;
};

class Collector {
 public:
  Collector(Scene& scene, const UIView& view, DrawList& out) : scene_(scene), view_(view), out_(out) {}

  // `group` is passed by value, so a panel or effect found here reaches this object and its
  // descendants but not its siblings. An inactive object ends the walk for its whole subtree.
  void Visit(SceneObject& o, PanelGroup group, float alpha) {
    if (!o.activeSelf()) return;
    UIWidget* widget = nullptr;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      switch (c->drawRole()) {
        case Component::DrawRole::kPanel: {
          auto* p = static_cast<UIPanel*>(c.get());
          group.depth = p->depth;
          group.order = ++panel_order_;
          group.panel = p;
          group.alpha *= p->alpha;
          // The enclosing clip's index goes in, so a nested panel can only narrow the area.
          if (p->clipping == UIPanel::Clipping::kClip) group.clip = AddClip(*p, group.clip);
          break;
        }
        case Component::DrawRole::kRenderer: {
          auto* r = static_cast<UIRenderer*>(c.get());
          if (r->sharedMaterial) group.effect = r->sharedMaterial.get();
          break;
        }
        case Component::DrawRole::kWidget:
          // Only the first enabled widget of an object is drawn.
          if (widget == nullptr) widget = static_cast<UIWidget*>(c.get());
          break;
        case Component::DrawRole::kNone:
          break;
      }
    }
    float child_alpha = alpha;
    if (widget != nullptr) {
      // Added after the component loop, so a panel on the same object applies wherever it stands
      // in the list. The widget's own alpha is left out because Draw and Quad bring it in: parent
      // 0.5, panel 0.8 and widget 0.5 end at 0.2.
      entries_.push_back({group.depth, group.order, widget->depth, ++widget_order_, widget, group.clip,
                          alpha * group.alpha, group.panel, group.effect});
      child_alpha *= widget->color.a;
    }
    // Alphas only multiply down the tree, so a subtree that starts invisible can be skipped.
    if (group.alpha <= 0.001F || child_alpha <= 0.001F) return;
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i)->gameObject(), group, child_alpha);
  }

  void Emit() {
    std::vector<Entry> effects;
    for (const Entry& e : entries_) {
      if (e.effect != nullptr) effects.push_back(e);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.effect != nullptr; });
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      if (a.panel_depth != b.panel_depth) return a.panel_depth < b.panel_depth;
      // Keeps two panels of equal depth from mixing their widgets. Widgets outside any panel have
      // depth 0 and order 0, so they come before panels of depth 0.
      if (a.panel_order != b.panel_order) return a.panel_order < b.panel_order;
      if (a.widget_depth != b.widget_depth) return a.widget_depth < b.widget_depth;
      return a.widget_order < b.widget_order;
    });
    if (effects.empty()) {
      for (const Entry& e : entries_) Draw(e);
      return;
    }
    // Effects go in front of every group of a lower queue and behind those of the same or higher.
    std::stable_sort(effects.begin(), effects.end(), [](const Entry& a, const Entry& b) {
      if (a.effect->renderQueue != b.effect->renderQueue)
        return a.effect->renderQueue < b.effect->renderQueue;
      if (a.widget_depth != b.widget_depth) return a.widget_depth < b.widget_depth;
      return a.widget_order < b.widget_order;
    });
    const auto queues = PanelRenderQueues(scene_);
    // Moves forward through the sorted effects. With entries at queues 3000 and 3010, an effect at
    // 3005 is drawn between them; effects above every entry's queue follow after the loop.
    std::size_t next = 0;
    for (const Entry& e : entries_) {
      const auto q = queues.find(e.panel);
      const int queue = q == queues.end() ? 3000 : q->second;
      while (next < effects.size() && effects[next].effect->renderQueue <= queue) Draw(effects[next++]);
      Draw(e);
    }
    while (next < effects.size()) Draw(effects[next++]);
  }

 private:
  void Draw(const Entry& e) {
    if (e.alpha * e.widget->color.a <= 0.001F) return;
    DrawContext ctx(view_, e.widget->transform(), e.alpha, e.clip, out_);
    e.widget->Fill(ctx);
  }

  int AddClip(const UIPanel& p, int parent) {
    const Rect w = p.worldClipRect();
    const Vec2 a = view_.ToFrame({w.x, w.y + w.height, 0});
    const Vec2 b = view_.ToFrame({w.x + w.width, w.y, 0});
    // The y axis turns over between world and frame, so the corner is taken as the minimum of both
    // points.
    Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (parent >= 0) {
      const Rect& q = out_.clips[static_cast<std::size_t>(parent)];
      // Intersects with the parent: 0 to 100 and 60 to 150 leave 60 to 100. Areas that don't meet
      // get size 0, not a negative one.
      const float x0 = std::max(r.x, q.x);
      const float y0 = std::max(r.y, q.y);
      const float x1 = std::min(r.x + r.width, q.x + q.width);
      const float y1 = std::min(r.y + r.height, q.y + q.height);
      r = {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
    }
    // Must come after the last use of `q`, since growing the vector can move the rectangle it
    // refers to.
    out_.clips.push_back(r);
    return static_cast<int>(out_.clips.size()) - 1;
  }

  Scene& scene_;
  const UIView& view_;
  DrawList& out_;
  std::vector<Entry> entries_;
  int panel_order_ = 0;
  int widget_order_ = 0;
};

}  // namespace

void CollectDrawList(Scene& scene, const UIView& view, DrawList& out) {
  // Clip indices count from the start of the list, so leftovers of the previous frame have to go
  // first.
  out.Clear();
  Collector collector(scene, view, out);
  for (int i = 0; i < scene.rootCount(); ++i) collector.Visit(*scene.GetRoot(i), PanelGroup{}, 1.0F);
  collector.Emit();
}

}  // namespace engine
