/*
 * Turns the JSON tables of a content version into typed rows that can be looked up by key, and
 * keeps the newest version that loads ready for callers. ContentLibrary::Current finds the highest
 * numbered folder and hands it to LoadVersion, which opens the bundle through VersionReader and
 * lets FromReader parse the tables. FromReader fills the row vectors first and then calls Index,
 * whose maps hold positions in those vectors. Tables are handed out as shared pointers to const,
 * so a newer version replaces the pointer and never changes rows a caller is still reading.
 */
#include "server/economy/content_tables.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/bundles/bundle.h"
#include "platform/log/log.h"

namespace backend::economy {
namespace {

using nlohmann::json;

constexpr std::string_view kScriptsBundle = "scripts";
constexpr std::string_view kTableFolder = "Scripts/";
// Least time between two looks at the version folders, so that frequent calls to Current do not
// each list the directory.
constexpr std::int64_t kRecheckMs = 2000;

// Reading is lenient: a field that is missing, null, a string or a fraction gives 0, the same as a
// stored 0. So "QTY": "5" and "QTY": 1.5 both read as 0, and callers cannot tell a bad field from
// an absent one.
long long Int(const json& row, const char* field) {
  const auto it = row.find(field);
  if (it == row.end()) return 0;
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number_unsigned()) return static_cast<long long>(it->get<unsigned long long>());
  return 0;
}
// For fields that fit an int; sale window times go through Int to keep their 64 bits.
int Int32(const json& row, const char* field) { return static_cast<int>(Int(row, field)); }

std::string Text(const json& row, const char* field) {
  const auto it = row.find(field);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads an array such as [{"INDEX": 1, "QTY": 50}] into {1, 50}. An element that is no object is
// dropped, while an object without QTY stays in the list with quantity 0.
std::vector<ItemAmount> Items(const json& row, const char* field) {
  std::vector<ItemAmount> out;
  const auto it = row.find(field);
  if (it == row.end() || !it->is_array()) return out;
  for (const auto& item : *it) {
    if (item.is_object()) out.push_back({Int32(item, "INDEX"), Int(item, "QTY")});
  }
  return out;
}

// The array holds objects, not bare numbers: [{"INDEX": 4}, {"INDEX": 9}] gives {4, 9}, and [4, 9]
// gives an empty list.
std::vector<int> Indexes(const json& row, const char* field) {
  std::vector<int> out;
  const auto it = row.find(field);
  if (it == row.end() || !it->is_array()) return out;
  for (const auto& item : *it) {
    if (item.is_object()) out.push_back(Int32(item, "INDEX"));
  }
  return out;
}

// The rows of a table; none when it is missing (and `required`) or is no array of objects. The
// first problem is the one named.
std::optional<std::vector<json>> Rows(const ContentTables::TableReader& read, std::string_view table,
                                      bool required, std::string& error) {
  // Writes the reason only while `error` is still empty, which is how the first problem survives
  // when later tables fail too. It relies on FromReader clearing `error` before the first call.
  const auto fail = [&](std::string why) -> std::optional<std::vector<json>> {
    if (error.empty()) error = std::move(why);
    return std::nullopt;
  };
  const auto text = read(table);
  if (!text) {
    // An optional table may be absent and then counts as having no rows. One that is present but
    // malformed still fails below, and that fails the whole load.
    if (!required) return std::vector<json>{};
    return fail("the content has no table " + std::string(table));
  }
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is reported like any other bad table.
  json parsed = json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array())
    return fail("table " + std::string(table) + " is not a JSON array");
  std::vector<json> rows;
  rows.reserve(parsed.size());
  for (auto& row : parsed) {
    // Elements that are not objects are skipped silently, so the field readers can rely on getting
    // an object.
    if (row.is_object()) rows.push_back(std::move(row));
  }
  return rows;
}

// Serves both DIRECTION_SEQ and ENDING_SEQ; a column that one of them lacks stays at 0 or empty.
DirectionRow ReadDirection(const json& row) {
  DirectionRow d;
  d.index = Int32(row, "INDEX");
  d.scene = Int32(row, "SCEN_NUMBER");
  d.sub_scene = Int32(row, "SUB_SCEN_NUMBER");
  d.next_scene = Int32(row, "NEXT_SCEN_NUMBER");
  d.type = Int32(row, "TYPE");
  d.price = Int32(row, "QTY");
  d.need_type = Int32(row, "NEED_TYPE");
  d.need = Indexes(row, "NEED_INDEX");
  d.result = Int32(row, "RESULT_INDEX");
  d.file = Text(row, "DIRECTION_FILE");
  return d;
}

// Resolves a key to a position and then to a row, null for an unknown key. The pointer leads into
// the vector itself, so it holds only while the vector is neither changed nor destroyed.
template <class Row>
const Row* Lookup(const std::map<int, std::size_t>& index, const std::vector<Row>& rows, int key) {
  const auto it = index.find(key);
  return it == index.end() ? nullptr : &rows[it->second];
}

// First row wins, as the client's lookups take the first match.
template <class Row, class Key>
void IndexBy(std::map<int, std::size_t>& index, const std::vector<Row>& rows, Key key) {
  // emplace leaves an existing key alone: rows with keys 5, 7, 5 give {5: 0, 7: 1}, and the third
  // row can be reached only by walking the vector.
  for (std::size_t i = 0; i < rows.size(); ++i) index.emplace(key(rows[i]), i);
}

// None means the file could not be opened; an empty file gives an empty vector instead.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The steady clock does not jump when the system time is changed, so the recheck interval stays
// right.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::shared_ptr<const ContentTables> ContentTables::FromReader(const TableReader& read, std::string& error) {
  auto t = std::make_shared<ContentTables>();
  error.clear();
  // Every table is read before any result is checked, so `error` names the first failing table in
  // this order.
  const auto values = Rows(read, "VALUE", true, error);
  const auto shop = Rows(read, "SHOP", true, error);
  const auto directions = Rows(read, "DIRECTION_SEQ", true, error);
  const auto endings = Rows(read, "ENDING_SEQ", false, error);
  const auto episodes = Rows(read, "EPISODE_SEQ", false, error);
  const auto choices = Rows(read, "SELECT", true, error);
  const auto evidence = Rows(read, "EVIDENCE", false, error);
  const auto outfits = Rows(read, "CHAR_CLOTH", false, error);
  const auto intimacy = Rows(read, "INTIMACY", false, error);
  const auto bad = Rows(read, "BAD_ENDING", false, error);
  const auto investigations = Rows(read, "INVESTIGATE_JOURNAL", false, error);
  const auto promotions = Rows(read, "ADS", false, error);
  const auto profiles = Rows(read, "PROFILE", false, error);
  const auto legacy_select = Rows(read, "LEGACY_SELECT", false, error);
  const auto legacy_evidence = Rows(read, "LEGACY_EVIDENCE", false, error);
  const auto texts = Rows(read, "English/STRING_SERVER", false, error);
  if (!legacy_select || !legacy_evidence || !texts) return nullptr;
  if (!values || !shop || !directions || !endings || !episodes || !choices || !evidence || !outfits ||
      !intimacy || !bad || !investigations || !promotions || !profiles) {
    return nullptr;
  }
  for (const auto& row : *values) t->values_.emplace(Int32(row, "INDEX"), Int(row, "VALUE"));
  for (const auto& row : *shop) {
    // Filled by position, so the order here must follow the fields of ShopRow; the same holds for
    // the other rows built from braces below.
    t->shops.push_back({Int32(row, "INDEX"), Int32(row, "TAB"), Int32(row, "ACTIVE"),
                        Int32(row, "ACTIVE_CONDITION"), Int(row, "STDT"), Int(row, "EDDT"),
                        Int32(row, "MAX_PURCHASE"), Items(row, "ITEM"), Int32(row, "AOS_ID"),
                        Int32(row, "IOS_ID"), Int32(row, "ADS")});
  }
  for (const auto& row : *directions) t->directions.push_back(ReadDirection(row));
  // Endings go after the main and side directions in the same vector, so if both tables use an
  // INDEX, Direction() finds the DIRECTION_SEQ row.
  for (const auto& row : *endings) t->directions.push_back(ReadDirection(row));
  for (const auto& row : *episodes) {
    t->episodes.push_back({Int32(row, "INDEX"), Int32(row, "CHAR_CODE"), Int32(row, "SCEN_NUMBER"),
                           Int32(row, "QTY"), Int32(row, "NEED_TYPE"), Int32(row, "NEED_VALUE"),
                           Text(row, "DIRECTION_FILE")});
  }
  for (const auto& row : *choices) {
    ChoiceRow c{Int32(row, "SELECT_INDEX"),
                Int32(row, "SELECT_CODE"),
                Int32(row, "QTY"),
                Int32(row, "ADVERTISEMENT"),
                Int32(row, "TIME_LIMIT"),
                Int32(row, "HIDDEN"),
                {}};
    // A choice without an INTIMACY object keeps character code 0 and 0 points.
    if (const auto it = row.find("INTIMACY"); it != row.end() && it->is_object()) {
      c.intimacy = {Int32(*it, "INDEX"), Int(*it, "QTY")};
    }
    t->choices.push_back(c);
  }
  for (const auto& row : *evidence) {
    t->evidence.push_back(
        {Int32(row, "INDEX"), Int32(row, "CLOVER"), Int32(row, "KEY"), Indexes(row, "DIR_INDEX")});
  }
  for (const auto& row : *outfits) {
    t->outfits.push_back({Int32(row, "INDEX"), Int32(row, "CHAR_CODE"), Int32(row, "DEFAULT"),
                          Int32(row, "INTIMACY_LEVEL"), Int32(row, "CLOTH_TYPE"), Int(row, "STDT"),
                          Int(row, "EDDT")});
  }
  for (const auto& row : *intimacy) {
    t->intimacy_levels.push_back({Int32(row, "LV"), Int32(row, "MIN"), Int32(row, "MAX")});
  }
  for (const auto& row : *bad) {
    t->bad_endings.push_back({Int32(row, "BAD_INDEX"), Int32(row, "SCEN_NUMBER"), Int32(row, "CHAR_CODE")});
  }
  for (const auto& row : *investigations)
    t->investigations.push_back({Int32(row, "INDEX"), Items(row, "REWARD")});
  for (const auto& row : *promotions) {
    t->promotions.push_back({Text(row, "AOS_SCHEME"), Int32(row, "ITEM_CODE"), Int(row, "ITEM_QTY")});
  }
  for (const auto& row : *profiles) t->characters.push_back(Int32(row, "CHAR_CODE"));
  for (const auto& row : *legacy_select)
    t->legacy_select_clovers.emplace(Int32(row, "SELECT_CODE"), Int(row, "QTY"));
  for (const auto& row : *legacy_evidence) {
    t->legacy_evidence.emplace(Int32(row, "INDEX"), ItemAmount{Int32(row, "CLOVER"), Int(row, "KEY")});
  }
  for (const auto& row : *texts) t->server_texts.emplace(Int32(row, "INDEX"), Text(row, "STRING"));
  // Must come after the last push_back, since the maps record positions in the finished vectors.
  t->Index();
  return t;
}

