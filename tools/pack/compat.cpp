/*
 * Compares an already packed content version with the next content and reports changes that would
 * break saved progress. Both sides are read through the same kind of reader function, one over the
 * packed scripts bundle and one over the new content in memory, so the checks need not know where
 * a table comes from. Checker loads the story tables of both sides once, then runs its checks from
 * old to new: what is only in the new version is no problem. Findings go into the caller's
 * LintReport.
 */
#include "tools/pack/compat.h"

#include <fmt/format.h>

#include <map>
#include <set>

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_description.h"
#include "platform/storage/atomic_file.h"
#include "tools/routes/story_tables.h"

namespace pack {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Doubles as the marker by which PackedScripts finds where the script assets lie in the bundle.
constexpr std::string_view kDirectionTable = "Scripts/DIRECTION_SEQ.json";

// The version folder itself, or the highest AOS/{V}/ inside a content folder.
fs::path VersionFolder(const fs::path& given) {
  if (fs::exists(given / std::string(engine::kBundleDescriptionFile))) return given;
  fs::path best;
  long long top = -1;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(given / "AOS", ec)) {
    const std::string name = e.path().filename().string();
    // Only names made of digits count as versions. They are compared as numbers below, so 10 beats
    // 9, and a folder without a description file is passed over.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (std::stoll(name) > top && fs::exists(e.path() / std::string(engine::kBundleDescriptionFile))) {
      top = std::stoll(name);
      best = e.path();
    }
  }
  // Empty when no version was found; CheckCompatibility reports that.
  return best;
}

// The old version's scripts, read from its packed "scripts" bundle by asset path.
class PackedScripts {
 public:
  // Must succeed before Read is called, since Read uses bundle_ and prefix_ without checking them.
  bool Open(const fs::path& folder, std::string& error) {
    auto bytes = engine::ReadWholeFile(folder / "scripts");
    if (!bytes) {
      error = "has no scripts bundle";
      return false;
    }
    bundle_ = engine::Bundle::Open("scripts", {bytes->begin(), bytes->end()}, error);
    if (!bundle_) return false;
    for (const auto& name : bundle_->GetAllAssetNames()) {
      if (name.size() >= kDirectionTable.size() &&
          name.compare(name.size() - kDirectionTable.size(), kDirectionTable.size(), kDirectionTable) == 0) {
        // What stands before the table's path is the common prefix: an asset
        // "a/Scripts/DIRECTION_SEQ.json" gives "a/", which Read puts before each path it is asked
        // for.
        prefix_ = name.substr(0, name.size() - kDirectionTable.size());
        return true;
      }
    }
    error = "has no story tables in its scripts bundle";
    return false;
  }
  std::optional<json> Read(const std::string& path) const {
    auto raw = bundle_->ReadRaw(prefix_ + path);
    if (!raw) return std::nullopt;
    json doc = json::parse(raw->begin(), raw->end(), nullptr, false);
    // Malformed JSON is treated like a missing asset.
    if (doc.is_discarded()) return std::nullopt;
    return doc;
  }

 private:
  std::shared_ptr<engine::Bundle> bundle_;
  std::string prefix_;
};

// What identifies a row for a player resumed at it: its branch, its choice, its bad ending, its line.
struct RowMark {
  // Rows are compared by these four values alone, so changes to other columns never count as a
  // moved row.
  int type = 0;
  int code = 0;
  int bad = 0;
  std::string line;
  friend bool operator==(const RowMark&, const RowMark&) = default;
};

// Script text by INDEX. A missing or malformed file gives an empty map, and the first of several
// rows with the same INDEX wins.
std::map<int, std::string> Lines(const routes::ReadAsset& read, const std::string& scriptFile) {
  std::map<int, std::string> out;
  auto doc = read("Scripts/English/" + scriptFile + ".json");
  if (!doc || !doc->is_array()) return out;
  for (const auto& row : *doc) {
    if (row.is_object()) out.emplace(row.value("INDEX", 0), row.value("SCRIPT", std::string()));
  }
  return out;
}

