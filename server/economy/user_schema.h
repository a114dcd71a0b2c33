#pragma once
// The schema of the user data: every top-level key, what its value is, and who may write it.
// A packet may name only keys the client writes; the server's own keys ("DT", "ERROR", "RENEWAL",
// ...) are refused (a purchase's "PURCHASE" and "PAYLOAD" are taken out by the purchase checks
// before), and every key that is a code must be spelled canonically.

#include <string_view>

#include "server/economy/refusal.h"
#include "server/economy/user_json.h"

namespace backend::economy {

enum class Writer {
  kClient,  // the packet may set it, within the rules
  kServer,  // only the server sets it; a packet naming it is refused
};

enum class Shape {
  kInt,       // a whole number
  kTime,      // a time: a whole number or its decimal text
  kText,      // a string
  kRecord,    // an object of named fields (or null, to clear it, where allowed)
  kCountMap,  // code -> whole number, and "DT"
  kIndexSet,  // code -> time, and "DT"; members are never removed
  kMail,      // mail id -> mail
  kAny,
};

struct KeyRule {
  std::string_view key;
  Shape shape;
  Writer writer;
  bool clearable = false;  // a packet may send null for it
};

// The rule of a top-level key; none for a key the user data does not have.
const KeyRule* FindKeyRule(std::string_view key);

// Checks every top-level key of `packet` against the schema ("LOG" is not user data).
Verdict CheckSchema(const Json& packet);

// Whether the user data keeps what a packet writes under `key` once the checks pass.
bool Stored(const KeyRule& rule);

}  // namespace backend::economy
