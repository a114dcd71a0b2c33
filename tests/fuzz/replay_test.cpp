// Runs every file of the fuzz corpus through the fuzzed readers, so each build checks the inputs
// that fuzzing found interesting, without needing a fuzzer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/fuzz_entries.h"

namespace engine::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(VT_FUZZ_CORPUS_DIR);

std::vector<std::uint8_t> Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int Replay(const std::string& folder, bool (*entry)(const std::uint8_t*, std::size_t), int& accepted) {
  int files = 0;
  for (const auto& f : fs::directory_iterator(kCorpus / folder)) {
    auto bytes = Read(f.path());
    accepted += entry(bytes.data(), bytes.size()) ? 1 : 0;
    ++files;
  }
  return files;
}

TEST(FuzzCorpus, BundleReaderTakesEverySeed) {
  int accepted = 0;
  int files = Replay("bundle", FuzzBundle, accepted);
  EXPECT_GE(files, 4);
  EXPECT_GT(accepted, 0) << "some seeds are real bundles";
  EXPECT_LT(accepted, files) << "some seeds are damaged";
}

TEST(FuzzCorpus, DescriptionReaderTakesEverySeed) {
  int accepted = 0;
  int files = Replay("description", FuzzBundleDescription, accepted);
  EXPECT_GE(files, 4);
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, files);
}

}  // namespace
}  // namespace engine::fuzz
