// Replays the fuzz corpus through the same case the fuzzer runs, so every build checks it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/data/data_merge_fuzz.h"
#include "tests/support/engine_test.h"

namespace {

class DataMergeCorpus : public engine::testing::EngineTest {};

TEST_F(DataMergeCorpus, EveryCaseKeepsTheRecordsWhole) {
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VT_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(Vantor::fuzz::RunDataMergeCase(text.str()), "");
    ++cases;
  }
  EXPECT_GE(cases, 8) << "the corpus is missing";
}

}  // namespace
