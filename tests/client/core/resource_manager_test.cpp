/*
 * Tests the ways ResourceManager brings in assets: from bundles, from built-in resources by path,
 * and from streaming files read on a worker. Bundle loads go to the current bundle source;
 * FakeBundles takes that place and logs the requests, so the tests can check which names were
 * asked for, or that none were. Initialization comes before bundle loads, since it sets the path
 * prefix and whether bundles are used. A load that fails gives null, a streaming read that fails
 * an empty string.
 */
#include "client/core/resource_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/storage/folders.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/platform/audio/wav_fixture.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

// The struct's name matters: it is matched against the type name of the object found in the
// bundle.
struct POSITION_ASSET {
  int CODE = 0;
  float X = 0;
  VT_RECORD(POSITION_ASSET, CODE, X)
};

class ResourceManagerTest : public engine::testing::EngineTest {
 protected:
  ResourceManager& rm() { return ResourceManager::Instance(); }
};

TEST_F(ResourceManagerTest, BundleLoadsAreNoneWhileBundlesAreOffOrUnserved) {
  // Creating the fake is enough to make it the current bundle source; nothing else here installs
  // it.
  testing::FakeBundles bundles;
  bundles.Put<engine::TextAsset>("scripts", "Assets/Scripts/VALUE.json", "[]");
  rm().Initialization("Assets/", false);
  // The full path is prefix, name and extension joined: "Assets/" + "Scripts/VALUE" + ".json".
  EXPECT_EQ(rm().LoadBundle<engine::TextAsset>(kBUNDLE::Scripts, "Scripts/VALUE", ".json"), nullptr);
  // With bundles off, the load ends before the source is asked.
  EXPECT_TRUE(bundles.requests.empty());
  // A second call replaces the earlier setting, so the same load now succeeds.
  rm().Initialization("Assets/", true);
  EXPECT_NE(rm().LoadBundle<engine::TextAsset>(kBUNDLE::Scripts, "Scripts/VALUE", ".json"), nullptr);
}

TEST_F(ResourceManagerTest, WithoutABundleManagerEveryBundleAssetIsMissing) {
  rm().Initialization("Assets/", true);
  // With no source installed, loads give null even though bundles are switched on.
  EXPECT_EQ(BundleAssets::Current(), nullptr);
  EXPECT_EQ(rm().LoadBundle<engine::TextAsset>(kBUNDLE::Scripts, "Scripts/VALUE", ".json"), nullptr);
  EXPECT_EQ(rm().LoadBundleAtlas(kBUNDLE::Atlas, "Atlas/Shop", ".prefab"), nullptr);
}

TEST_F(ResourceManagerTest, BundleAssetsAreNamedByLowerCaseBundleAndFullPath) {
  testing::FakeBundles bundles;
  rm().Initialization("Assets/BundleResources/", true);
  bundles.PutObject("object", "Assets/BundleResources/Object/Positions.asset", "POSITION_ASSET",
                    {{"CODE", 7}, {"X", 2.5}});
  // It has the same CODE as the good object, so only the type name can tell them apart.
  bundles.PutObject("object", "Assets/BundleResources/Object/Other.asset", "SOMETHING_ELSE", {{"CODE", 7}});
  bundles.Put<engine::AudioClip>("voice", "Assets/BundleResources/Sound/Voice/V_001.ogg",
                                 engine::testing::SineWav(0.25));

  const auto record = rm().LoadBundle<POSITION_ASSET>(kBUNDLE::Object, "Object/Positions", ".asset");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->CODE, 7);
  EXPECT_FLOAT_EQ(record->X, 2.5F);
  // An object of another type never fills a record.
  EXPECT_EQ(rm().LoadBundle<POSITION_ASSET>(kBUNDLE::Object, "Object/Other", ".asset"), nullptr);
  // A bundle given as a string is lower-cased as well. The stored AudioClip comes back as a
  // SoundClip, named after the last part of the path without its extension.
  const auto clip = rm().LoadBundle<engine::SoundClip>("Voice", "Sound/Voice/V_001", ".ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "V_001");
  EXPECT_NEAR(clip->length(), 0.25, 0.01);
  // Never put in the fake, so the result is null, but the request is still made and closes the
  // list below.
  EXPECT_EQ(rm().LoadBundle<engine::Texture>(kBUNDLE::CutScene, "Textures/CutScene/101", ".png"), nullptr);

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"object", "Assets/BundleResources/Object/Positions.asset"},
      {"object", "Assets/BundleResources/Object/Other.asset"},
      {"voice", "Assets/BundleResources/Sound/Voice/V_001.ogg"},
      {"cutscene", "Assets/BundleResources/Textures/CutScene/101.png"}};
  // Comparing the whole list checks the order and that no asset is asked for twice; the object of
  // the wrong type is there too, as it was fetched before being turned down.
  EXPECT_EQ(bundles.requests, expected);
}

