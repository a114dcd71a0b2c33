/*
 * Feeds the packed story tables to the route explorer and copies its findings into the lint
 * report. If one of the four tables is absent, it returns without a message.
 */
#include "tools/pack/route_lint.h"

#include "tools/routes/route_explorer.h"

namespace pack {

void LintRoutes(const Content& content, LintReport& report) {
  for (const char* table : {"DIRECTION_SEQ", "ENDING_SEQ", "BAD_ENDING", "SELECT"}) {
    if (content.Find("scripts", std::string("Scripts/") + table + ".json") == nullptr) return;
  }
  auto read = [&content](const std::string& path) -> std::optional<nlohmann::json> {
    // Tables come from memory, not from disk; an asset without parsed JSON counts as absent.
    const ContentAsset* a = content.Find("scripts", path);
    if (a == nullptr || !a->json) return std::nullopt;
    return *a->json;
  };
  std::vector<routes::Finding> load;
  const auto tables = routes::LoadStoryTables(read, "scripts/", load);
  const auto explored = routes::ExploreRoutes(tables);
  // Loading faults and route errors share one list, so both are reported the same way.
  load.insert(load.end(), explored.errors.begin(), explored.errors.end());
  for (const auto& f : load) report.Error(f.file, f.row, f.field, f.text);
}

}  // namespace pack
