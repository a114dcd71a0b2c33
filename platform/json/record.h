#pragma once
// Records: plain structs whose field names are their JSON keys.
//
//   struct EPISODE_SEQ_DATA {
//     int INDEX = 0;
//     std::string NAME;
//     VT_RECORD(EPISODE_SEQ_DATA, INDEX, NAME)
//   };
//
// VT_RECORD gives the struct a field visitor that Fill, ToJson and the template binder use.
// A field may be a number, bool, string, enum (as its number), nested record, std::vector,
// std::map<std::string, …> or std::optional of those.

#include <string_view>

#include "platform/json/foreach.h"

#define VT_RECORD_FIELD(name) visitor(#name, self.name);

#define VT_RECORD(Type, ...)                                 \
  template <class Self, class Visitor>                       \
  static void VisitFields(Self& self, Visitor&& visitor) {   \
    VT_FOR_EACH(VT_RECORD_FIELD, __VA_ARGS__)                \
  }                                                          \
  static constexpr std::string_view kRecordName = #Type;

namespace engine::json {

template <class T>
concept Record = requires(T& t) {
  T::kRecordName;
  T::VisitFields(t, [](std::string_view, auto&) {});
};

}  // namespace engine::json
