#pragma once
// Ordered JSON objects for request payloads: keys come out in the order they were first set, and
// setting a key again replaces its value in place. Peers that sign or compare payloads as text
// need this stable order.

#include <nlohmann/json.hpp>
#include <string>

namespace engine::json {

using OrderedJson = nlohmann::ordered_json;

// Compact text of an ordered object, the form the request channel sends.
inline std::string Dump(const OrderedJson& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace engine::json
