#pragma once
// Save compatibility: what saved progress of an old packed version the new content source would
// break. A player's records name directions (the following records, completed stories), rows of
// direction files (the saved position), scene numbers (the round), choices (made and bought),
// endings and bad endings, evidence, outfits and bought episodes; each of those that the new
// version drops or moves is reported, so an update never strands a player mid-episode.

#include <filesystem>

#include "tools/pack/content.h"
#include "tools/pack/lint_report.h"

namespace pack {

// `oldVersion` is a packed version folder (with "BundleData.json" and the "scripts" bundle), or
// a content folder holding AOS/{V}/, whose highest version is taken.
void CheckCompatibility(const std::filesystem::path& oldVersion, const Content& next, LintReport& report);

}  // namespace pack