std::map<int, RowMark> Marks(const routes::DirectionFile& f, const std::map<int, std::string>& lines) {
  std::map<int, RowMark> out;
  for (const auto& [index, row] : f.rows) {
    auto line = lines.find(index);
    // A row without script text gets an empty line, which Rows takes as too little to recognise it
    // by.
    out[index] = {row.SCRIPT_TYPE, row.SELECT.SELECT_CODE, row.BAD_INDEX, line == lines.end() ? "" : line->second};
  }
  return out;
}

// INDEX values of a plain table, with their rows.
std::map<int, int> Indexes(const std::optional<json>& doc, const char* key) {
  std::map<int, int> out;
  // A missing table has no entries. In Table this means that an absent old table reports nothing,
  // while an absent new one reports every old entry as gone.
  if (!doc || !doc->is_array()) return out;
  for (std::size_t i = 0; i < doc->size(); ++i) {
    const auto& row = (*doc)[i];
    if (row.is_object() && row.contains(key) && row[key].is_number_integer()) out.emplace(row[key].get<int>(), static_cast<int>(i + 1));
  }
  return out;
}

// Holds both versions' story tables and compares them. It keeps references to the readers and the
// report, which must outlive it.
class Checker {
 public:
  Checker(const routes::ReadAsset& oldRead, const routes::ReadAsset& newRead, LintReport& report)
      : oldRead_(oldRead), newRead_(newRead), report_(report) {
    // Problems found while loading are dropped here; only differences between the versions are
    // reported.
    std::vector<routes::Finding> ignored;
    old_ = routes::LoadStoryTables(oldRead, "scripts/", ignored);
    new_ = routes::LoadStoryTables(newRead, "scripts/", ignored);
  }

  void Run() {
    Directions(old_.directions.rows, new_.directions, "DIRECTION_SEQ");
    Directions(old_.endings.rows, new_.endings, "ENDING_SEQ");
    Scenes();
    Table("Scripts/SELECT.json", "SELECT_INDEX",
          "choice {} is gone: the choices players made (SELECT) and bought (an owned item {}) no longer count");
    Table("Scripts/BAD_ENDING.json", "BAD_INDEX", "bad ending {} is gone: collected bad endings that name it ({}) count for nothing");
    Table("Scripts/EVIDENCE.json", "INDEX", "evidence {} is gone: players who own it ({}) lose the card");
    Table("Scripts/CHAR_CLOTH.json", "INDEX", "outfit {} is gone: players who own or wear it ({}) lose it");
    Table("Scripts/EPISODE_SEQ.json", "INDEX", "character episode {} is gone: players who bought it ({}) lose it");
    EndingScenes();
    CutScenes();
  }

 private:
  // Gives each finding the same opening, so that it can be told from other errors in the report.
  void Error(const std::string& file, int row, const std::string& field, const std::string& text) {
    report_.Error(file, row, field, "breaks saved progress: " + text);
  }

  // Used for both directions and endings. Rows are matched by INDEX, not by place, so reordering
  // the table is no finding. Each match then has its direction file compared by Rows, even when
  // its kind changed.
  template <class Row>
  void Directions(const std::vector<Row>& before, const routes::Table<Row>& after, const char* table) {
    for (const auto& d : before) {
      const Row* now = nullptr;
      int row = 0;
      for (std::size_t i = 0; i < after.rows.size() && now == nullptr; ++i) {
        if (after.rows[i].INDEX == d.INDEX) {
          now = &after.rows[i];
          row = static_cast<int>(i + 1);
        }
      }
      if (now == nullptr) {
        Error(after.file, 0, "INDEX", fmt::format("direction {} of the old {} is gone: a saved position in it (FOLLOWING.INDEX) "
                                                  "or a completed story naming it finds nothing", d.INDEX, table));
        continue;
      }
      if (now->TYPE != d.TYPE) {
        Error(after.file, row, "TYPE", fmt::format("direction {} changes kind from {} to {}: a position saved in it "
                                                   "(FOLLOWING.TYPE) looks in the wrong table", d.INDEX, d.TYPE, now->TYPE));
      }
      Rows(d, *now);
    }
  }

