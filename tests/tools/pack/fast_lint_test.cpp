// A lint checks pictures and sounds without making them, and a full pack makes again only the
// renders whose inputs changed.

#include <gtest/gtest.h>

#include "platform/storage/atomic_file.h"
#include "tests/support/engine_test.h"
#include "tests/tools/pack/content_fixture.h"
#include "tools/pack/packer.h"
#include "tools/pack/render_cache.h"
#include "tools/pack/svg.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="8"><rect width="12" height="8" fill="#35a"/></svg>)";

class FastLintTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!SvgRenderingAvailable()) GTEST_SKIP() << "built without librsvg";
    testing::WriteCleanContent(src());
    testing::WriteText(src() / "bg/Textures/BG/DUSK.svg", kSvg);
    testing::WriteText(src() / "effect/Sound/Effect/Tap.tone.json",
                       R"({"kind":"click","frequency":900,"seconds":0.2,"volume":0.5})");
    testing::WriteText(src() / "atlas/Atlas/Char_1.atlas.json", R"({"sprites":{"1":"Char_1/smile.svg"}})");
    testing::WriteText(src() / "atlas/Atlas/Char_1/smile.svg", kSvg);
  }
  fs::path src() const { return tempDir() / "src"; }

  Content Read(const ReadOptions& options, LintReport& report) { return ReadContent(src(), report, {}, options); }

  // The bundles a pack writes, file by file.
  std::map<std::string, std::string> Pack(RenderCache* cache, const std::string& out) {
    LintReport report;
    auto content = Read({true, cache}, report);
    EXPECT_EQ(report.errorCount(), 0);
    auto result = WriteVersion(content, tempDir() / out, {}, report);
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(result.folder)) {
      files[e.path().filename().string()] = engine::ReadWholeFile(e.path()).value_or("");
    }
    return files;
  }
};

TEST_F(FastLintTest, LintListsEveryAssetWithoutMakingIt) {
  LintReport report;
  auto content = Read({false, nullptr}, report);
  EXPECT_EQ(report.errorCount(), 0);
  for (auto [bundle, path] : std::vector<std::pair<std::string, std::string>>{
           {"bg", "Textures/BG/DUSK.png"}, {"effect", "Sound/Effect/Tap.wav"}, {"atlas", "Atlas/Char_1.asset"}}) {
    const ContentAsset* a = content.Find(bundle, path);
    ASSERT_TRUE(a) << path;
    EXPECT_TRUE(a->bytes.empty()) << path << " was made, not only checked";
  }
  EXPECT_EQ(content.Find("atlas", "Atlas/Char_1.prefab")->sprites, std::set<std::string>{"1"});
}

TEST_F(FastLintTest, LintFindsWhatRenderingWouldRefuse) {
  testing::WriteText(src() / "bg/Textures/BG/NOSIZE.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)");
  testing::WriteText(src() / "bg/Textures/BG/TORN.svg", "<svg");
  testing::WriteText(src() / "effect/Sound/Effect/Hum.tone.json", R"({"kind":"hum","frequency":90,"seconds":1,"volume":1})");
  testing::WriteText(src() / "effect/Sound/Effect/Loud.tone.json", R"({"kind":"tone","frequency":90,"seconds":1,"volume":3})");
  testing::WriteText(src() / "bgm/Sound/BGM/Long.tone.json", R"({"bpm":60,"volume":0.5,"notes":[[60,700]]})");
  testing::WriteText(src() / "bgm/Sound/BGM/Band.tone.json",
                     R"({"bpm":90,"volume":0.5,"voices":[{"instrument":"kazoo","notes":[[60,1]]}]})");
  testing::WriteText(src() / "effect/Sound/Effect/Mix.tone.json",
                     R"({"kind":"layers","seconds":1,"volume":1,"layers":[{"type":"tone","seconds":0}]})");
  testing::WriteText(src() / "voice/Sound/Voice/VO_9.voice.json", R"({"speaker":2})");
  testing::WriteText(src() / "atlas/Atlas/Char_2.atlas.json", R"({"sprites":{"1":"Char_2/a.svg","2":"Char_2/b.png"}})");
  testing::WriteText(src() / "atlas/Atlas/Char_2/a.svg", "<svg");
  testing::WriteText(src() / "atlas/Atlas/Char_2/b.png", "not a png");

  std::set<std::string> linted;
  std::set<std::string> packed;
  for (bool render : {false, true}) {
    LintReport report;
    Read({render, nullptr}, report);
    for (const auto& m : report.Sorted()) (render ? packed : linted).insert(m.file);
  }
  const std::set<std::string> expected = {
      "bg/Textures/BG/NOSIZE.svg",         "bg/Textures/BG/TORN.svg",          "effect/Sound/Effect/Hum.tone.json",
      "effect/Sound/Effect/Loud.tone.json", "bgm/Sound/BGM/Long.tone.json",     "bgm/Sound/BGM/Band.tone.json",
      "effect/Sound/Effect/Mix.tone.json",  "voice/Sound/Voice/VO_9.voice.json", "atlas/Atlas/Char_2/a.svg",
      "atlas/Atlas/Char_2/b.png"};
  EXPECT_EQ(linted, expected);
  EXPECT_EQ(linted, packed) << "a lint refuses exactly what a pack refuses";
}

TEST_F(FastLintTest, SecondPackReusesRendersAndAChangeMakesOnlyItsOwn) {
  const auto uncached = Pack(nullptr, "plain");
  RenderCache cache(tempDir() / "cache");
  EXPECT_EQ(Pack(&cache, "first"), uncached);
  EXPECT_EQ(cache.misses(), 3u);
  EXPECT_EQ(cache.hits(), 0u);

  RenderCache again(tempDir() / "cache");
  EXPECT_EQ(Pack(&again, "second"), uncached) << "reused renders give the same bytes";
  EXPECT_EQ(again.hits(), 3u);
  EXPECT_EQ(again.misses(), 0u);

  // A changed picture of the atlas is a change of the atlas; the others stay reused.
  testing::WriteText(src() / "atlas/Atlas/Char_1/smile.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="6"><rect width="6" height="6"/></svg>)");
  RenderCache changed(tempDir() / "cache");
  auto after = Pack(&changed, "third");
  EXPECT_EQ(changed.hits(), 2u);
  EXPECT_EQ(changed.misses(), 1u);
  EXPECT_NE(after.at("atlas"), uncached.at("atlas"));
  EXPECT_EQ(after.at("bg"), uncached.at("bg"));

  // A damaged entry is only a miss; pruning keeps what the last pack used.
  changed.Prune();
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(tempDir() / "cache")) {
    ++entries;
    testing::WriteText(e.path(), "{\"torn");
  }
  EXPECT_EQ(entries, 3u);
  RenderCache damaged(tempDir() / "cache");
  EXPECT_EQ(Pack(&damaged, "fourth"), after);
  EXPECT_EQ(damaged.misses(), 3u);
}

TEST_F(FastLintTest, ThePackKeepsItsCacheBesideTheServedFolder) {
  std::string err;
  ASSERT_EQ(testing::RunPackCommand({src().string(), (tempDir() / "content").string()}, err), 0) << err;
  EXPECT_FALSE(fs::exists(tempDir() / "content/.pack-cache"));
  ASSERT_TRUE(fs::is_directory(tempDir() / "content.pack-cache"));
  EXPECT_EQ(std::distance(fs::directory_iterator(tempDir() / "content.pack-cache"), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace pack