// Expects empty maps: a second run would keep the old positions, because emplace does not
// overwrite. Shop rows without an AOS_ID all share product key 0, where the first of them is
// found.
void ContentTables::Index() {
  IndexBy(shop_by_product_, shops, [](const ShopRow& r) { return r.aos_id; });
  IndexBy(shop_by_index_, shops, [](const ShopRow& r) { return r.index; });
  IndexBy(direction_, directions, [](const DirectionRow& r) { return r.index; });
  IndexBy(episode_, episodes, [](const EpisodeRow& r) { return r.index; });
  IndexBy(choice_, choices, [](const ChoiceRow& r) { return r.index; });
  IndexBy(evidence_, evidence, [](const EvidenceRow& r) { return r.index; });
  IndexBy(outfit_, outfits, [](const OutfitRow& r) { return r.index; });
  IndexBy(bad_ending_, bad_endings, [](const BadEndingRow& r) { return r.index; });
  IndexBy(investigation_, investigations, [](const InvestigationRow& r) { return r.index; });
}

std::optional<ContentTables::TableReader> ContentTables::VersionReader(
    const std::filesystem::path& version_dir, std::string& error) {
  const auto bytes = ReadWholeFile(version_dir / kScriptsBundle);
  if (!bytes) {
    error = "no scripts bundle in " + version_dir.string();
    return std::nullopt;
  }
  std::shared_ptr<const engine::Bundle> bundle =
      engine::Bundle::Open(std::string(kScriptsBundle), *bytes, error);
  if (!bundle) return std::nullopt;
  // Asset names carry the packer's folder prefix; the tables sit under ".../Scripts/".
  const std::string probe = std::string(kTableFolder) + "VALUE.json";
  // The prefix is found by looking for a name that ends in "Scripts/VALUE.json". With
  // "assets/x/Scripts/VALUE.json" the folder becomes "assets/x/Scripts/", and the table
  // "English/STRING_SERVER" is then read from "assets/x/Scripts/English/STRING_SERVER.json".
  for (const auto& name : bundle->GetAllAssetNames()) {
    if (name.size() >= probe.size() && name.compare(name.size() - probe.size(), probe.size(), probe) == 0) {
      const std::string folder = name.substr(0, name.size() - probe.size()) + std::string(kTableFolder);
      // The reader captures the shared pointer, which keeps the bundle open for as long as any
      // copy of the reader exists.
      return TableReader([bundle, folder](std::string_view table) -> std::optional<std::string> {
        const auto raw = bundle->ReadRaw(folder + std::string(table) + ".json");
        if (!raw) return std::nullopt;
        return std::string(raw->begin(), raw->end());
      });
    }
  }
  error = "the scripts bundle of " + version_dir.string() + " has no VALUE table";
  return std::nullopt;
}