  // A saved position is a row number of the direction file: it must still be the same row.
  template <class Row>
  void Rows(const Row& before, const Row& after) {
    const routes::DirectionFile* of = old_.File(before.DIRECTION_FILE);
    const routes::DirectionFile* nf = new_.File(after.DIRECTION_FILE);
    // Without both files there is nothing to compare row by row.
    if (of == nullptr || nf == nullptr || !of->present || !nf->present) return;
    // Several directions may share a file. Each old and new pair is compared once, and the message
    // names the first direction that led to it.
    if (!checkedFiles_.insert(before.DIRECTION_FILE + ">" + after.DIRECTION_FILE).second) return;
    const auto oldMarks = Marks(*of, Lines(oldRead_, before.SCRIPT_FILE));
    const auto newMarks = Marks(*nf, Lines(newRead_, after.SCRIPT_FILE));
    int moved = 0;
    int first = 0;
    int firstTo = 0;
    for (const auto& [index, mark] : oldMarks) {
      auto now = newMarks.find(index);
      if (now == newMarks.end()) {
        Error(nf->file, 0, "INDEX", fmt::format("row {} of direction {} is gone: a position saved there (SCRIPT_INDEX {}) "
                                                "resumes at row 1", index, before.INDEX, index));
        continue;
      }
      // Same branch, choice, bad ending and line at the same number: a saved position still fits.
      if (now->second == mark) continue;
      // The row keeps its branch, choice and bad ending and differs only in its line.
      const bool sameShape = now->second.type == mark.type && now->second.code == mark.code && now->second.bad == mark.bad;
      int to = 0;
      // Looks for the old row under another number. A row with neither text nor a choice is not
      // searched for, since it would match any similar blank row.
      if (!mark.line.empty() || mark.code != 0) {
        for (const auto& [k, m] : newMarks) {
          if (m == mark && k != index) {
            to = k;
            break;
          }
        }
      }
      // Say old row 5 reads "Hi". If "Hi" is now row 6, to is 6 and the row counts as moved. If no
      // row reads "Hi" but row 5 has the same shape, it was only reworded and passes. If the shape
      // differs too, it is reported as changed.
      if (to == 0 && sameShape) continue;  // its line was rewritten in place
      // Inserting one row shifts everything after it, so only the first shifted row is kept for
      // the message and the rest are counted. The map runs in ascending order, which makes the
      // first one the lowest.
      if (moved++ == 0) {
        first = index;
        firstTo = to;
      }
    }
    if (moved > 0) {
      // Row 0 stands for the file as a whole when the position in it is not known.
      const int at = nf->fileRow.contains(first) ? nf->fileRow.at(first) : 0;
      Error(nf->file, at, "INDEX",
            fmt::format("row {} of direction {} {}{}: a player saved there (SCRIPT_INDEX {}) resumes at another line", first,
                        before.INDEX, firstTo != 0 ? fmt::format("moved to row {}", firstTo) : std::string("changed"),
                        moved > 1 ? fmt::format(", and {} rows after it as well", moved - 1) : std::string(), first));
    }
  }

  // A round is saved as the scene number to play next.
  void Scenes() {
    std::set<int> now;
    for (const auto& d : new_.directions.rows) {
      // Only directions of TYPE 1 and 2 count as playing a scene, on both sides of the comparison.
      if (d.TYPE == 1 || d.TYPE == 2) now.insert(d.SCEN_NUMBER);
    }
    std::set<int> reported;
    for (const auto& d : old_.directions.rows) {
      // The insert comes last in the condition, so a scene is remembered only when it is really
      // missing, and it is reported once however many old directions played it.
      if ((d.TYPE == 1 || d.TYPE == 2) && !now.contains(d.SCEN_NUMBER) && reported.insert(d.SCEN_NUMBER).second) {
        Error(new_.directions.file, 0, "SCEN_NUMBER",
              fmt::format("no direction plays scene {} any more: a round saved there (ROUND.MAIN_INDEX) goes straight to an ending",
                          d.SCEN_NUMBER));
      }
    }
  }

