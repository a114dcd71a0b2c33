#pragma once
// Reading a file that is one JSON array of records (direction rows, script lines, choices).

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/fill.h"

namespace Vantor {

// Fills `out` with one record per array element, in order. False (with `error` set and `out`
// empty) when the text is not a JSON array of objects.
template <engine::json::Record R>
bool ParseRecordList(std::string_view text, std::vector<R>& out, std::string* error = nullptr) {
  out.clear();
  const auto doc = engine::json::Json::parse(text, nullptr, false);
  auto fail = [&](std::string why) {
    out.clear();
    if (error != nullptr) *error = std::string(R::kRecordName) + ": " + std::move(why);
    return false;
  };
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_array()) return fail("expected an array of records");
  out.reserve(doc.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_object()) return fail("element " + std::to_string(i) + " is not an object");
    R record{};
    engine::json::Fill(record, doc[i]);
    out.push_back(std::move(record));
  }
  return true;
}

}  // namespace Vantor