std::shared_ptr<const ContentTables> ContentTables::LoadVersion(const std::filesystem::path& version_dir,
                                                                std::string& error) {
  const auto read = VersionReader(version_dir, error);
  if (!read) return nullptr;
  auto tables = FromReader(*read, error);
  if (!tables) return nullptr;
  int version = 0;
  const auto name = version_dir.filename().string();
  // The version is the folder's own name, "3" giving 3; a name that does not start with a number
  // leaves it at 0.
  std::from_chars(name.data(), name.data() + name.size(), version);
  // FromReader created the object as non-const and nobody else holds it yet, so setting the
  // version here is allowed.
  auto out = std::const_pointer_cast<ContentTables>(tables);
  out->version = version;
  return out;
}

// None means there is no row for the key; a row whose VALUE is missing or not an integer gives 0.
std::optional<long long> ContentTables::Value(int key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}
// The row belongs to this object, so a caller must hold the shared pointer to the tables for as
// long as it uses the row.
const ShopRow* ContentTables::ShopByProduct(int aos_id) const {
  return Lookup(shop_by_product_, shops, aos_id);
}
const ShopRow* ContentTables::Shop(int index) const { return Lookup(shop_by_index_, shops, index); }
const DirectionRow* ContentTables::Direction(int index) const {
  return Lookup(direction_, directions, index);
}
const EpisodeRow* ContentTables::Episode(int index) const { return Lookup(episode_, episodes, index); }
const ChoiceRow* ContentTables::Choice(int select_index) const {
  return Lookup(choice_, choices, select_index);
}
const EvidenceRow* ContentTables::Evidence(int index) const { return Lookup(evidence_, evidence, index); }
const OutfitRow* ContentTables::Outfit(int index) const { return Lookup(outfit_, outfits, index); }
const BadEndingRow* ContentTables::BadEnding(int index) const {
  return Lookup(bad_ending_, bad_endings, index);
}
const InvestigationRow* ContentTables::Investigation(int index) const {
  return Lookup(investigation_, investigations, index);
}
const PromotionRow* ContentTables::Promotion(std::string_view scheme) const {
  // Promotions have no index map; the scan returns the first row whose scheme matches exactly.
  for (const auto& row : promotions) {
    if (row.scheme == scheme) return &row;
  }
  return nullptr;
}

