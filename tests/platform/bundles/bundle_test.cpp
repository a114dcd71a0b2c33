/*
 * Writes bundles in memory with BundleWriter, opens them again with Bundle::Open and checks what
 * loads. Opening checks the header, the index and the total length, while a damaged payload shows
 * up when its asset is loaded. Other tests cover how the writer orders, compresses and shares
 * payloads, what Unload does to objects already handed out, and which names and hashes the
 * manifest and the hash parser accept.
 */
#include "platform/bundles/bundle.h"

#include <gtest/gtest.h>

#include "platform/bundles/manifest.h"
#include "platform/log/log.h"
#include "tests/platform/bundles/bundle_test_util.h"

namespace engine {
namespace {

using testing::Bytes;
using testing::FakePng;

// Builds a bundle with one asset of each kind the tests load. It uses EXPECT throughout because
// gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<std::uint8_t> EveryKind() {
  BundleWriter w;
  std::string error;
  EXPECT_TRUE(w.Add("A/Scripts/VALUE.json", AssetKind::kText, Bytes(R"([{"INDEX":1,"VALUE":2}])")));
  EXPECT_TRUE(w.Add("A/Textures/BG/SKY.png", AssetKind::kTexture, FakePng(720, 1280)));
  // Two 32 by 32 sprites fill the 64 by 32 picture side by side: the second starts at x = 32 and
  // ends at 64, right on the edge.
  auto atlas = SpriteAtlas::Encode(FakePng(64, 32), {{"1", 0, 0, 32, 32}, {"2", 32, 0, 32, 32}}, error);
  EXPECT_TRUE(atlas) << error;
  EXPECT_TRUE(w.Add("A/Atlas/Char_3.asset", AssetKind::kAtlas, *atlas));
  EXPECT_TRUE(w.Add("A/Sound/Voice/V1.ogg", AssetKind::kAudio, Bytes("OggS\0\2rest-of-stream")));
  EXPECT_TRUE(w.Add("A/Object/CharacterConstants.asset", AssetKind::kObject,
                    StoredObject::Encode("CharacterConstants", {{"m_ListOfFacePos", {{{"CODE", 3}}}}})));
  EXPECT_TRUE(w.Add("AssetBundleManifest", AssetKind::kManifest,
                    BundleManifest::Encode({{"scripts", BundleHash::Of(Bytes("x"))}})));
  return w.Finish();
}

TEST(BundleFormat, EveryKindReadsBackAsWritten) {
  std::string error;
  auto b = Bundle::Open("mixed", EveryKind(), error);
  ASSERT_TRUE(b) << error;
  // One name for each of the six Add calls in EveryKind.
  EXPECT_EQ(b->GetAllAssetNames().size(), 6u);

  auto text = b->Load<TextAsset>("A/Scripts/VALUE.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, R"([{"INDEX":1,"VALUE":2}])");
  EXPECT_EQ(text->name(), "A/Scripts/VALUE.json");

  auto tex = b->Load<Texture>("A/Textures/BG/SKY.png");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 720);
  EXPECT_EQ(tex->height, 1280);

  auto atlas = b->Load<SpriteAtlas>("A/Atlas/Char_3.asset");
  ASSERT_TRUE(atlas);
  // Stops the test here if the sprite is absent, since the next line reads through the pointer.
  ASSERT_TRUE(atlas->Find("2"));
  EXPECT_EQ(atlas->Find("2")->x, 32);
  EXPECT_EQ(atlas->Find("3"), nullptr);

  auto clip = b->Load<AudioClip>("A/Sound/Voice/V1.ogg");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->format, AudioFormat::kOggVorbis);

  auto object = b->Load<StoredObject>("A/Object/CharacterConstants.asset");
  ASSERT_TRUE(object);
  EXPECT_EQ(object->type, "CharacterConstants");
  // The innermost braces around "CODE" make an object and the pair outside them a list of one,
  // hence the [0].
  EXPECT_EQ(object->fields["m_ListOfFacePos"][0]["CODE"], 3);

  auto manifest = b->Load<BundleManifest>(kManifestAssetName);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAllAssetBundles(), std::vector<std::string>{"scripts"});
  EXPECT_EQ(manifest->GetAssetBundleHash("scripts"), BundleHash::Of(Bytes("x")));
  // A bundle the manifest does not list gives an empty result, not a hash of zeros.
  EXPECT_FALSE(manifest->GetAssetBundleHash("atlas"));
}

