// The fragments request PACKETs are built from: item counts with their spent totals, index-time
// objects, mail rewards and log entries.

#include <algorithm>

#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/net/network_manager.h"

namespace Vantor {

using Json = NetworkManager::Json;

// Builds the small JSON pieces that update requests are put together from, mostly objects keyed by
// an index written as a decimal string. The CreateJson overloads start an empty object and leave
// the filling to AddJson, which drops index 0, so a zero entry in a list leaves no key.
// ConvertToConsumeItem and AddLogJson write straight into the packet root they are given. Item
// counts are new totals rather than changes, so the caller works them out from the records held at
// that moment.
Json NetworkManager::CreateJson(int itemCode, int count) {
  Json object = Json::object();
  AddJson(object, itemCode, count);
  return object;
}

Json NetworkManager::CreateJson(int index, std::int64_t time) {
  Json object = Json::object();
  AddJson(object, index, time);
  return object;
}

Json NetworkManager::CreateJson(const std::vector<int>& indexes) const {
  Json object = Json::object();
  AddJson(object, indexes);
  return object;
}

void NetworkManager::AddJson(Json& object, int index, int value) {
  if (index != 0) object[std::to_string(index)] = value;
}

void NetworkManager::AddJson(Json& object, int index, std::int64_t time) {
  if (index != 0) object[std::to_string(index)] = time;
}

void NetworkManager::AddJson(Json& object, const std::vector<int>& indexes) const {
  if (indexes.empty()) return;
  const std::int64_t now = GetCurrentUTCTime();
  for (int index : indexes) AddJson(object, index, now);
}

// Gives the union of both lists with one shared time: {3, 5} and {5, 8} become the keys 3, 5 and
// 8. The result is an empty object, not null, when neither list adds a key.
Json NetworkManager::IndexTimes(const std::vector<int>& a, const std::vector<int>& b, std::int64_t now) {
  Json object = Json::object();
  for (const std::vector<int>* list : {&a, &b}) {
    for (int index : *list) AddJson(object, index, now);
  }
  return object;
}

// Takes the new item totals, not the amounts spent, and finds each spend by comparing with the
// held count. It must run before the records take on the new counts, or the difference is gone.
// Keys have to be decimal numbers, since std::stoi throws on others.
void NetworkManager::ConvertToConsumeItem(Json& root, const Json& itemCount) {
  const DataManager& dm = DataManager::Instance();
  const ROUND_DATA& round = dm.UserData().ROUND;
  Json consume = Json::object();
  Json roundObject = Json::object();
  for (const auto& [key, value] : itemCount.items()) {
    const int code = std::stoi(key);
    const int after = value.get<int>();
    const int have = dm.GetItemCount(code);
    // A gain or an unchanged count still goes out under ITEM but adds nothing to the spent totals.
    if (after >= have) continue;
    // The spent total is cumulative: holding 5 with 10 spent earlier and 3 left after this gives 5
    // + 10 - 3 = 12.
    consume[key] = have + dm.GetConsumeItemCount(code) - after;
    if (code == Constants::kITEM_KEY) roundObject["CONSUME_KEY"] = have + round.CONSUME_KEY - after;
    if (code == Constants::kITEM_CLOVER) roundObject["CONSUME_CLOVER"] = have + round.CONSUME_CLOVER - after;
  }
  root["ITEM"] = itemCount;
  if (!consume.empty()) root["CONSUME_ITEM"] = std::move(consume);
  if (!roundObject.empty()) root["ROUND"] = std::move(roundObject);
}

void NetworkManager::AddLogJson(Json& root, kLOG tag, int key, int value) const {
  Json log = Json::object();
  log["TAG"] = std::string(EnumName(tag));
  log["KEY"] = key;
  log["VALUE"] = value;
  log["DT"] = GetCurrentUTCTime();
  // Both log shapes carry the same five keys; the part a shape does not use is an explicit null.
  log["REWARD"] = nullptr;
  root["LOG"] = std::move(log);
}

namespace {

Json RewardLog(kLOG tag, std::int64_t now, Json rewards) {
  Json log = Json::object();
  log["TAG"] = std::string(EnumName(tag));
  log["DT"] = now;
  log["REWARD"] = std::move(rewards);
  log["KEY"] = nullptr;
  log["VALUE"] = nullptr;
  return log;
}

}  // namespace

void NetworkManager::AddLogJson(Json& root, kLOG tag, const std::vector<ITEM_DATA>& rewards) const {
  root["LOG"] = RewardLog(tag, GetCurrentUTCTime(), CreateMailRewardJson(rewards));
}

void NetworkManager::AddLogJson(Json& root, kLOG tag, const std::vector<std::pair<int, int>>& rewards) const {
  root["LOG"] = RewardLog(tag, GetCurrentUTCTime(), CreateMailRewardJson(rewards));
}

Json NetworkManager::CreateMailRewardJson(const std::vector<ITEM_DATA>& rewards) {
  Json array = Json::array();
  for (const ITEM_DATA& item : rewards) array.push_back(Json{{"INDEX", item.INDEX}, {"QTY", item.QTY}});
  return array;
}

Json NetworkManager::CreateMailRewardJson(const std::vector<std::pair<int, int>>& rewards) {
  Json array = Json::array();
  for (const auto& [code, qty] : rewards) array.push_back(Json{{"INDEX", code}, {"QTY", qty}});
  return array;
}

// Stays null until an entry is found, which lets callers tell nothing new from an object to send.
// Evidence reached through two directions is written once, under the same key.
Json NetworkManager::AddEvidencePrevJson(int directionIndex, const std::vector<int>* indexes,
                                         std::int64_t now) const {
  const DataManager& dm = DataManager::Instance();
  Json object = nullptr;
  auto add = [&](int direction) {
    for (const EVIDENCE_DATA* evidence : dm.GetObtainEvidenceData(direction)) {
      if (dm.HasEvidencePrev(evidence->INDEX)) continue;
      if (object.is_null()) object = Json::object();
      AddJson(object, evidence->INDEX, now);
    }
  };
  add(directionIndex);
  if (indexes != nullptr) {
    for (int direction : *indexes) add(direction);
  }
  return object;
}

}  // namespace Vantor
