#pragma once
// The rows of the position assets: a code and a local position in the screen's units.

#include <vector>

#include "platform/json/record.h"
#include "platform/scene/math.h"

namespace Vantor {

// The position of the first row whose CODE matches, or (0, 0) when none does.
template <class Row>
engine::Vec2 FindPosition(const std::vector<Row>& rows, int code) {
  for (const Row& row : rows) {
    if (row.CODE == code) return {row.POS_x, row.POS_y};
  }
  return {};
}

}  // namespace Vantor
