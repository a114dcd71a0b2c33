/*
 * Checks that what the script tables refer to exists in the content: text ids, choices, direction
 * and script files, pictures, sounds and sprites. Run first checks the shape of the tables, then
 * collects text ids and choices, and only then follows the episode tables into their direction
 * files, where the collected data is looked up. Row numbers in messages count from 1. Table is the
 * gate for reading rows, and the Need functions report a reference that has no target.
 */
#include "tools/pack/lint.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <set>

namespace pack {

namespace {

using nlohmann::json;

// Each of these is checked for presence and for being an array of objects, even where no later
// check reads its fields.
constexpr std::array<const char*, 21> kTables = {
    "VALUE",   "EVIDENCE", "INTIMACY",         "CHAR_CLOTH", "SHOP",     "DIRECTION_SEQ",          "ENDING_SEQ",
    "BAD_ENDING", "SELECT", "EPISODE_SEQ",     "CUTSCENE_PHOTO", "PROFILE", "TOOLTIP",             "REVIEW",
    "TUTORIAL", "TUTORIAL_DIRECTION_SEQ", "INVESTIGATE_JOURNAL", "ACHIEVEMENT", "LEGACY_SELECT", "LEGACY_EVIDENCE",
    "ADS"};
constexpr const char* kTextTable = "Scripts/English/STRING_SERVER.json";

// A field by dotted path ("SELECT.SELECT_CODE"), or nothing when any part is absent.
const json* At(const json& row, std::string_view path) {
  // For "SELECT.SELECT_CODE" the first pass steps into "SELECT" and leaves "SELECT_CODE"; the
  // second finds no dot, takes the whole rest as the key and empties the path, which ends the
  // loop.
  const json* node = &row;
  while (!path.empty()) {
    auto dot = path.find('.');
    auto key = std::string(path.substr(0, dot));
    if (!node->is_object()) return nullptr;
    auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return node;
}

long long Int(const json& row, std::string_view path) {
  const json* v = At(row, path);
  // Absent fields and values that are not integers, such as "12" in quotes, both read as 0, which
  // most callers take as "nothing named".
  return v != nullptr && v->is_number_integer() ? v->get<long long>() : 0;
}

std::string Text(const json& row, std::string_view path) {
  const json* v = At(row, path);
  if (v == nullptr) return {};
  if (v->is_string()) return v->get<std::string>();
  // Integers are accepted as text, so a file name or track written as 1 works the same as "1".
  if (v->is_number_integer()) return std::to_string(v->get<long long>());
  return {};
}

class Linter {
 public:
  Linter(const Content& content, LintReport& report) : content_(content), report_(report) {}

  void Run() {
    for (const char* t : kTables) {
      std::string path = std::string("Scripts/") + t + ".json";
      if (content_.Find("scripts", path) == nullptr) {
        report_.Warning("scripts/" + path, "the table is missing; the client reads it as empty");
      } else {
        // Called only for the errors it reports about the table's form; the rows are not needed
        // yet.
        Table(path);
      }
    }
    // Texts and choices must be read before the episode tables: with no text ids loaded NeedText
    // stays silent, and with no choice table Choices returns at once.
    ReadTexts();
    ReadChoices();
    for (const char* t : {"DIRECTION_SEQ", "ENDING_SEQ", "EPISODE_SEQ"}) EpisodeTable(std::string("Scripts/") + t + ".json");
    TextReferences();
    AssetTables();
  }

 private:
  // Either both pointers are set or both are null, so callers test rows alone. They point into the
  // content, which must outlive the linter.
  struct Rows {
    const ContentAsset* asset = nullptr;
    const json* rows = nullptr;
  };

  // The rows of a table or episode file, when it exists and has the array-of-objects form.
  Rows Table(const std::string& path) {
    const ContentAsset* a = content_.Find("scripts", path);
    // A file present without parsed JSON had a syntax error, which was reported when it was
    // converted.
    if (a == nullptr || !a->json) return {};
    if (!a->json->is_array()) {
      Once(a->source, 0, "", "the file must be a JSON array of rows");
      return {};
    }
    for (std::size_t i = 0; i < a->json->size(); ++i) {
      if (!(*a->json)[i].is_object()) {
        Once(a->source, static_cast<int>(i + 1), "", "a row must be a JSON object");
        // One row of the wrong kind rejects the whole table, so later checks can rely on each row
        // being an object.
        return {};
      }
    }
    return {a, &*a->json};
  }

  void Once(const std::string& file, int row, const std::string& field, const std::string& text) {
    report_.Error(file, row, field, text);
  }

  void UniqueIndex(const Rows& t) {
    std::map<long long, std::size_t> seen;
    for (std::size_t i = 0; i < t.rows->size(); ++i) {
      long long index = Int((*t.rows)[i], "INDEX");
      // emplace keeps the first row seen for an index: with indexes 10, 20, 10 the third row is
      // reported as repeating row 1. Rows without an INDEX read as 0 and therefore clash with each
      // other.
      auto [it, added] = seen.emplace(index, i + 1);
      if (!added) {
        Once(t.asset->source, static_cast<int>(i + 1), "INDEX",
             fmt::format("INDEX {} repeats row {}", index, it->second));
      }
    }
  }

  void ReadTexts() {
    auto t = Table(kTextTable);
    if (t.rows == nullptr) {
      if (content_.Find("scripts", kTextTable) == nullptr) {
        report_.Warning(std::string("scripts/") + kTextTable, "the text table is missing");
      }
      return;
    }
    UniqueIndex(t);
    for (const auto& row : *t.rows) texts_.insert(Int(row, "INDEX"));
    // Left false when the text table is missing or unusable, so that one cause does not produce an
    // error for each text reference.
    haveTexts_ = true;
  }

  void ReadChoices() {
    auto t = Table("Scripts/SELECT.json");
    if (t.rows == nullptr) return;
    choiceTable_ = t.asset;
    for (std::size_t i = 0; i < t.rows->size(); ++i) {
      const auto& row = (*t.rows)[i];
      // Several rows may share a choice code, one for each button offered together. The pair holds
      // the row number, for messages, and the INDEX that the button leads to.
      choices_[Int(row, "SELECT_CODE")].push_back({static_cast<int>(i + 1), Int(row, "INDEX_BUTTON")});
      std::string image = Text(row, "IMAGE");
      if (!image.empty()) {
        NeedAsset(choiceTable_->source, static_cast<int>(i + 1), "IMAGE", "imagechoice",
                  "Textures/ImageChoice/" + image + ".png");
      }
    }
  }

  void EpisodeTable(const std::string& path) {
    auto t = Table(path);
    if (t.rows == nullptr) return;
    for (std::size_t i = 0; i < t.rows->size(); ++i) {
      const auto& row = (*t.rows)[i];
      const int r = static_cast<int>(i + 1);
      std::string direction = Text(row, "DIRECTION_FILE");
      std::string script = Text(row, "SCRIPT_FILE");
      std::string dirPath = "Scripts/" + direction + ".json";
      std::string scriptPath = "Scripts/English/" + script + ".json";
      // An empty name is tested separately, as it would otherwise be looked up as "Scripts/.json".
      if (direction.empty() || content_.Find("scripts", dirPath) == nullptr) {
        Once(t.asset->source, r, "DIRECTION_FILE", "the direction file " + dirPath + " is missing");
      } else if (directionsDone_.insert(dirPath).second) {
        // Reached only the first time a direction file is named. The set is shared by the three
        // episode tables, so a file used by several rows is walked once.
        Direction(dirPath);
      }
      if (script.empty() || content_.Find("scripts", scriptPath) == nullptr) {
        Once(t.asset->source, r, "SCRIPT_FILE", "the script file " + scriptPath + " is missing");
      } else if (scriptsDone_.insert(scriptPath).second) {
        // A script file is only checked for repeated indexes, and also just once.
        if (auto s = Table(scriptPath); s.rows != nullptr) UniqueIndex(s);
      }
      NeedText(t.asset->source, r, "STRING_INDEX", Int(row, "STRING_INDEX"));
    }
  }

  void Direction(const std::string& path) {
    auto t = Table(path);
    if (t.rows == nullptr) return;
    UniqueIndex(t);
    // All indexes are collected before the rows are checked, because a choice may lead forward to
    // a row not yet visited.
    std::set<long long> indexes;
    for (const auto& row : *t.rows) indexes.insert(Int(row, "INDEX"));
    const std::string& file = t.asset->source;
    for (std::size_t i = 0; i < t.rows->size(); ++i) {
      const auto& row = (*t.rows)[i];
      const int r = static_cast<int>(i + 1);
      if (long long code = Int(row, "SELECT.SELECT_CODE"); code != 0) Choices(file, path, r, code, indexes);
      RowAssets(file, r, row);
    }
  }

  void Choices(const std::string& file, const std::string& path, int r, long long code,
               const std::set<long long>& indexes) {
    // Without a usable choice table each choice code would look unknown; the problem with the
    // table itself has been reported already.
    if (choiceTable_ == nullptr) return;
    auto it = choices_.find(code);
    if (it == choices_.end()) {
      Once(file, r, "SELECT.SELECT_CODE", fmt::format("no choice row of {} carries choice code {}",
                                                      choiceTable_->source, code));
      return;
    }
    for (const auto& [row, button] : it->second) {
      // The target must exist in the direction file that offers the choice. If two files offer
      // code 5 and its button leads to row 120, a file lacking INDEX 120 gives an error even when
      // the other has it. The error is placed at the choice row, and its text names the file and
      // row offering it.
      if (indexes.count(button) == 0) {
        Once(choiceTable_->source, row, "INDEX_BUTTON",
             fmt::format("the choice leads to row {}, which {} lacks (offered in its row {} as choice code {})",
                         button, path, r, code));
      }
    }
  }

  void RowAssets(const std::string& file, int r, const json& row) {
    if (auto bg = Text(row, "BG.BG_IMG"); !bg.empty()) NeedAsset(file, r, "BG.BG_IMG", "bg", "Textures/BG/" + bg + ".png");
    // "1" stops the music instead of naming a track.
    if (auto bgm = Text(row, "BGM"); !bgm.empty() && bgm != "1") NeedAsset(file, r, "BGM", "bgm", "Sound/BGM/" + bgm + ".ogg");
    if (auto se = Text(row, "SOUND"); !se.empty()) NeedAsset(file, r, "SOUND", "effect", "Sound/Effect/" + se + ".wav");
    if (auto vo = Text(row, "TEXT.VOICE"); !vo.empty()) NeedAsset(file, r, "TEXT.VOICE", "voice", "Sound/Voice/" + vo + ".ogg");
    // The costume and torso fields are numbers used directly as file names: 12 stands for
    // "Textures/Costume/12.png". Zero or an absent field names no picture.
    if (long long cloth = Int(row, "CHARACTER.CHAR_CLOTH"); cloth != 0) {
      NeedAsset(file, r, "CHARACTER.CHAR_CLOTH", "costume", fmt::format("Textures/Costume/{}.png", cloth));
    }
    if (long long torso = Int(row, "CHARACTER.CHAR_TORSO"); torso != 0) {
      NeedAsset(file, r, "CHARACTER.CHAR_TORSO", "torso", fmt::format("Textures/Torso/{}.png", torso));
    }
    long long code = Int(row, "CHARACTER.CHAR_CODE");
    // A face is looked up only when the character code is given too, since the code selects the
    // atlas: code 3 with face 2 needs the sprite "2" in "Atlas/Char_3.asset".
    if (long long face = Int(row, "CHARACTER.CHAR_FACE"); code != 0 && face != 0) {
      NeedSprite(file, r, "CHARACTER.CHAR_FACE", fmt::format("Atlas/Char_{}.asset", code), std::to_string(face));
    }
    if (long long cut = Int(row, "CUT_SCENE.CUT_NAME"); cut != 0) {
      NeedAsset(file, r, "CUT_SCENE.CUT_NAME", "cutscene", fmt::format("Textures/CutScene/{}.png", cut));
    }
  }

  void TextReferences() {
    // Runs a check on each row of one table with its source file and row number, and does nothing
    // when the table is missing or unusable.
    auto each = [&](const char* table, auto&& check) {
      auto t = Table(std::string("Scripts/") + table + ".json");
      if (t.rows == nullptr) return;
      for (std::size_t i = 0; i < t.rows->size(); ++i) check(t.asset->source, static_cast<int>(i + 1), (*t.rows)[i]);
    };
    each("TUTORIAL", [&](auto& f, int r, auto& row) { NeedText(f, r, "STRING_INDEX", Int(row, "STRING_INDEX")); });
    each("REVIEW", [&](auto& f, int r, auto& row) {
      for (const char* k : {"STRING", "ANS_YES", "ANS_NO"}) NeedText(f, r, k, Int(row, k));
    });
    each("SHOP", [&](auto& f, int r, auto& row) { NeedText(f, r, "INDEX", Int(row, "INDEX")); });
    each("PROFILE", [&](auto& f, int r, auto& row) {
      const json* comments = At(row, "COMMENT");
      if (comments == nullptr || !comments->is_array()) return;
      for (std::size_t c = 0; c < comments->size(); ++c) {
        // A comment entry that is not an object, or has no STRING, reads as 0 and is passed over
        // by NeedText.
        NeedText(f, r, fmt::format("COMMENT[{}].STRING", c), Int((*comments)[c], "STRING"));
      }
    });
    each("TOOLTIP", [&](auto& f, int r, auto& row) {
      long long from = Int(row, "STRING_START");
      long long to = Int(row, "STRING_END");
      // Keeps a mistyped bound from producing a flood of errors. A range of 100 to 1100 is still
      // accepted and checks 1001 ids, while 100 to 1101 is refused.
      if (to < from || to - from > 1000) {
        Once(f, r, "STRING_END", fmt::format("the text range {} to {} is not usable", from, to));
        return;
      }
      for (long long id = from; id <= to; ++id) NeedText(f, r, "STRING_START..STRING_END", id);
    });
  }

  void AssetTables() {
    if (auto t = Table("Scripts/CHAR_CLOTH.json"); t.rows != nullptr) {
      for (std::size_t i = 0; i < t.rows->size(); ++i) {
        // There is no exception for 0 here: a row without an INDEX asks for
        // "Textures/Costume/0.png".
        NeedAsset(t.asset->source, static_cast<int>(i + 1), "INDEX", "costume",
                  fmt::format("Textures/Costume/{}.png", Int((*t.rows)[i], "INDEX")));
      }
    }
    if (auto t = Table("Scripts/EVIDENCE.json"); t.rows != nullptr) {
      for (std::size_t i = 0; i < t.rows->size(); ++i) {
        std::string name = Text((*t.rows)[i], "EVID_PRE");
        if (name.empty()) continue;
        const int r = static_cast<int>(i + 1);
        NeedAsset(t.asset->source, r, "EVID_PRE", "evidence", "Textures/Evidence/" + name + ".png");
        // The same name must exist twice, as a texture in the evidence bundle and as a sprite in
        // the evidence atlas.
        NeedSprite(t.asset->source, r, "EVID_PRE", "Atlas/Evidence.prefab", name);
      }
    }
  }

  void NeedText(const std::string& file, int r, const std::string& field, long long id) {
    // Id 0 means that no text is named, which also covers absent fields.
    if (id == 0 || !haveTexts_ || texts_.count(id) != 0) return;
    Once(file, r, field, fmt::format("text id {} is not in {}", id, kTextTable));
  }

  void NeedAsset(const std::string& file, int r, const std::string& field, const std::string& bundle,
                 const std::string& path) {
    if (content_.Find(bundle, path) != nullptr) return;
    Once(file, r, field, "the asset " + path + " is not in the " + bundle + " bundle");
  }

  void NeedSprite(const std::string& file, int r, const std::string& field, const std::string& atlas,
                  const std::string& sprite) {
    const ContentAsset* a = content_.Find("atlas", atlas);
    if (a == nullptr) {
      Once(file, r, field, "the atlas " + atlas + " is not in the atlas bundle");
    } else if (a->sprites.count(sprite) == 0) {
      Once(file, r, field, "the atlas " + atlas + " has no sprite \"" + sprite + "\"");
    }
  }

  const Content& content_;
  LintReport& report_;
  std::set<long long> texts_;
  bool haveTexts_ = false;
  // Stays null until ReadChoices has read a usable table; Choices relies on that to know whether
  // choices_ can be trusted to be filled.
  const ContentAsset* choiceTable_ = nullptr;
  // Choice code to the rows that carry it, each with its row number and the index its button leads
  // to.
  std::map<long long, std::vector<std::pair<int, long long>>> choices_;
  std::set<std::string> directionsDone_, scriptsDone_;
};

}  // namespace

void LintContent(const Content& content, LintReport& report) { Linter(content, report).Run(); }

}  // namespace pack
