/*
 * Fills the evidence key pattern: uuid "ab12" and index 7 give "NewEvidenceab127".
 */
#include "client/data/constants.h"

#include <fmt/format.h>

namespace Vantor {

std::string Constants::NewEvidenceKey(std::string_view uuid, int evidence_index) {
  return fmt::format(fmt::runtime(kPREF_KEY_NEW_EVIDENCE), uuid, evidence_index);
}

}  // namespace Vantor