ContentLibrary::ContentLibrary(std::filesystem::path content_root) : root_(std::move(content_root)) {}

int ContentLibrary::NewestVersion(const std::filesystem::path& content_root) {
  int best = 0;
  std::error_code ec;
  if (content_root.empty()) return 0;
  // With the error code given, a missing AOS folder yields an empty listing instead of an
  // exception, and the result stays 0.
  for (const auto& entry : std::filesystem::directory_iterator(content_root / "AOS", ec)) {
    if (!entry.is_directory(ec)) continue;
    const auto name = entry.path().filename().string();
    int v = 0;
    const auto [p, err] = std::from_chars(name.data(), name.data() + name.size(), v);
    // The whole name must be a number, so "3.tmp" is passed over. Versions compare as numbers,
    // which puts "10" above "9".
    if (err == std::errc() && p == name.data() + name.size() && v > best) best = v;
  }
  return best;
}

std::shared_ptr<const ContentTables> ContentLibrary::Current() {
  // Held through the load as well, so callers arriving meanwhile wait for the result instead of
  // loading the same version again.
  const std::lock_guard lock(mutex_);
  if (root_.empty()) return nullptr;
  const auto now = SteadyMs();
  // A negative checked_ms_ means no look has been taken yet. After a look at 10000 ms, calls up to
  // 11999 ms get the current tables, which may be null.
  if (checked_ms_ >= 0 && now - checked_ms_ < kRecheckMs) return tables_;
  checked_ms_ = now;
  const int newest = NewestVersion(root_);
  // Any newest number other than the loaded one leads to a load, so removing folder 4 while it is
  // in use goes back to 3. If no folder is left, the loaded tables stay.
  if (newest == 0 || newest == failed_version_ || (tables_ && tables_->version == newest)) return tables_;
  std::string error;
  auto loaded = ContentTables::LoadVersion(root_ / "AOS" / std::to_string(newest), error);
  if (!loaded) {
    engine::LogWarning("content version {}: its tables do not load ({}); prices stay with version {}", newest,
                       error, tables_ ? tables_->version : 0);
    // With 3 loaded and 4 failing, 3 stays in use and 4 is skipped until another version is the
    // one that failed. A version folder therefore needs its finished bundle by the time it
    // appears.
    failed_version_ = newest;
    return tables_;
  }
  // Callers still holding the previous tables keep them alive until they let go.
  tables_ = std::move(loaded);
  return tables_;
}

}  // namespace backend::economy
