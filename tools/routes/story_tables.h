#pragma once
// The story's tables and direction files of a content source, read into the game's own records,
// with where each row came from (file and row number, counted from 1) for messages.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/data/content_records.h"
#include "client/data/direction_records.h"
#include "client/data/table_records.h"
#include "client/vn/select_data.h"
#include "client/vn/vn_records.h"

namespace routes {

using Json = nlohmann::json;

// The parsed asset "Scripts/…" of a content source; none when it is absent or not JSON.
using ReadAsset = std::function<std::optional<Json>(const std::string& path)>;

// One problem, named by the file, its row (0 for the whole file) and field.
struct Finding {
  std::string file;
  int row = 0;
  std::string field;
  std::string text;
  friend auto operator<=>(const Finding&, const Finding&) = default;
};

template <class T>
struct Table {
  std::string file;     // as messages name it: "scripts/Scripts/SELECT.json"
  std::vector<T> rows;  // row r of the file is rows[r - 1]
};

// A direction file: its rows by INDEX and the file row of each.
struct DirectionFile {
  std::string file;
  bool present = false;
  std::map<int, Vantor::EPISODE_DATA> rows;
  std::map<int, int> fileRow;
  [[nodiscard]] const Vantor::EPISODE_DATA* Row(int index) const {
    auto it = rows.find(index);
    return it == rows.end() ? nullptr : &it->second;
  }
};

struct StoryTables {
  Table<Vantor::DIRECTION_SEQ_DATA> directions;
  Table<Vantor::ENDING_SEQ_DATA> endings;
  Table<Vantor::BAD_ENDING_DATA> badEndings;
  Table<Vantor::SELECT_DATA> choices;
  Table<Vantor::EPISODE_SEQ_DATA> episodes;
  Table<Vantor::INTIMACY_DATA> intimacy;
  std::map<int, int> values;                    // the VALUE table, first row of a key wins
  std::map<std::string, DirectionFile> files;   // by DIRECTION_FILE

  [[nodiscard]] int Value(int key) const {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  }
  [[nodiscard]] const DirectionFile* File(const std::string& name) const {
    auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second;
  }
};

// Reads the tables through `read`; `displayPrefix` goes in front of asset paths in messages
// ("scripts/"). Files that are missing or not arrays of objects are reported in `errors`.
StoryTables LoadStoryTables(const ReadAsset& read, const std::string& displayPrefix, std::vector<Finding>& errors);

// A reader of a content source folder (SOURCE/scripts/Scripts/…), or of a Scripts folder itself.
ReadAsset FolderReader(const std::string& folder, std::string& displayPrefix);

}  // namespace routes