TEST_F(ResourceManagerTest, BuiltInResourcesLoadByPathWithoutExtension) {
  const auto text = rm().LoadResource<engine::TextAsset>("Scripts/English/STRING_LOCAL");
  ASSERT_NE(text, nullptr);
  // The text starts right at the JSON array, with no byte order mark before it.
  EXPECT_EQ(text->text.front(), '[');
  const auto clip = rm().LoadResource<engine::SoundClip>("Sound/Effect/Confirm");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Confirm");
  EXPECT_GT(clip->length(), 0.0);
  EXPECT_EQ(rm().LoadResource<engine::SoundClip>("Sound/Effect/Nothing"), nullptr);
  // A path that climbs out of the folder gives null, just like a missing file.
  EXPECT_EQ(rm().LoadResource<engine::TextAsset>("../CMakeLists"), nullptr);
}

TEST_F(ResourceManagerTest, StreamingAssetsArriveOnALaterFrame) {
  const auto folder = tempDir() / "builtin";
  std::filesystem::create_directories(folder);
  // The three leading bytes are the UTF-8 byte order mark; the text delivered below no longer has
  // them.
  std::ofstream(folder / "BundleData.json", std::ios::binary) << "\xEF\xBB\xBF{\"HASH\":\"00\"}";
  engine::Folders::SetBuiltinFiles(folder);

  std::vector<std::string> got;
  rm().LoadStreamingAssetsToString("BundleData.json",
                                   [&](std::string text) { got.push_back(std::move(text)); });
  rm().LoadStreamingAssetsToString("Missing.json",
                                   [&](std::string text) { got.push_back("missing:" + text); });
  rm().LoadStreamingAssetsToString("../escape.json",
                                   [&](std::string text) { got.push_back("refused:" + text); });
  // A null callback is accepted and adds no result, so four requests yield three entries.
  rm().LoadStreamingAssetsToString("BundleData.json", nullptr);
  // Not even the missing or refused names are answered inside the call itself.
  EXPECT_TRUE(got.empty());
  // The read is on a worker: give it real time, a frame at a time.
  for (int i = 0; i < 2000 && got.size() < 3; ++i) {
    // Results are delivered while frames run, and the sleep gives the worker time between them.
    // The limit of 2000 passes keeps a lost callback from hanging the test.
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(got.size(), 3U);
  // Searched for, not indexed, because the reads may finish in any order.
  EXPECT_NE(std::find(got.begin(), got.end(), R"({"HASH":"00"})"), got.end())
      << ::testing::PrintToString(got);
  EXPECT_NE(std::find(got.begin(), got.end(), "missing:"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "refused:"), got.end());
}

TEST_F(ResourceManagerTest, DisposingStopsAPendingRead) {
  const auto folder = tempDir() / "builtin";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "a.txt") << "a";
  engine::Folders::SetBuiltinFiles(folder);
  bool called = false;
  rm().LoadStreamingAssetsToString("a.txt", [&](std::string) { called = true; });
  // Disposed before any frame has run, so the result has had no chance to be delivered yet.
  rm().DisposeObject();
  Frames(5);
  EXPECT_FALSE(called);
  // Asked through HasInstance because Instance() would create a new manager.
  EXPECT_FALSE(ResourceManager::HasInstance());
}

}  // namespace
}  // namespace Vantor
