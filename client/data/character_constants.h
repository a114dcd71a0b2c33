#pragma once
// Screen positions per character: the face crop of a stage character (by clothing code), the
// face in the talk box (by speaking character) and a lobby character's picture (by character).
// A stored asset of the Object bundle, "Object/CharacterConstants" + ".asset".

#include <vector>

#include "client/data/position_table.h"

namespace Vantor {

class CharacterConstants {
 public:
  struct POS_DATA {
    int CODE = 0;
    float POS_x = 0;
    float POS_y = 0;
    VT_RECORD(POS_DATA, CODE, POS_x, POS_y)
  };

  [[nodiscard]] engine::Vec2 GetFacePos(int code) const { return FindPosition(m_ListOfFacePos, code); }
  [[nodiscard]] engine::Vec2 GetScriptFacePos(int code) const {
    return FindPosition(m_ListOfScriptFacePos, code);
  }
  [[nodiscard]] engine::Vec2 GetTypicalPos(int code) const {
    return FindPosition(m_ListOfTypicalCharPos, code);
  }

  std::vector<POS_DATA> m_ListOfFacePos;
  std::vector<POS_DATA> m_ListOfScriptFacePos;
  std::vector<POS_DATA> m_ListOfTypicalCharPos;
  VT_RECORD(CharacterConstants, m_ListOfFacePos, m_ListOfScriptFacePos, m_ListOfTypicalCharPos)
};

}  // namespace Vantor