TEST(BundleFormat, LoadGivesOneSharedObjectAndNoneForMissingOrOtherKinds) {
  std::string error;
  auto b = Bundle::Open("mixed", EveryKind(), error);
  ASSERT_TRUE(b);
  // Compares the pointers, not the texts. Both results are alive during the comparison, so this
  // does not show whether the bundle would keep an object that nobody holds.
  EXPECT_EQ(b->Load<TextAsset>("A/Scripts/VALUE.json"), b->Load<TextAsset>("A/Scripts/VALUE.json"));
  EXPECT_FALSE(b->Load<TextAsset>("A/Scripts/MISSING.json"));
  EXPECT_FALSE(b->Load<TextAsset>("Scripts/VALUE.json")) << "names are full paths";
  // The name exists here, but under another kind, and that counts as not found.
  EXPECT_FALSE(b->Load<Texture>("A/Scripts/VALUE.json"));
  EXPECT_FALSE(b->Load<SpriteAtlas>("A/Textures/BG/SKY.png"));
  // The call that takes a kind at run time must hand out the same object as the typed one.
  EXPECT_EQ(b->LoadAsset("A/Textures/BG/SKY.png", AssetKind::kTexture), b->Load<Texture>("A/Textures/BG/SKY.png"));
  EXPECT_FALSE(b->LoadAsset("A/Textures/BG/SKY.png", AssetKind::kAudio));
}

TEST(BundleFormat, SameAssetsGiveTheSameBytesWhateverTheOrderOfAdding) {
  BundleWriter a, b;
  a.Add("x", AssetKind::kText, Bytes("one"));
  a.Add("y", AssetKind::kText, Bytes(std::string(5000, 'z')));
  b.Add("y", AssetKind::kText, Bytes(std::string(5000, 'z')));
  b.Add("x", AssetKind::kText, Bytes("one"));
  EXPECT_EQ(a.Finish(), b.Finish());
  // The writer has already been finished once above. It must still refuse a known name and be able
  // to finish again with its two assets.
  EXPECT_FALSE(a.Add("x", AssetKind::kText, Bytes("again"))) << "a repeated name is refused";
  EXPECT_LT(a.Finish().size(), 1000u) << "compressible payloads are compressed";
}

TEST(BundleFormat, AssetsWithTheSameContentsShareOnePayload) {
  const std::string big(20000, 'q');
  BundleWriter once, twice;
  once.Add("Atlas/Shop.asset", AssetKind::kAtlas, Bytes(big));
  twice.Add("Atlas/Shop.asset", AssetKind::kAtlas, Bytes(big));
  twice.Add("Atlas/Shop.prefab", AssetKind::kAtlas, Bytes(big));
  // Its name sorts after both Shop names. Reading it back shows that a payload is still found when
  // two entries before it point to the same bytes.
  twice.Add("Atlas/Zzz.txt", AssetKind::kText, Bytes("after the shared pair"));
  auto file = twice.Finish();
  // The 200 bytes leave room for two more index entries and the short text, but not for a second
  // copy of the 20000 raw bytes.
  EXPECT_LT(file.size(), once.Finish().size() + 200);
  std::string error;
  auto b = Bundle::Open("atlas", file, error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->ReadRaw("Atlas/Shop.prefab"), Bytes(big));
  EXPECT_EQ(b->ReadRaw("Atlas/Shop.asset"), Bytes(big));
  EXPECT_EQ(b->ReadRaw("Atlas/Zzz.txt"), Bytes("after the shared pair"));
}

