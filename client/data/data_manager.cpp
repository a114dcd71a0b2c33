/*
 * Loads the static tables and answers the value and evidence questions that rest on them.
 * Initialization has to run first, since the lookups scan the lists it fills and find nothing
 * while those are empty. The evidence queries join table rows with the player's records, linking
 * cards by code name: a row's NEED_EVID matches the EVID_PRE of its prerequisite. Returned row
 * pointers aim into the lists, so running Initialization again invalidates them.
 */
#include "client/data/data_manager.h"

#include <algorithm>

#include "platform/log/log.h"

namespace Vantor {

bool DataManager::Initialization() {
  // Cleared first, so a second call cannot leave every row twice in the lists.
  m_ListOfValueData.clear();
  m_ListOfEvidenceData.clear();
  m_ListOfIntimacy.clear();
  m_ListOfClothesData.clear();
  m_ListOfShopData.clear();
  bool ok = true;
  // `&=` does not short-circuit, so a table that fails still lets the ones after it load.
  ok &= ParseToData(m_ListOfValueData, "Scripts/VALUE", TableLoader::kJson);
  ok &= ParseToData(m_ListOfEvidenceData, "Scripts/EVIDENCE", TableLoader::kJson);
  ok &= ParseToData(m_ListOfIntimacy, "Scripts/INTIMACY", TableLoader::kJson);
  ok &= ParseToData(m_ListOfClothesData, "Scripts/CHAR_CLOTH", TableLoader::kJson);
  ok &= ParseToData(m_ListOfShopData, "Scripts/SHOP", TableLoader::kJson);
  if (!ok) engine::LogError("DataManager: some tables could not be loaded");
  return ok;
}

int DataManager::GetValue(int index) const {
  for (const VALUE_DATA& row : m_ListOfValueData) {
    if (row.INDEX == index) return row.VALUE;
  }
  return 0;
}

const EVIDENCE_DATA* DataManager::GetEvidenceData(int index) const {
  for (const EVIDENCE_DATA& row : m_ListOfEvidenceData) {
    if (row.INDEX == index) return &row;
  }
  return nullptr;
}

std::vector<const EVIDENCE_DATA*> DataManager::GetObtainEvidenceData(int directionIndex) const {
  std::vector<const EVIDENCE_DATA*> out;
  for (const EVIDENCE_DATA& row : m_ListOfEvidenceData) {
    const bool yields = std::any_of(row.DIR_INDEX.begin(), row.DIR_INDEX.end(),
                                    [&](const INDEX_DATA& d) { return d.INDEX == directionIndex; });
    if (!yields) continue;
    if (!row.NEED_EVID.empty()) {
      const auto need = std::find_if(m_ListOfEvidenceData.begin(), m_ListOfEvidenceData.end(),
                                     [&](const EVIDENCE_DATA& e) { return e.EVID_PRE == row.NEED_EVID; });
      // A prerequisite that matches no row counts as not owned, so the card is held back.
      if (need == m_ListOfEvidenceData.end() || !HasEvidence(need->INDEX)) continue;
    }
    out.push_back(&row);
  }
  return out;
}

bool DataManager::IsDuplicateEvidenceData(int index) const {
  const EVIDENCE_DATA* row = GetEvidenceData(index);
  // A card without a code name has no follow-up; matching it against every card without a
  // prerequisite would hide it from the board.
  if (row == nullptr || row->EVID_PRE.empty()) return false;
  for (const EVIDENCE_DATA& next : m_ListOfEvidenceData) {
    // The first row that names this card as its prerequisite decides; later ones are not
    // consulted.
    if (next.NEED_EVID == row->EVID_PRE) return HasEvidencePrev(next.INDEX);
  }
  return false;
}

}  // namespace Vantor
