// Loads every table of a content version fifty times the demo's size into its records, and
// parses the same bytes bare with the same JSON library. "ratio" is load time over parse time.
//
// The rows are the demo's own (replicated with fresh indexes) when its sources are present, else
// one sample row per table.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/data/content_records.h"
#include "client/data/direction_records.h"
#include "client/data/table_loader.h"
#include "client/data/table_records.h"
#include "platform/log/log.h"

namespace {

using Vantor::TableLoader::Json;
constexpr int kScale = 50;

// One table's pair of measurements: `load` turns the text into records, while the bare parse reads
// `text` itself. The two meet only through `path`, which is the key the installed reader uses to
// find `text`.
struct Table {
  std::string path;      // inside the Scripts category, without ".json"
  const char* fallback;  // one row when the demo lacks the table
  // Type-erased, so tables with different record types fit in one vector. It returns the number of
  // records loaded and needs the reader that Tables() installs.
  std::function<std::size_t()> load;
  // Empty until MakeTables() fills it. The reader keeps a pointer to this string, so it must not
  // move or change once the reader is installed.
  std::string text;
};

// Fixes the record type `T` inside the closure. The path is captured by value because the closure
// outlives the argument.
template <class T>
Table Entry(const std::string& path, const char* fallback) {
  auto load = [path] { return Vantor::TableLoader::ParseToBundleData<T>("Scripts", path, ".json").size(); };
  return Table{path, fallback, std::move(load), std::string()};
}

std::vector<Table> MakeTables() {
  std::vector<Table> t = {
      Entry<Vantor::VALUE_DATA>("Scripts/VALUE", R"({"INDEX": 100, "VALUE": 12})"),
      Entry<Vantor::EVIDENCE_DATA>(
          "Scripts/EVIDENCE",
          R"({"INDEX": 1, "EVID_PRE": "EV_A", "EVID": "EV_A_B", "CLOVER": 5, "KEY": 1, "DIR_INDEX": [{"INDEX": 1001}], "NEED_EVID": ""})"),
      Entry<Vantor::INTIMACY_DATA>("Scripts/INTIMACY", R"({"LV": 1, "MIN": 0, "MAX": 19})"),
      Entry<Vantor::CHAR_CLOTH_DATA>(
          "Scripts/CHAR_CLOTH",
          R"({"INDEX": 3001, "CHAR_CODE": 3, "SLOT": 1, "DEFAULT": 1, "INTIMACY_LEVEL": 0, "CLOTH_TYPE": 0, "STDT": 0, "EDDT": 0})"),
      Entry<Vantor::SHOP_DATA>(
          "Scripts/SHOP",
          R"({"INDEX": 3301, "TAB": 1, "ACTIVE": 1, "ITEM": [{"INDEX": 2000, "QTY": 300}], "AOS_ID": 3301, "IOS_ID": 3301})"),
      Entry<Vantor::DIRECTION_SEQ_DATA>(
          "Scripts/DIRECTION_SEQ",
          R"({"INDEX": 1000, "SCEN_NUMBER": 0, "NEXT_SCEN_NUMBER": 1, "DIRECTION_FILE": "DIR_1000", "SCRIPT_FILE": "SCR_1000", "TYPE": 1, "STRING_INDEX": 701000, "NEED_INDEX": []})"),
      Entry<Vantor::ENDING_SEQ_DATA>(
          "Scripts/ENDING_SEQ",
          R"({"INDEX": 1051, "SCEN_NUMBER": 1, "TYPE": 93, "RESULT_INDEX": 1015, "NEED_INDEX": [{"INDEX": 101}]})"),
      Entry<Vantor::BAD_ENDING_DATA>("Scripts/BAD_ENDING",
                                     R"({"BAD_INDEX": 1061, "SCEN_NUMBER": 1, "CHAR_CODE": 7})"),
      Entry<Vantor::EPISODE_SEQ_DATA>(
          "Scripts/EPISODE_SEQ",
          R"({"INDEX": 2031, "CHAR_CODE": 3, "DIRECTION_FILE": "EPI_2031", "SCRIPT_FILE": "EPI_2031", "STRING_INDEX": 722031, "SCEN_NUMBER": 1, "QTY": 30})"),
      Entry<Vantor::CUTSCENE_PHOTO_DATA>("Scripts/CUTSCENE_PHOTO", R"({"INDEX": 1, "CUT_NAME": 101})"),
      Entry<Vantor::PROFILE_DATA>("Scripts/PROFILE",
                                  R"({"CHAR_CODE": 1, "COMMENT": [{"CODE": 3, "STRING": 760101}]})"),
      Entry<Vantor::TOOLTIP_DATA>(
          "Scripts/TOOLTIP",
          R"({"CHAR_CODE": 1, "STRING_START": 740101, "STRING_END": 740103, "INTIMACY_LV": 0})"),
      Entry<Vantor::REVIEW_DATA>(
          "Scripts/REVIEW", R"({"STRING": 750010, "CHAR_CODE": 3, "ANS_YES": 750011, "ANS_NO": 750012})"),
      Entry<Vantor::TUTORIAL_DATA>(
          "Scripts/TUTORIAL",
          R"({"INDEX": 101, "STRING_INDEX": 730101, "DIRECTION": 1, "POS_X": 10, "POS_Y": 20})"),
      Entry<Vantor::TUTORIAL_DIRECTION_DATA>("Scripts/TUTORIAL_DIRECTION_SEQ",
                                             R"({"TYPE": 1, "TUTORIAL_INDEX": 101})"),
      Entry<Vantor::INVESTIGATION_REWARD_DATA>("Scripts/INVESTIGATE_JOURNAL",
                                               R"({"INDEX": 1, "REWARD": [{"INDEX": 2000, "QTY": 10}]})"),
      Entry<Vantor::ACHIEVEMENT_DATA>("Scripts/ACHIEVEMENT",
                                      R"({"INDEX": 1, "AOS_ID": "ACH_01", "IOS_ID": "achievement.01"})"),
      Entry<Vantor::LEGACY_SELECT_DATA>("Scripts/LEGACY_SELECT", R"({"SELECT_CODE": 11, "QTY": 10})"),
      Entry<Vantor::LEGACY_EVIDENCE_DATA>("Scripts/LEGACY_EVIDENCE",
                                          R"({"INDEX": 1, "CLOVER": 0, "KEY": 1})"),
      Entry<Vantor::BASE_AD_DATA>(
          "Scripts/ADS",
          R"({"AOS_URL": "https://promo.invalid/a", "IMAGE_NAME": "PROMO", "BUNDLE_NAME": "Ads", "ITEM_CODE": 2000, "ITEM_QTY": 5})"),
      Entry<Vantor::CREDIT_DATA>("Scripts/English/ENDINGCREDIT", R"({"INDEX": 1, "STRING": "VERIDANE"})"),
  };
  // Fills in each text in three steps: take the demo's rows or the fallback, replicate them kScale
  // times, then serialize the result once so both benchmarks read identical bytes.
  for (Table& table : t) {
    Json rows = Json::array();
    std::ifstream in(std::filesystem::path(VT_DEMO_SCRIPTS) / (table.path + ".json"));
    if (in) {
      std::stringstream s;
      s << in.rdbuf();
      // With exceptions turned off, malformed JSON gives a discarded value. That is not an array,
      // so the next check replaces it with the fallback row.
      rows = Json::parse(s.str(), nullptr, false);
    }
    // Also catches a file that could not be opened, since `rows` is then still the empty array.
    if (!rows.is_array() || rows.empty()) rows = Json::array({Json::parse(table.fallback)});
    Json big = Json::array();
    for (int copy = 0; copy < kScale; ++copy) {
      // Each row is taken by value, so every copy starts from the original index and the move
      // below leaves `rows` intact for the next round.
      for (Json row : rows) {
        // Index 1001 becomes 1001, 101001, 201001 and so on up to 4901001 in the fiftieth copy.
        // Copies stay distinct as long as a table's own indexes span less than 100000. Rows
        // without an integer INDEX, such as those keyed by LV or CHAR_CODE, are repeated
        // unchanged.
        if (row.contains("INDEX") && row["INDEX"].is_number_integer())
          row["INDEX"] = row["INDEX"].get<int>() + copy * 100000;
        big.push_back(std::move(row));
      }
    }
    table.text = big.dump(1);
  }
  return t;
}

// Builds the tables and installs the reader on the first call; later calls return the same vector.
// Going through here is what guarantees that a reader is in place before any `load` runs.
std::vector<Table>& Tables() {
  static std::vector<Table> tables = [] {
    std::vector<Table> t = MakeTables();
    // Shared ownership lets copies of the reader use one map, and the transparent comparator lets
    // it be searched with a string_view without building a string.
    auto texts = std::make_shared<std::map<std::string, const std::string*, std::less<>>>();
    // These pointers survive the return of `t`, because moving a vector keeps its elements where
    // they are. Adding or removing tables afterwards would leave them dangling.
    for (const Table& table : t) (*texts)[table.path] = &table.text;
    Vantor::TableSource::SetReader(
        [texts](std::string_view, std::string_view path, std::string_view) -> std::optional<std::string> {
          // Only the path selects a table; the category and the extension are ignored, so paths
          // must be unique across the list.
          const auto it = texts->find(path);
          if (it == texts->end()) return std::nullopt;
          return *it->second;
        });
    return t;
  }();
  return tables;
}

// The row total gives the benchmarks a result to hold on to, so the loading cannot be optimized
// away.
std::size_t LoadAll() {
  std::size_t rows = 0;
  for (const Table& table : Tables()) rows += table.load();
  return rows;
}

std::size_t ParseAll() {
  std::size_t rows = 0;
  for (const Table& table : Tables()) {
    // The same copy of the bytes the loader gets from its reader.
    const std::string text = table.text;
    rows += Json::parse(text).size();
  }
  return rows;
}

// Size of one pass over all tables; multiplied by the iteration count it gives the throughput in
// bytes per second.
std::size_t TotalBytes() {
  std::size_t bytes = 0;
  for (const Table& table : Tables()) bytes += table.text.size();
  return bytes;
}

void BM_LoadEveryTable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadAll());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes()));
}
BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMillisecond);

void BM_BareParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseAll());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

// Both in the same iteration, so the ratio is measured under the same conditions.
void BM_LoadOverParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  // The braces matter: a duration declared without them would start with an indeterminate value.
  Clock::duration load{}, parse{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ParseAll());
    // Ends the parse and starts the load with one reading, so no time falls between the two.
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(LoadAll());
    const auto t2 = Clock::now();
    parse += t1 - t0;
    load += t2 - t1;
  }
  // Divides the summed times rather than averaging the ratios of single iterations, so longer
  // iterations weigh more. Parses of 10 and 30 ms with loads of 20 and 40 ms give 60 / 40 = 1.5.
  state.counters["ratio"] =
      std::chrono::duration<double>(load).count() / std::chrono::duration<double>(parse).count();
  // One more load after the loop has ended, so it adds nothing to either sum.
  state.counters["rows"] = static_cast<double>(LoadAll());
}
BENCHMARK(BM_LoadOverParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark runs, so that less severe messages from the loader do not add to the
  // measured times.
  engine::SetLogLevel(engine::LogLevel::kError);
  // Takes the library's own flags, such as the benchmark filter, out of `argc` and `argv`, and has
  // to come before the run for them to apply.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