TEST(BundleFormat, DamagedFilesDoNotOpen) {
  const auto good = testing::TextBundle({{"a", "alpha"}, {"b", "beta"}});
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // The last two length cases remove and add a single byte, so the file must be exactly as long as
  // its index says. Cutting to 12 bytes ends the file just before the bytes that the huge count
  // overwrites.
  const std::vector<Case> cases = {
      {"empty", [](auto& f) { f.clear(); }},
      {"wrong magic", [](auto& f) { f[0] = 'X'; }},
      {"newer format", [](auto& f) { f[8] = 9; }},
      {"cut in the header", [](auto& f) { f.resize(12); }},
      {"cut in the index", [](auto& f) { f.resize(kBundleHeaderSize + 5); }},
      {"cut in the payload", [](auto& f) { f.pop_back(); }},
      {"trailing byte", [](auto& f) { f.push_back(0); }},
      {"index byte changed", [](auto& f) { f[kBundleHeaderSize + 2] ^= 0x40; }},
      {"huge asset count", [](auto& f) { f[12] = 0xff, f[13] = 0xff, f[14] = 0xff; }},
  };
  for (const auto& c : cases) {
    // Starts from the intact file again, so the damage from one case does not carry over to the
    // next.
    auto bytes = good;
    c.damage(bytes);
    std::string error;
    EXPECT_FALSE(Bundle::Open("b", bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(BundleFormat, ChangedPayloadIsCaughtWhenTheAssetLoads) {
  auto bytes = testing::TextBundle({{"a", "alpha"}, {"b", "beta"}});
  bytes.back() ^= 1;  // the last byte of "beta", stored as it is
  std::string error;
  auto b = Bundle::Open("b", bytes, error);
  ASSERT_TRUE(b) << "the index is intact";
  // Clears earlier errors so that the count of 1 below belongs to "b" alone; loading "a" must log
  // none.
  ResetLogCounts();
  EXPECT_TRUE(b->Load<TextAsset>("a"));
  EXPECT_FALSE(b->Load<TextAsset>("b"));
  EXPECT_EQ(LogErrorCount(), 1);
}

TEST(BundleFormat, AtlasRejectsSpritesOutsideThePictureOrRepeated) {
  std::string error;
  // The sprite starts at x = 5 and is 6 wide, so it ends at 11, one past the picture's width of
  // 10.
  EXPECT_FALSE(SpriteAtlas::Encode(FakePng(10, 10), {{"a", 5, 0, 6, 4}}, error));
  // Both rectangles fit, the second ending at 4, so the repeated name is the reason for the
  // refusal.
  EXPECT_FALSE(SpriteAtlas::Encode(FakePng(10, 10), {{"a", 0, 0, 2, 2}, {"a", 2, 2, 2, 2}}, error));
  EXPECT_FALSE(SpriteAtlas::Encode(Bytes("not a png at all, really"), {}, error));
  // A sprite may cover the whole picture: ending at exactly 10 is still inside.
  EXPECT_TRUE(SpriteAtlas::Encode(FakePng(10, 10), {{"a", 0, 0, 10, 10}}, error));
}

TEST(BundleUnload, WithObjectsDestroysThemWithoutKeepsThem) {
  std::string error;
  for (bool withObjects : {false, true}) {
    // Opened anew for each pass, because an unloaded bundle gives out nothing more.
    auto b = Bundle::Open("mixed", EveryKind(), error);
    ASSERT_TRUE(b);
    auto text = b->Load<TextAsset>("A/Scripts/VALUE.json");
    auto tex = b->Load<Texture>("A/Textures/BG/SKY.png");
    b->Unload(withObjects);
    EXPECT_FALSE(b->loaded());
    EXPECT_FALSE(b->Load<TextAsset>("A/Scripts/VALUE.json")) << "nothing loads from an unloaded bundle";
    EXPECT_FALSE(b->Contains("A/Scripts/VALUE.json"));
    // The pointers held here stay readable after Unload in both passes. With true the objects are
    // marked destroyed and their contents emptied; with false they stay as they were loaded.
    EXPECT_EQ(text->destroyed(), withObjects);
    EXPECT_EQ(text->text.empty(), withObjects);
    EXPECT_EQ(tex->png.empty(), withObjects);
  }
}

TEST(BundleManifestAsset, RefusesNamesThatAreNotPlainFileNames) {
  // A well-formed hash of 32 hex digits, so in the loop below the name is what gets refused.
  const std::string hash(32, 'a');
  for (const char* name : {"../etc", "a/b", "", ".hidden", "x y", "-dash"}) {
    std::string text = std::string(R"({"bundles":[{"name":")") + name + R"(","hash":")" + hash + R"("}]})";
    BundleManifest m;
    std::string error;
    EXPECT_FALSE(m.Decode(Bytes(text), error)) << name;
  }
  BundleManifest m;
  std::string error;
  EXPECT_FALSE(m.Decode(Bytes(R"({"bundles":[{"name":"a","hash":"12"}]})"), error)) << "short hash";
  std::string twice = R"({"bundles":[{"name":"a","hash":")" + hash + R"("},{"name":"a","hash":")" + hash + R"("}]})";
  EXPECT_FALSE(m.Decode(Bytes(twice), error)) << "repeated name";
  // Dots and dashes are fine inside a name; the loop above refuses them at the start.
  EXPECT_TRUE(m.Decode(Bytes(R"({"bundles":[{"name":"cut.scene-2","hash":")" + hash + R"("}]})"), error));
}

TEST(BundleHashText, ParsesEitherCaseAndRefusesOtherText) {
  auto h = BundleHash::Of(Bytes("content"));
  auto text = h.ToString();
  EXPECT_EQ(text.size(), 32u);
  EXPECT_EQ(BundleHash::Parse(text), h);
  std::string upper = text;
  for (auto& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_EQ(BundleHash::Parse(upper), h);
  // The first text has 31 digits. The second has 32 characters again, so there it is the "g",
  // which is no hex digit, that is refused.
  EXPECT_FALSE(BundleHash::Parse(text.substr(1)));
  EXPECT_FALSE(BundleHash::Parse(text.substr(1) + "g"));
  EXPECT_NE(BundleHash::Of(Bytes("content!")), h);
}

}  // namespace
}  // namespace engine
