#pragma once
// The "LOG" entry of a packet: which request it is (its tag) and what it says each count changes by.

#include <map>
#include <optional>
#include <string>

#include "server/economy/refusal.h"
#include "server/economy/user_json.h"

namespace backend::economy {

struct LogEntry {
  std::string tag;
  std::optional<long long> key;     // KEY, for the (tag, key, value) form
  long long value = 0;              // VALUE as written
  std::map<int, long long> said;    // the change per code the entry states
  std::map<int, long long> reward;  // REWARD summed per code, for the reward-list form
  std::string app;                  // APP: the app a cross-promotion names
};

// Tags that may raise a count; every other known tag only spends.
bool IsGainTag(const std::string& tag);
bool IsKnownTag(const std::string& tag);

// Reads the entry; a refusal when it has no known tag or its numbers are not whole.
std::optional<LogEntry> ReadLogEntry(const Json& log, Refusal& refusal);

}  // namespace backend::economy