  // Reports each old key value that the new table lacks. The text must hold two places for the
  // number, as it is passed twice; fmt::runtime is needed because the format is not a compile-time
  // constant.
  void Table(const std::string& path, const char* key, const char* text) {
    const auto before = Indexes(oldRead_(path), key);
    const auto after = Indexes(newRead_(path), key);
    for (const auto& [index, row] : before) {
      if (!after.contains(index)) Error("scripts/" + path, 0, key, fmt::format(fmt::runtime(text), index, index));
    }
  }

  // Collected endings count once per scene number.
  void EndingScenes() {
    for (std::size_t i = 0; i < new_.endings.rows.size(); ++i) {
      const auto& e = new_.endings.rows[i];
      for (const auto& o : old_.endings.rows) {
        // Endings that vanished altogether are left to Directions; this looks only at those
        // present in both versions.
        if (o.INDEX == e.INDEX && o.SCEN_NUMBER != e.SCEN_NUMBER) {
          Error(new_.endings.file, static_cast<int>(i + 1), "SCEN_NUMBER",
                fmt::format("ending {} moves from scene {} to {}: players who collected it find it under another entry",
                            e.INDEX, o.SCEN_NUMBER, e.SCEN_NUMBER));
        }
      }
    }
  }

  // Seen cut scenes are kept by number (photos, side-story conditions).
  void CutScenes() {
    const auto cuts = [](const routes::StoryTables& t) {
      std::set<int> out;
      for (const auto& [name, f] : t.files) {
        for (const auto& [index, row] : f.rows) {
          // A CUT_NAME of 0 means the row shows no cut scene. Numbers are gathered over all
          // direction files, so a cut scene that moved to another file still counts as shown.
          if (row.CUT_SCENE.CUT_NAME != 0) out.insert(row.CUT_SCENE.CUT_NAME);
        }
      }
      return out;
    };
    const auto now = cuts(new_);
    for (int c : cuts(old_)) {
      if (!now.contains(c)) {
        Error(new_.directions.file, 0, "CUT_SCENE.CUT_NAME",
              fmt::format("cut scene {} shows in no direction any more: players who saw it (CUT_SCENE) keep a number nothing shows", c));
      }
    }
  }

  const routes::ReadAsset& oldRead_;
  const routes::ReadAsset& newRead_;
  LintReport& report_;
  routes::StoryTables old_, new_;
  // Pairs of direction files already compared, as "old>new".
  std::set<std::string> checkedFiles_;
};

}  // namespace

// Entry point. An old version that cannot be found or opened is itself reported as an error, and
// no comparison is made.
void CheckCompatibility(const fs::path& oldVersion, const Content& next, LintReport& report) {
  const fs::path folder = VersionFolder(oldVersion);
  PackedScripts packed;
  std::string error;
  // The order matters: an empty folder path must not be opened, and the report below picks its
  // message by the same test.
  if (folder.empty() || !packed.Open(folder, error)) {
    report.Error(oldVersion.string(), 0, "", folder.empty() ? "is no packed content version" : error);
    return;
  }
  const routes::ReadAsset oldRead = [&packed](const std::string& path) { return packed.Read(path); };
  const routes::ReadAsset newRead = [&next](const std::string& path) -> std::optional<json> {
    const ContentAsset* a = next.Find("scripts", path);
    // An asset that is absent or was not parsed as JSON reads as missing, the same answer
    // PackedScripts gives for the old side.
    if (a == nullptr || !a->json) return std::nullopt;
    return *a->json;
  };
  // The readers capture packed and next by reference, so the check has to finish before this
  // function returns, as it does here.
  Checker(oldRead, newRead, report).Run();
}

}  // namespace pack
