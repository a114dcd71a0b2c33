#include "client/net/records_check.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/data/data_manager.h"
#include "client/net/backend_connection.h"
#include "client/net/network_manager.h"
#include "platform/app/device.h"
#include "platform/json/fill.h"

namespace Vantor {
namespace {

using Json = nlohmann::json;

void SortLists(Json& j) {
  if (j.is_object()) {
    for (auto& [key, value] : j.items()) SortLists(value);
  } else if (j.is_array()) {
    for (auto& value : j) SortLists(value);
    std::sort(j.begin(), j.end(), [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
  }
}

Json Comparable(const USER_DATA& records) {
  Json j = engine::json::ToJson(records);
  j.erase("DT");
  SortLists(j);
  return j;
}

// A value for a message; long lists and records are cut short.
std::string Shown(const Json& value) {
  static constexpr std::size_t kLONGEST = 160;
  std::string text = value.dump();
  if (text.size() > kLONGEST) text = text.substr(0, kLONGEST) + "...";
  return text;
}

// The first entry of `list` that `other` lacks, counting repeats; none when there is no such entry.
std::optional<Json> FirstMissing(const Json& list, const Json& other) {
  std::multiset<std::string> left;
  for (const Json& e : other) left.insert(e.dump());
  for (const Json& e : list) {
    const auto it = left.find(e.dump());
    if (it == left.end()) return e;
    left.erase(it);
  }
  return std::nullopt;
}

// Where a list gained or lost entries on the way to `path`: the outermost list whose length
// differs, with an entry only one side holds. Positions in a sorted list say little then.
std::optional<std::string> ListDifference(const Json& from, const Json& to, Json::json_pointer path) {
  std::vector<Json::json_pointer> way;
  for (; !path.empty(); path = path.parent_pointer()) way.push_back(path);
  for (auto it = way.rbegin(); it != way.rend(); ++it) {
    if (!from.contains(*it) || !to.contains(*it)) break;
    const Json& a = from.at(*it);
    const Json& b = to.at(*it);
    if (!a.is_array() || !b.is_array() || a.size() == b.size()) continue;
    if (const std::optional<Json> gone = FirstMissing(a, b))
      return it->to_string() + ": the game holds " + Shown(*gone) + ", the backend lacks it";
    if (const std::optional<Json> come = FirstMissing(b, a))
      return it->to_string() + ": the game lacks " + Shown(*come) + ", the backend holds it";
  }
  return std::nullopt;
}

}  // namespace

std::string RecordsDifference(const USER_DATA& held, const USER_DATA& fresh) {
  const Json from = Comparable(held);
  const Json to = Comparable(fresh);
  if (from == to) return {};
  const Json patch = Json::diff(from, to);
  const Json& first = patch.at(0);
  const std::string path = first.at("path").get<std::string>();
  const Json::json_pointer at(path);
  std::string text;
  if (std::optional<std::string> list = ListDifference(from, to, at)) {
    text = std::move(*list);
  } else if (first.at("op") == "add") {
    text = path + ": the game lacks " + Shown(first.at("value")) + ", the backend holds it";
  } else if (first.at("op") == "remove") {
    text = path + ": the game holds " + Shown(from.at(at)) + ", the backend lacks it";
  } else {
    text = path + ": the game holds " + Shown(from.at(at)) + ", the backend " + Shown(first.at("value"));
  }
  if (patch.size() > 1) text += " (and " + std::to_string(patch.size() - 1) + " more)";
  return text;
}

void CompareWithFreshGetAll(std::function<void(std::string difference)> done) {
  NetworkManager& net = NetworkManager::Instance();
  const std::string uuid = BackendConnection::Instance().GetUUID();
  if (uuid.empty()) {
    done("no one is signed in");
    return;
  }
  // The envelope the sign-in sends.
  Json envelope = {{"UUID", uuid},
                   {"COUNTRY", engine::Device::info().systemLanguage},
                   {"LOCAL_DT", std::to_string(net.GetCurrentUTCTime())}};
  net.StartRequest(NetworkManager::kFUNC_GET_ALL, std::move(envelope),
                   [done = std::move(done)](const std::string& result, bool isError) {
                     if (isError) {
                       done("the get-all failed");
                       return;
                     }
                     if (const Json answer = Json::parse(result, nullptr, false);
                         answer.is_object() && answer.contains("ERROR") &&
                         answer["ERROR"].is_number_integer() && answer["ERROR"] != 0) {
                       done("the backend refused the get-all: " + Shown(answer["ERROR"]));
                       return;
                     }
                     DataManager& dm = DataManager::Instance();
                     const std::optional<USER_DATA> fresh = dm.ReadUserData(result);
                     if (!fresh) {
                       done("the get-all answer does not read");
                       return;
                     }
                     std::string difference = RecordsDifference(dm.UserData(), *fresh);
                     // The get-all renewed the session stamp on the backend: the game takes the new
                     // one, as after any get-all, or its next update would be refused as stale.
                     dm.UserData().DT = fresh->DT;
                     done(std::move(difference));
                   });
}

}  // namespace Vantor
