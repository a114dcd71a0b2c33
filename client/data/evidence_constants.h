#pragma once
// Places of the evidence cards on the evidence board and of their new-card marks, by evidence
// INDEX. A stored asset of the Object bundle, "Object/EvidenceConstants" + ".asset".

#include <vector>

#include "client/data/position_table.h"

namespace Vantor {

class EvidenceConstants {
 public:
  struct POS_DATA {
    int CODE = 0;
    float POS_x = 0;
    float POS_y = 0;
    VT_RECORD(POS_DATA, CODE, POS_x, POS_y)
  };

  [[nodiscard]] engine::Vec2 GetEvidencePos(int code) const {
    return FindPosition(m_ListOfEvidencePos, code);
  }
  [[nodiscard]] engine::Vec2 GetNewEvidencePos(int code) const {
    return FindPosition(m_ListOfNewEvidencePos, code);
  }

  std::vector<POS_DATA> m_ListOfEvidencePos;
  std::vector<POS_DATA> m_ListOfNewEvidencePos;
  VT_RECORD(EvidenceConstants, m_ListOfEvidencePos, m_ListOfNewEvidencePos)
};

}  // namespace Vantor
