#pragma once
// UIGrid: places its children in cells of `cellWidth` x `cellHeight`, left to right then down
// (Horizontal) or top to bottom then right (Vertical), `maxPerLine` to a line (0: one line). The
// block of cells sits at the grid's object by `pivot`. Inactive children take no cell unless
// `hideInactive` is off. It lays out when it starts and whenever `repositionNow` is set.

#include <vector>

#include "platform/scene/component.h"
#include "platform/templates/handler.h"
#include "platform/templates/registry.h"
#include "platform/ui/widget.h"

namespace engine {

class Transform;

class UIGrid : public Component {
 public:
  enum class Arrangement { kHorizontal, kVertical };
  enum class Sorting { kNone, kAlphabetic };

  static void Describe(ComponentType<UIGrid>& t);

  Arrangement arrangement = Arrangement::kHorizontal;
  Sorting sorting = Sorting::kNone;
  UIWidget::Pivot pivot = UIWidget::Pivot::kTopLeft;
  float cellWidth = 200;
  float cellHeight = 200;
  int maxPerLine = 0;
  bool hideInactive = true;
  bool repositionNow = false;
  std::vector<Handler> onReposition;

  // The children that take cells, in cell order.
  [[nodiscard]] std::vector<Transform*> GetChildList() const;
  void Reposition();

  void Start() override;
  void Update() override;
};

// UITable: like a grid, but each cell is as wide as the widest child of its column and as tall as
// the tallest of its row, measured from the widgets under each child, with `padding` around each.
class UITable : public Component {
 public:
  static void Describe(ComponentType<UITable>& t);

  int columns = 0;  // 0: one row
  Vec2 padding;
  bool hideInactive = true;
  bool sortAlphabetically = false;
  bool repositionNow = false;
  std::vector<Handler> onReposition;

  [[nodiscard]] std::vector<Transform*> GetChildList() const;
  void Reposition();

  void Start() override;
  void Update() override;
};

}  // namespace engine
