#pragma once
// What one request may change, as its tag and the tables say: the exact change of each item
// count, the members each owned set may gain, and how high intimacy may rise.

#include <map>
#include <set>
#include <string>

#include "server/economy/economy_rules.h"
#include "server/economy/log_entry.h"

namespace backend::economy {

struct Grant {
  std::map<int, long long> items;                 // exact change of each "ITEM" count
  std::map<std::string, std::set<int>> gains;     // owned set -> the members it must gain
  std::map<std::string, std::set<int>> may_gain;  // owned set -> members it may gain besides
  std::map<int, long long> intimacy_cap;          // character -> the highest intimacy after
  std::string ledger_tag;
};

// What the request may do, looking at the packet, the data before and after, and the tables.
struct GrantInputs {
  const Json& before;
  const Json& after;
  const Json& packet;
  const LogEntry* log;  // null when the packet has none
  const RuleContext& ctx;
  const ContentTables& tables;
};

// The members a packet adds to an owned set.
std::set<int> Added(const GrantInputs& in, const std::string& key);
// The one member it adds, or a refusal naming the set.
Verdict OneAdded(const GrantInputs& in, const std::string& key, int& member);
// A tuning value the rule needs; a refusal when the tables lack it.
Verdict NeedValue(const ContentTables& tables, int key, long long& out);

// A spend tag's price and what it buys.
Verdict SpendGrant(const GrantInputs& in, Grant& grant);
// A gain tag's reward.
Verdict GainGrant(const GrantInputs& in, Grant& grant);
// What a packet without a log entry may change.
Verdict UnloggedGrant(const GrantInputs& in, Grant& grant);

}  // namespace backend::economy
