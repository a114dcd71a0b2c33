/*
 * Judges a packet of user data against one compile-time table of top-level keys. CheckSchema walks
 * the packet, finds the rule for a key, refuses keys that are unknown or the server's, and hands
 * the value to CheckValue, which picks the test by the rule's shape. Objects whose member names
 * are codes go on to CheckCodes, both at the top level and inside progress records. An empty
 * verdict means the value passed; the first refusal ends the walk and becomes the answer.
 */
#include "server/economy/user_schema.h"

#include <array>

#include "server/error_codes.h"

namespace backend::economy {
namespace {

// Element type and length are deduced, so a new row is enough to add a key. A row without the
// fourth field does not accept null; FOLLOWING, SIDE_FOLLOWING and ROUND do. Names are matched
// with their exact case, so "Review" and "REVIEW" would be different keys.
constexpr std::array kKeys = {
    KeyRule{"LOBBY_CHAR_INDEX", Shape::kInt, Writer::kClient},
    KeyRule{"LOBBY_CHAR_CLOTH_INDEX", Shape::kInt, Writer::kClient},
    KeyRule{"COMPLETE_NORMAL_ENDING_COUNT", Shape::kInt, Writer::kClient},
    KeyRule{"COMPLETE_BAD_ENDING_COUNT", Shape::kInt, Writer::kClient},
    KeyRule{"LAST_ENDING_TYPE", Shape::kInt, Writer::kClient},
    KeyRule{"INVESTIGATION_QTY", Shape::kInt, Writer::kClient},
    KeyRule{"IMAGE_SELECT_TUTORIAL", Shape::kInt, Writer::kClient},
    KeyRule{"Review", Shape::kInt, Writer::kClient},
    KeyRule{"INVESTIGATION_DT", Shape::kTime, Writer::kClient},
    KeyRule{"SHOW_SD_RV_DT", Shape::kTime, Writer::kClient},
    KeyRule{"NICK", Shape::kText, Writer::kClient},
    KeyRule{"FOLLOWING", Shape::kRecord, Writer::kClient, true},
    KeyRule{"SIDE_FOLLOWING", Shape::kRecord, Writer::kClient, true},
    KeyRule{"ROUND", Shape::kRecord, Writer::kClient, true},
    KeyRule{"SYNTHESIS", Shape::kRecord, Writer::kClient},
    KeyRule{"HEART", Shape::kRecord, Writer::kClient},
    KeyRule{"COMPLETE_TUTORIAL", Shape::kIndexSet, Writer::kClient},
    KeyRule{"ITEM", Shape::kCountMap, Writer::kClient},
    KeyRule{"CONSUME_ITEM", Shape::kCountMap, Writer::kClient},
    KeyRule{"INTIMACY", Shape::kCountMap, Writer::kClient},
    KeyRule{"EPISODE", Shape::kIndexSet, Writer::kClient},
    KeyRule{"SIDE_STORY", Shape::kIndexSet, Writer::kClient},
    KeyRule{"EVIDENCE", Shape::kIndexSet, Writer::kClient},
    KeyRule{"EVIDENCE_PREV", Shape::kIndexSet, Writer::kClient},
    KeyRule{"CHARACTER", Shape::kIndexSet, Writer::kClient},
    KeyRule{"CLOTHES", Shape::kIndexSet, Writer::kClient},
    KeyRule{"FACEBOOK_SHARED", Shape::kIndexSet, Writer::kClient},
    KeyRule{"TWITTER_SHARED", Shape::kIndexSet, Writer::kClient},
    KeyRule{"INSTAGRAM_SHARED", Shape::kIndexSet, Writer::kClient},
    KeyRule{"MAIL", Shape::kMail, Writer::kClient},
    // The purchase part (these two and new mails) is taken out of the packet by the purchase
    // checks (server/proofs) before the rest is judged; what is left may not name them.
    KeyRule{"PURCHASE", Shape::kRecord, Writer::kServer},
    KeyRule{"PAYLOAD", Shape::kText, Writer::kServer},
    KeyRule{"DT", Shape::kTime, Writer::kServer},
    KeyRule{"ERROR", Shape::kInt, Writer::kServer},
    KeyRule{"ErrorCode", Shape::kInt, Writer::kServer},
    KeyRule{"RENEWAL", Shape::kInt, Writer::kServer},
    KeyRule{"ACTIVE_DT", Shape::kTime, Writer::kServer},
    KeyRule{"ATTENDANCE_DT", Shape::kTime, Writer::kServer},
    KeyRule{"IS_DO_NOT_SELL", Shape::kAny, Writer::kServer},
};

// The lists inside the progress records are index-time objects too.
constexpr std::array kProgressLists = {"SELECT", "COMPLETE_STORY", "CUT_SCENE", "INTIMACY"};

// Wrong types, misspelt codes and forbidden removals share this one error code; the text is what
// tells them apart.
Refusal Bad(std::string why) { return {kErrorUnknownKey, std::move(why)}; }

// With `counts` the members must be whole numbers, without it they must be times. `where` is the
// path put into the refusal text, such as "ROUND.SELECT". An empty object passes.
Verdict CheckCodes(const Json& object, const std::string& where, bool counts) {
  for (const auto& [key, value] : object.items()) {
    // Tested before the spelling check because "DT" is a field name among the codes, and it holds
    // a time even in a map of counts.
    if (key == "DT") {
      if (!TimeOf(value)) return Bad(where + ".DT is not a time");
      continue;
    }
    if (!CanonicalCode(key))
      return Bad(where + " has the key \"" + key + "\", which is not a canonical code");
    // Null is caught before the type test, so the answer speaks of a removal rather than of a
    // wrong type.
    if (value.is_null()) {
      if (!counts) return Bad(where + "." + key + " cannot be removed");
      return Bad(where + "." + key + " is a count and cannot be removed");
    }
    if (counts ? !IntOf(value) : !TimeOf(value)) {
      return Bad(where + "." + key + (counts ? " is not a whole number" : " is not a time"));
    }
  }
  return std::nullopt;
}

Verdict CheckValue(const KeyRule& rule, const Json& value) {
  const std::string key(rule.key);
  // Null is settled here for all shapes, so the cases below can assume that a value is present.
  if (value.is_null()) {
    if (rule.clearable) return std::nullopt;
    return Bad(key + " cannot be removed");
  }
  switch (rule.shape) {
    case Shape::kInt:
      if (!IntOf(value)) return Bad(key + " is not a whole number");
      return std::nullopt;
    case Shape::kTime:
      if (!TimeOf(value)) return Bad(key + " is not a time");
      return std::nullopt;
    case Shape::kText:
      if (!value.is_string()) return Bad(key + " is not text");
      return std::nullopt;
    case Shape::kRecord:
      if (!value.is_object()) return Bad(key + " is not an object");
      for (const char* list : kProgressLists) {
        const auto it = value.find(list);
        // A list may be absent or null even where the record itself may not be null: {"HEART":
        // {"SELECT": null}} passes, while {"HEART": null} is refused.
        if (it == value.end() || it->is_null()) continue;
        if (!it->is_object()) return Bad(key + "." + list + " is not an object");
        // INTIMACY holds counts and the other three lists hold times. The string_view makes this a
        // comparison of text, not of pointers.
        if (auto bad = CheckCodes(*it, key + "." + list, std::string_view(list) == "INTIMACY")) return bad;
      }
      return std::nullopt;
    case Shape::kCountMap:
      if (!value.is_object()) return Bad(key + " is not an object");
      return CheckCodes(value, key, true);
    case Shape::kIndexSet:
      if (!value.is_object()) return Bad(key + " is not an object");
      return CheckCodes(value, key, false);
    case Shape::kMail:
      if (!value.is_object()) return Bad(key + " is not an object");
      for (const auto& [id, mail] : value.items()) {
        // An id has 1 to 19 digits and no leading zero, so a number has one spelling: "170"
        // passes, "0170" and "0" do not.
        const bool digits = !id.empty() && id.size() <= 19 && id[0] != '0' &&
                            id.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) return Bad("mail id " + id + " is not a canonical time");
        if (!mail.is_null() && !mail.is_object()) return Bad("mail " + id + " is not an object");
      }
      return std::nullopt;
    case Shape::kAny:
      return std::nullopt;
  }
  // The cases above all return; this line is met only by a value outside the enum.
  return std::nullopt;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// does not own it.
const KeyRule* FindKeyRule(std::string_view key) {
  for (const auto& rule : kKeys) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

Verdict CheckSchema(const Json& packet) {
  if (!packet.is_object()) return Refusal{kErrorMalformedPacket, "the packet is not an object"};
  for (const auto& [key, value] : packet.items()) {
    // LOG has no row in the table, so without this skip it would be refused as an unknown key.
    if (key == "LOG") continue;
    const KeyRule* rule = FindKeyRule(key);
    if (rule == nullptr) return Bad("the user data has no key " + key);
    // Decided before the value is looked at, so a server key gets the protected-key code whatever
    // its value is.
    if (rule->writer == Writer::kServer) return Refusal{kErrorProtectedKey, key + " is the server's"};
    if (auto bad = CheckValue(*rule, value)) return bad;
  }
  return std::nullopt;
}

bool Stored(const KeyRule& rule) { return rule.writer == Writer::kClient; }

}  // namespace backend::economy
