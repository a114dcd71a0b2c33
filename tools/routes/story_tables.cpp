/*
 * Reads the story's JSON tables into game records, then the direction files those tables name.
 * LoadStoryTables loads the tables first, because their rows supply the file names that
 * LoadDirection follows. All reading goes through a ReadAsset function, and FolderReader makes one
 * for a folder on disk. Problems are collected as findings and loading goes on, so one run can
 * report several broken files.
 */
#include "tools/routes/story_tables.h"

#include <filesystem>
#include <fstream>

#include "platform/json/fill.h"

namespace routes {

namespace fs = std::filesystem;

namespace {

template <class T>
Table<T> Load(const ReadAsset& read, const std::string& prefix, const std::string& path, std::vector<Finding>& errors) {
  Table<T> table;
  table.file = prefix + path;
  auto doc = read(path);
  if (!doc) {
    errors.push_back({table.file, 0, "", "the table is missing or is not JSON"});
    return table;
  }
  if (!doc->is_array()) {
    errors.push_back({table.file, 0, "", "the file must be a JSON array of rows"});
    return table;
  }
  for (const auto& element : *doc) {
    T record{};
    // An element that is not an object still adds a default record; skipping it would shift every
    // later row number in messages.
    if (element.is_object()) engine::json::Fill(record, element, nullptr);
    table.rows.push_back(std::move(record));
  }
  return table;
}

void LoadDirection(const ReadAsset& read, const std::string& prefix, const std::string& name, StoryTables& t,
                   std::vector<Finding>& errors) {
  // Several rows may name the same file, which is loaded and reported once.
  if (name.empty() || t.files.contains(name)) return;
  auto rows = Load<Vantor::EPISODE_DATA>(read, prefix, "Scripts/" + name + ".json", errors);
  // The entry is made even if loading failed, so File returns a record with present false and no
  // rows, not null.
  DirectionFile& f = t.files[name];
  f.file = rows.file;
  f.present = read("Scripts/" + name + ".json").has_value();
  for (std::size_t i = 0; i < rows.rows.size(); ++i) {
    const int index = rows.rows[i].INDEX;
    // When an INDEX repeats, the first row wins, and fileRow is set only for that one. The element
    // at position 2 is recorded as row 3.
    if (f.rows.emplace(index, rows.rows[i]).second) f.fileRow[index] = static_cast<int>(i + 1);
  }
}

}  // namespace

StoryTables LoadStoryTables(const ReadAsset& read, const std::string& prefix, std::vector<Finding>& errors) {
  StoryTables t;
  t.directions = Load<Vantor::DIRECTION_SEQ_DATA>(read, prefix, "Scripts/DIRECTION_SEQ.json", errors);
  t.endings = Load<Vantor::ENDING_SEQ_DATA>(read, prefix, "Scripts/ENDING_SEQ.json", errors);
  t.badEndings = Load<Vantor::BAD_ENDING_DATA>(read, prefix, "Scripts/BAD_ENDING.json", errors);
  t.choices = Load<Vantor::SELECT_DATA>(read, prefix, "Scripts/SELECT.json", errors);
  // Findings put in this list are dropped on return, so a missing table here just stays empty.
  std::vector<Finding> optional;  // tables a story may do without
  t.episodes = Load<Vantor::EPISODE_SEQ_DATA>(read, prefix, "Scripts/EPISODE_SEQ.json", optional);
  t.intimacy = Load<Vantor::INTIMACY_DATA>(read, prefix, "Scripts/INTIMACY.json", optional);
  for (const auto& v : Load<Vantor::VALUE_DATA>(read, prefix, "Scripts/VALUE.json", optional).rows) {
    t.values.emplace(v.INDEX, v.VALUE);
  }
  for (const auto& d : t.directions.rows) LoadDirection(read, prefix, d.DIRECTION_FILE, t, errors);
  for (const auto& e : t.endings.rows) LoadDirection(read, prefix, e.DIRECTION_FILE, t, errors);
  for (const auto& e : t.episodes.rows) LoadDirection(read, prefix, e.DIRECTION_FILE, t, errors);
  return t;
}

ReadAsset FolderReader(const std::string& folder, std::string& displayPrefix) {
  // Asset paths already begin with "Scripts/", so the base must be the folder above Scripts. Both
  // "demo" and "demo/scripts/Scripts" give the base demo/scripts.
  fs::path scripts = fs::path(folder) / "scripts";
  if (fs::is_directory(scripts / "Scripts")) {
    displayPrefix = "scripts/";
  } else {
    scripts = fs::path(folder).parent_path();  // FOLDER is itself the Scripts folder
    displayPrefix = "";
  }
  // The reader keeps its own copy of the base path and can outlive the arguments.
  return [scripts](const std::string& path) -> std::optional<Json> {
    std::ifstream in(scripts / path, std::ios::binary);
    if (!in) return std::nullopt;
    // The false turns exceptions off; bad JSON comes back as a discarded value, which is treated
    // like a missing file.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
  };
}

}  // namespace routes
