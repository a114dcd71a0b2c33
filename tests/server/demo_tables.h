/*
 * Loads the economy content tables from the JSON files under VT_DEMO_DIR on the first call and
 * hands the same object to later callers.
 */
#pragma once
// The demo's tables as the economy rules read them, from the content sources.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "server/economy/content_tables.h"

namespace backend::testing {

inline const economy::ContentTables& DemoTables() {
  // A load that throws leaves the static uninitialized, so the next call tries again.
  static const auto tables = [] {
    std::string error;
    auto t = economy::ContentTables::FromReader(
        [](std::string_view table) -> std::optional<std::string> {
          std::ifstream in((std::filesystem::path(VT_DEMO_DIR) / "scripts" / "Scripts") /
                           (std::string(table) + ".json"));
          // A file that cannot be opened is reported to FromReader as an absent table.
          if (!in) return std::nullopt;
          return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        },
        error);
    if (!t) throw std::runtime_error("the demo tables do not load: " + error);
    return t;
  }();
  return *tables;
}

}  // namespace backend::testing
