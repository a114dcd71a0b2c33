#pragma once
// The tables of one packed content version, as the server reads them to decide prices, rewards
// and what the story allows. They come from the "scripts" bundle of the version folder the server
// hosts (the same bytes the client downloads), so the server and the client price things alike.
//
//   auto tables = ContentTables::LoadVersion(content / "AOS" / "3", error);
//   const ShopRow* row = tables->ShopByProduct(3301);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend::economy {

struct ItemAmount {
  int code = 0;
  long long qty = 0;
};

// A store row (SHOP).
struct ShopRow {
  int index = 0;
  int tab = 0;
  int active = 0;
  int active_condition = 0;
  std::int64_t stdt = 0;  // sale window; 0 leaves that side open
  std::int64_t eddt = 0;
  int max_purchase = 0;  // 0 for unlimited
  std::vector<ItemAmount> items;
  int aos_id = 0;
  int ios_id = 0;
  int ads = 0;  // non-zero: a social-page visit instead of a purchase
};

// A story direction: main-story scenes and side stories (DIRECTION_SEQ), endings (ENDING_SEQ).
struct DirectionRow {
  int index = 0;
  int scene = 0;
  int sub_scene = 0;
  int next_scene = 0;
  int type = 0;
  int price = 0;  // QTY: keys for a side story
  int need_type = 0;
  std::vector<int> need;
  int result = 0;    // RESULT_INDEX of an ending
  std::string file;  // DIRECTION_FILE: the script of its rows
};

// A character episode (EPISODE_SEQ); its price is in clovers.
struct EpisodeRow {
  int index = 0;
  int char_code = 0;
  int scene = 0;
  int price = 0;
  int need_type = 0;
  int need_value = 0;
  std::string file;  // DIRECTION_FILE
};

// A choice (SELECT); a priced one costs `price` clovers.
struct ChoiceRow {
  int index = 0;  // SELECT_INDEX
  int code = 0;   // SELECT_CODE, the choice point it belongs to
  int price = 0;
  int advertisement = 0;
  int time_limit = 0;
  int hidden = 0;
  ItemAmount intimacy;  // character code and points the choice gives
};

struct EvidenceRow {
  int index = 0;
  int clover = 0;
  int key = 0;
  std::vector<int> directions;  // directions that yield it
};

// An outfit (CHAR_CLOTH).
struct OutfitRow {
  int index = 0;
  int char_code = 0;
  int is_default = 0;
  int intimacy_level = 0;  // 0, or the level that gives it for free
  int type = 0;            // 0 free, 1 paid
  std::int64_t stdt = 0;
  std::int64_t eddt = 0;
};

struct IntimacyLevel {
  int level = 0;
  int min = 0;
  int max = 0;
};

struct BadEndingRow {
  int index = 0;
  int scene = 0;
  int char_code = 0;
};

struct InvestigationRow {
  int index = 0;
  std::vector<ItemAmount> reward;
};

// A cross-promotion (ADS): the reward for visiting another app.
struct PromotionRow {
  std::string scheme;  // AOS_SCHEME, names the app
  int item_code = 0;
  long long item_qty = 0;
};

class ContentTables {
 public:
  // Reads a table's text by its name ("VALUE"); none when the content has no such table.
  using TableReader = std::function<std::optional<std::string>(std::string_view table)>;

  // The tables of a version folder ("…/AOS/3"), from its "scripts" bundle. None, with the reason
  // in `error`, when the bundle is missing or damaged or a table the server needs is unreadable.
  static std::shared_ptr<const ContentTables> LoadVersion(const std::filesystem::path& version_dir,
                                                          std::string& error);
  // The reader of a version folder's "scripts" bundle (tables and the directions' scripts alike);
  // none, with the reason in `error`, when the bundle is missing or damaged.
  static std::optional<TableReader> VersionReader(const std::filesystem::path& version_dir,
                                                  std::string& error);
  // The same from texts of a reader (tests read the content sources this way).
  static std::shared_ptr<const ContentTables> FromReader(const TableReader& read, std::string& error);

  int version = 0;

  // A tuning value of the VALUE table.
  [[nodiscard]] std::optional<long long> Value(int key) const;
  [[nodiscard]] const ShopRow* ShopByProduct(int aos_id) const;
  [[nodiscard]] const ShopRow* Shop(int index) const;
  [[nodiscard]] const DirectionRow* Direction(int index) const;  // main, side story or ending
  [[nodiscard]] const EpisodeRow* Episode(int index) const;
  [[nodiscard]] const ChoiceRow* Choice(int select_index) const;
  [[nodiscard]] const EvidenceRow* Evidence(int index) const;
  [[nodiscard]] const OutfitRow* Outfit(int index) const;
  [[nodiscard]] const BadEndingRow* BadEnding(int index) const;
  [[nodiscard]] const InvestigationRow* Investigation(int index) const;
  [[nodiscard]] const PromotionRow* Promotion(std::string_view scheme) const;

  std::vector<ShopRow> shops;
  std::vector<DirectionRow> directions;  // DIRECTION_SEQ then ENDING_SEQ
  std::vector<EpisodeRow> episodes;
  std::vector<ChoiceRow> choices;
  std::vector<EvidenceRow> evidence;
  std::vector<OutfitRow> outfits;
  std::vector<IntimacyLevel> intimacy_levels;
  std::vector<BadEndingRow> bad_endings;
  std::vector<InvestigationRow> investigations;
  std::vector<PromotionRow> promotions;
  std::vector<int> characters;  // character codes of the profiles (PROFILE)
  // What the old story rules refund (LEGACY_SELECT, LEGACY_EVIDENCE), first row of each code.
  std::map<int, long long> legacy_select_clovers;
  std::map<int, ItemAmount> legacy_evidence;  // evidence -> {clovers, keys} as {code: clovers, qty: keys}
  // The server's own texts in English (English/STRING_SERVER), for the mail it writes.
  std::map<int, std::string> server_texts;

 private:
  void Index();
  std::map<int, long long> values_;
  std::map<int, std::size_t> shop_by_product_, shop_by_index_, direction_, episode_, choice_, evidence_,
      outfit_, bad_ending_, investigation_;
};

// The tables of the newest version under a content root ("…/content", holding AOS/{V}/), loaded
// once per version and shared by every request. A new version folder is noticed within a few
// seconds; until its tables load, the last good ones stay in use.
class ContentLibrary {
 public:
  explicit ContentLibrary(std::filesystem::path content_root);

  // None when the root holds no version whose tables load.
  std::shared_ptr<const ContentTables> Current();

  // The highest version folder under root/AOS, 0 when there is none.
  static int NewestVersion(const std::filesystem::path& content_root);

 private:
  std::filesystem::path root_;
  std::mutex mutex_;
  std::shared_ptr<const ContentTables> tables_;
  std::int64_t checked_ms_ = -1;  // steady time of the last look at the folder
  int failed_version_ = 0;        // a version whose tables did not load, not tried again
};

}  // namespace backend::economy
