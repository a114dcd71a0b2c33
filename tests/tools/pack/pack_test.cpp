/*
 * Runs the packer end to end on content written to a temporary folder and reads the results back
 * with the engine's own bundle code. A pack produces a version folder in which the description
 * names the manifest bundle and its hash, and the manifest lists the content bundles with theirs;
 * the first test follows that chain from the top. Others cover repeatable hashes, packing again
 * into an existing folder, the exit statuses, and the turning of SVG files and atlas descriptions
 * into packed pictures. Tests that need SVG rendering are skipped where the build lacks it.
 */
#include "tools/pack/packer.h"

#include <gtest/gtest.h>

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_description.h"
#include "platform/bundles/manifest.h"
#include "platform/storage/atomic_file.h"
#include "tests/support/engine_test.h"
#include "tests/tools/pack/content_fixture.h"
#include "tools/pack/run.h"
#include "tools/pack/svg.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

class PackTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testing::WriteCleanContent(src());
  }
  fs::path src() const { return tempDir() / "src"; }
  int Run(const std::vector<std::string>& args) { return testing::RunPackCommand(args, err_); }
  std::shared_ptr<engine::Bundle> OpenBundle(const fs::path& file, const std::string& name) {
    auto bytes = engine::ReadWholeFile(file);
    EXPECT_TRUE(bytes) << file;
    std::string error;
    auto b = engine::Bundle::Open(name, {bytes->begin(), bytes->end()}, error);
    EXPECT_TRUE(b) << error;
    return b;
  }
  std::string err_;
};

TEST_F(PackTest, VersionFolderHoldsDescriptionManifestAndBundles) {
  ASSERT_EQ(Run({"--version", "7", src().string(), (tempDir() / "out").string()}), 0) << err_;
  auto folder = tempDir() / "out" / "AOS" / "7";
  std::string error;
  auto description = engine::BundleDescription::Parse(*engine::ReadWholeFile(folder / "BundleData.json"), error);
  ASSERT_TRUE(description) << error;
  EXPECT_EQ(description->manifestName, kManifestBundleName);

  auto manifestBytes = *engine::ReadWholeFile(folder / description->manifestName);
  EXPECT_EQ(engine::BundleHash::Of({reinterpret_cast<const std::uint8_t*>(manifestBytes.data()), manifestBytes.size()}),
            description->manifestHash());
  auto manifestBundle = OpenBundle(folder / description->manifestName, description->manifestName);
  auto manifest = manifestBundle->Load<engine::BundleManifest>(engine::kManifestAssetName);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"bg", "scripts"}));

  // Only bundles listed in the manifest count towards the total; the manifest's own size is not in
  // it. The sizes are whole numbers that a double holds exactly, so they can be compared for
  // equality.
  double total = 0;
  for (const auto& name : manifest->GetAllAssetBundles()) {
    auto bytes = *engine::ReadWholeFile(folder / name);
    EXPECT_EQ(engine::BundleHash::Of({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}),
              manifest->GetAssetBundleHash(name))
        << name;
    EXPECT_EQ(description->bundleSizes.at(name), static_cast<double>(bytes.size()));
    total += static_cast<double>(bytes.size());
  }
  EXPECT_EQ(description->totalSize, total);

  auto scripts = OpenBundle(folder / "scripts", "scripts");
  auto table = scripts->Load<engine::TextAsset>(std::string(kDefaultAssetPrefix) + "Scripts/SELECT.json");
  ASSERT_TRUE(table);
  EXPECT_NE(table->text.find("INDEX_BUTTON"), std::string::npos);
  auto bg = OpenBundle(folder / "bg", "bg");
  EXPECT_EQ(bg->GetAllAssetNames(), std::vector<std::string>{std::string(kDefaultAssetPrefix) + "Textures/BG/SKY.png"})
      << "notes are not packed";
  EXPECT_TRUE(bg->Load<engine::Texture>(std::string(kDefaultAssetPrefix) + "Textures/BG/SKY.png"));
}

TEST_F(PackTest, SameInputSameHashesAndAChangeMovesOnlyItsBundle) {
  // Reads the source again and packs it into a folder of its own, so equal hashes also show that
  // the output path does not leak into the bytes.
  auto hashesOf = [&](const std::string& out) {
    LintReport report;
    auto content = ReadContent(src(), report);
    return WriteVersion(content, tempDir() / out, {}, report).hashes;
  };
  auto first = hashesOf("a");
  EXPECT_EQ(hashesOf("b"), first);
  testing::WriteText(src() / "scripts/Scripts/English/SCR_1.json", R"([{"INDEX":1,"SCRIPT":"Changed."}])");
  auto changed = hashesOf("c");
  EXPECT_NE(changed.at("scripts"), first.at("scripts"));
  EXPECT_EQ(changed.at("bg"), first.at("bg"));
  // The manifest stores the hash of each bundle, so a new scripts hash changes the manifest's own
  // bytes too.
  EXPECT_NE(changed.at(kManifestBundleName), first.at(kManifestBundleName));
}

