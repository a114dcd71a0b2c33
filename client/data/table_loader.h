#pragma once
// Loading tables: a table is one JSON text whose top level is an array, each element filling one
// record by field name, in file order.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/bundle_kinds.h"
#include "client/data/table_source.h"
#include "platform/json/fill.h"
#include "platform/log/log.h"

namespace Vantor::TableLoader {

using Json = nlohmann::json;

inline constexpr std::string_view kScripts = "Scripts";
inline constexpr std::string_view kJson = ".json";

// The parsed top-level array of a table text; none (logged) when the text is no JSON array.
std::optional<Json> ParseArray(std::string_view text, std::string_view name);

// The top-level array of a text asset; none when the asset is missing or is no array.
std::optional<Json> ReadJsonArray(std::string_view bundle, std::string_view path, std::string_view extension);

// Appends one record per element of `array`. An element that is no object is skipped, and values
// of the wrong type keep their field's default; both are logged with the table's name.
template <engine::json::Record T>
void AppendRecords(std::vector<T>& list, const Json& array, std::string_view name) {
  list.reserve(list.size() + array.size());
  std::size_t problems = 0;
  std::string first;
  for (std::size_t i = 0; i < array.size(); ++i) {
    const Json& element = array[i];
    if (!element.is_object()) {
      if (problems++ == 0) first = "element " + std::to_string(i) + " is " + element.type_name();
      continue;
    }
    T record{};
    engine::json::FillReport report;
    engine::json::Fill(record, element, &report);
    if (!report.ok()) {
      if (problems == 0) first = report.problems.front();
      problems += report.problems.size();
    }
    list.push_back(std::move(record));
  }
  if (problems > 0) engine::LogWarning("table {}: {} value(s) skipped, first: {}", name, problems, first);
}

// Reads a table into `list` (appending); false when the asset is missing or unreadable.
template <engine::json::Record T>
bool ParseToData(std::vector<T>& list, std::string_view bundle, std::string_view path,
                 std::string_view extension) {
  const std::optional<Json> array = ReadJsonArray(bundle, path, extension);
  if (!array) return false;
  AppendRecords(list, *array, path);
  return true;
}

// A fresh list of one table; empty when the asset is missing.
template <engine::json::Record T>
std::vector<T> ParseToBundleData(std::string_view bundle, std::string_view path, std::string_view extension) {
  std::vector<T> list;
  ParseToData(list, bundle, path, extension);
  return list;
}

template <engine::json::Record T>
std::vector<T> ParseToBundleData(kBUNDLE bundle, std::string_view path, std::string_view extension) {
  return ParseToBundleData<T>(EnumName(bundle), path, extension);
}

// A table of the Scripts category at `path` + "/" + `fileName` + ".json".
template <engine::json::Record T>
std::vector<T> ParseToFile(std::string_view path, std::string_view fileName) {
  std::string full(path);
  full += '/';
  full += fileName;
  return ParseToBundleData<T>(kScripts, full, kJson);
}

}  // namespace Vantor::TableLoader
