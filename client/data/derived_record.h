#pragma once
// VT_DERIVED_RECORD: VT_RECORD for a record that extends another. The base's fields are visited
// first, so a derived record fills, writes and binds exactly like one flat record.
//
//   struct DIRECTION_SEQ_DATA : BASE_DIRECTION_SEQ_DATA {
//     int QTY = 0;
//     VT_DERIVED_RECORD(DIRECTION_SEQ_DATA, BASE_DIRECTION_SEQ_DATA, QTY)
//   };

#include <string_view>

#include "platform/json/record.h"

#define VT_DERIVED_RECORD(Type, Base, ...)                 \
  template <class Self, class Visitor>                     \
  static void VisitFields(Self& self, Visitor&& visitor) { \
    Base::VisitFields(self, visitor);                      \
    VT_FOR_EACH(VT_RECORD_FIELD, __VA_ARGS__)              \
  }                                                        \
  static constexpr std::string_view kRecordName = #Type;
