/*
 * Checks how names turn into files for resources and built-in files. Resources are looked up under
 * a root folder, with or without an extension, and a path that could lead outside is refused
 * before it finds anything. Built-in files are given as addresses or paths and read by FileRead in
 * the background while the test waits.
 */
#include "platform/storage/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/storage/file_read.h"
#include "platform/storage/folders.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

class ResourcesTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = tempDir() / "res";
    Folders::SetResources(root_);
    Put("Scripts/English/STRING_LOCAL.json", "[]");
    Put("Sound/Effect/Confirm.wav", "RIFF");
    Put("Sound/Effect/Confirm.ogg", "OggS");
    Put("Sound/BGM/Theme.ogg", "OggS");
    // Starts inside the root, and falls outside once a later test moves the root down to Sound.
    Put("secret.txt", "outside");
  }
  void Put(const std::string& rel, const std::string& bytes) {
    const auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::filesystem::path root_;
};

TEST_F(ResourcesTest, FindsAResourceByPathWithoutItsExtension) {
  EXPECT_EQ(BuiltinResources::Find("Scripts/English/STRING_LOCAL"),
            root_ / "Scripts/English/STRING_LOCAL.json");
  EXPECT_EQ(BuiltinResources::Find("Sound/BGM/Theme.ogg"), root_ / "Sound/BGM/Theme.ogg");
  // The caller's order of extensions decides between two files of one name.
  EXPECT_EQ(BuiltinResources::Find("Sound/Effect/Confirm", {".ogg", ".wav"}),
            root_ / "Sound/Effect/Confirm.ogg");
  // The list limits the search as well as ordering it: Confirm exists as .ogg and .wav, yet asking
  // for .mp3 finds nothing.
  EXPECT_EQ(BuiltinResources::Find("Sound/Effect/Confirm", {".mp3"}), std::nullopt);
  EXPECT_EQ(BuiltinResources::Find("Sound/Effect/Missing"), std::nullopt);
  EXPECT_EQ(BuiltinResources::ReadText("Scripts/English/STRING_LOCAL"), "[]");
}

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAreRefused) {
  // Besides climbing out, these cover an empty path, an absolute one, empty parts, a backslash and
  // a closing "..".
  const char* unsafe[] = {"",           "/etc/passwd", "../secret",  "Sound/../../secret",
                          "Sound/BGM/", "Sound//BGM",  "Sound\\BGM", "Sound/BGM/.."};
  for (const char* path : unsafe) {
    EXPECT_FALSE(IsSafeRelativePath(path)) << path;
    EXPECT_EQ(BuiltinResources::Find(path), std::nullopt) << path;
  }
  Folders::SetResources(root_ / "Sound");
  // The parent folder now really holds secret.txt, so an empty answer shows a refusal and not just
  // a missing file.
  EXPECT_EQ(BuiltinResources::ReadText("../secret"), std::nullopt);
  EXPECT_TRUE(IsSafeRelativePath("Sound/BGM/LOBBY.ogg"));
  // Two dots within a longer name are harmless; what counts is a whole part made of "..".
  EXPECT_TRUE(IsSafeRelativePath("a..b/c"));
}

TEST_F(ResourcesTest, BuiltinFilesAreReadOnAWorker) {
  const auto folder = tempDir() / "builtin";
  Folders::SetBuiltinFiles(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "BundleData.json") << R"({"HASH": "ab"})";
  EXPECT_EQ(BuiltinFiles::Address("BundleData.json"), "file://" + folder.string() + "/BundleData.json");
  EXPECT_EQ(BuiltinFiles::Path("../x"), std::nullopt);

  FileRead read(*BuiltinFiles::Path("BundleData.json"));
  // Path judges the name and not whether the file exists, so it can be dereferenced here. The
  // absence shows up after the read as no value, which differs from an empty file.
  FileRead missing(*BuiltinFiles::Path("Nothing.json"));
  while (!read.done() || !missing.done()) std::this_thread::yield();
  EXPECT_EQ(read.bytes(), R"({"HASH": "ab"})");
  EXPECT_EQ(missing.bytes(), std::nullopt);
}

}  // namespace
}  // namespace engine
