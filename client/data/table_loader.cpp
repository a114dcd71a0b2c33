/*
 * Reads a text asset through TableSource and parses it into a JSON array, logging the cause and
 * returning none when the asset is absent, malformed or not an array.
 */
#include "client/data/table_loader.h"

namespace Vantor::TableLoader {

std::optional<Json> ParseArray(std::string_view text, std::string_view name) {
  // The false turns exceptions off, so bad text comes back as a discarded value to test for.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    engine::LogError("table {}: not valid JSON", name);
    return std::nullopt;
  }
  if (!parsed.is_array()) {
    engine::LogError("table {}: top level is {}, not an array", name, parsed.type_name());
    return std::nullopt;
  }
  return parsed;
}

std::optional<Json> ReadJsonArray(std::string_view bundle, std::string_view path,
                                  std::string_view extension) {
  const std::optional<std::string> text = TableSource::Read(bundle, path, extension);
  if (!text) {
    engine::LogWarning("table {}{}: no such asset in {}", path, extension, bundle);
    return std::nullopt;
  }
  return ParseArray(*text, path);
}

}  // namespace Vantor::TableLoader