TEST_F(PackTest, RepackDropsTheBundleOfACategoryWithoutContent) {
  auto out = (tempDir() / "out").string();
  ASSERT_EQ(Run({src().string(), out}), 0) << err_;
  // Shows that the first pack wrote bg, so its absence later means the second pack removed it.
  EXPECT_TRUE(fs::exists(tempDir() / "out/AOS/1/bg"));
  fs::remove_all(src() / "bg");
  // Row 1 loses its background because the picture went with the bg folder; the lint error would
  // otherwise stop the pack with status 1. The later rows stay, since the choices of code 7 need
  // rows to lead to.
  testing::WriteText(src() / "scripts/Scripts/DIR_1.json", R"([{"INDEX":1},{"INDEX":2,"SELECT":{"SELECT_CODE":7}},{"INDEX":3},{"INDEX":4}])");
  ASSERT_EQ(Run({src().string(), out}), 0) << err_;
  EXPECT_FALSE(fs::exists(tempDir() / "out/AOS/1/bg"));
}

// 0 is success, 1 means the content has errors, 2 means the command cannot be carried out as
// given: no output folder, no such source, or a version that is not a number.
TEST_F(PackTest, ExitStatusTellsUsageAndLintFailures) {
  auto out = tempDir() / "out";
  EXPECT_EQ(Run({"--lint-only", src().string()}), 0) << err_;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Run({src().string()}), 2) << "packing needs an output folder";
  EXPECT_EQ(Run({(tempDir() / "nowhere").string(), out.string()}), 2);
  EXPECT_EQ(Run({"--version", "x", src().string(), out.string()}), 2);

  testing::WriteText(src() / "scripts/Scripts/SELECT.json", "[{]");
  EXPECT_EQ(Run({src().string(), out.string()}), 1);
  EXPECT_NE(err_.find("scripts/Scripts/SELECT.json:1:3: error: JSON syntax error"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(out / "AOS")) << "nothing is written when the content has errors";
  EXPECT_EQ(Run({"--lint-only", src().string()}), 1);
}

TEST_F(PackTest, AtlasPacksItsPicturesAndAnswersToBothExtensions) {
  if (!SvgRenderingAvailable()) GTEST_SKIP() << "built without librsvg";
  // Keys are the sprite names used with Find; picture paths are relative to the folder of the
  // atlas file, so Shop/wide.svg lies in Atlas/Shop.
  testing::WriteText(src() / "atlas/Atlas/Shop.atlas.json",
                     R"({"sprites":{"3301":"Shop/wide.svg","3305":"Shop/small.png"}})");
  testing::WriteText(src() / "atlas/Atlas/Shop/wide.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><rect width="40" height="10" fill="#123"/></svg>)");
  testing::WriteText(src() / "atlas/Atlas/Shop/small.png", testing::TinyPng(3, 5));
  LintReport report;
  auto content = ReadContent(src(), report);
  EXPECT_EQ(report.errorCount(), 0);
  // The two entries are the .asset and .prefab names opened below; pictures packed on their own
  // would raise the count.
  ASSERT_EQ(content.bundles.at("atlas").size(), 2u) << "the pictures are inside the atlas, not beside it";
  auto result = WriteVersion(content, tempDir() / "out", {}, report);
  auto atlas = OpenBundle(result.folder / "atlas", "atlas");
  for (const char* ext : {".asset", ".prefab"}) {
    auto a = atlas->Load<engine::SpriteAtlas>(std::string(kDefaultAssetPrefix) + "Atlas/Shop" + ext);
    ASSERT_TRUE(a) << ext;
    ASSERT_TRUE(a->Find("3301"));
    EXPECT_EQ(a->Find("3301")->width, 40);
    EXPECT_EQ(a->Find("3301")->height, 10);
    EXPECT_EQ(a->Find("3305")->width, 3);
    EXPECT_EQ(a->Find("3305")->height, 5);
    EXPECT_GE(a->width, 40);
  }
}

TEST_F(PackTest, SvgIsRenderedAtItsOwnSize) {
  if (!SvgRenderingAvailable()) GTEST_SKIP() << "built without librsvg";
  testing::WriteText(src() / "bg/Textures/BG/NIGHT.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="72" height="128"><rect width="72" height="128" fill="#00f"/></svg>)");
  // A broken picture beside the good one: it must yield one error without keeping NIGHT from being
  // read.
  testing::WriteText(src() / "bg/Textures/BG/BROKEN.svg", "<svg");
  LintReport report;
  auto content = ReadContent(src(), report);
  // The SVG is found under a .png name because the reader has already rendered it to PNG bytes.
  const auto* night = content.Find("bg", "Textures/BG/NIGHT.png");
  ASSERT_TRUE(night);
  std::string error;
  auto image = DecodePng(night->bytes, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 72);
  EXPECT_EQ(image->height, 128);
  EXPECT_EQ(image->rgba[2], 255) << "blue";
  EXPECT_EQ(image->rgba[3], 255) << "opaque";
  ASSERT_EQ(report.errorCount(), 1);
  EXPECT_EQ(report.Sorted().front().file, "bg/Textures/BG/BROKEN.svg");
}

}  // namespace
}  // namespace pack
